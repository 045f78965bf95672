#pragma once

#include <QStringList>

// The program's name among the desktop's applications, icons and metadata.
inline const QString kAppId = QStringLiteral("org.jessamar.Jessamar");

// The files that an install puts down, relative to its prefix, sorted: the program and what
// a desktop reads of it, and nothing of the tests or the build tools. The install tree and
// the Debian package (under usr/) both hold exactly these.
inline QStringList installedFiles()
{
    const QString& id = kAppId;
    QStringList files{
        "bin/jessamar",
        "share/applications/" + id + ".desktop",
        "share/doc/jessamar/changelog.gz",
        "share/doc/jessamar/copyright",
        "share/doc/jessamar/printing.md.gz",
        "share/man/man1/jessamar.1.gz",
        "share/metainfo/" + id + ".metainfo.xml",
    };
    for (int size : {32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
    files.sort();
    return files;
}
