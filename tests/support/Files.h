#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace support {

// The folder where the tests' stand-in applications put down what they were handed.
inline QString handed()
{
    return qEnvironmentVariable("HANDED");
}

inline QStringList handedFiles()
{
    return QDir(handed()).entryList(QDir::Files, QDir::Name);
}

// The permission bits of `path` itself (a link is not followed), or -1 when it is not there.
inline int mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// What `path` holds, or "(unreadable)".
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace support
