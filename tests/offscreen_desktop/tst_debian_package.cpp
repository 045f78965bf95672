// The Debian package made by `cpack -G DEB`: its control data, what it holds, and
// lintian's verdict.
#include "support/Run.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using support::Run;
using support::run;

QString field(const QString& deb, const char* name)
{
    return run("dpkg-deb", {"--field", deb, name}).output().trimmed();
}

// The package names of a Depends field, without versions or alternatives' bars.
QStringList packageNames(const QString& depends)
{
    QStringList names;
    for (const QString& part : depends.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        names << part.trimmed().section(' ', 0, 0).section(':', 0, 0);
    return names;
}

} // namespace

class TestDebianPackage : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    QString deb;

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        // Packaged into a folder of its own, so the build tree is left as it was.
        const Run cpack = run(QStringLiteral(JESSAMAR_CPACK),
                              {"-G", "DEB", "--config", JESSAMAR_BUILD_DIR "/CPackConfig.cmake", "-B", work.path()});
        QVERIFY2(cpack.status == 0, qPrintable(cpack.output()));
        const QStringList debs = QDir(work.path()).entryList({"*.deb"}, QDir::Files);
        QCOMPARE(debs, QStringList{QStringLiteral("jessamar_" JESSAMAR_VERSION "_amd64.deb")});
        deb = QDir(work.path()).filePath(debs.first());
    }

    void controlDataNamesThePackage()
    {
        QCOMPARE(field(deb, "Package"), QStringLiteral("jessamar"));
        QCOMPARE(field(deb, "Version"), QStringLiteral(JESSAMAR_VERSION));
        QCOMPARE(field(deb, "Architecture"), QStringLiteral("amd64"));
        QVERIFY(field(deb, "Maintainer").contains(QRegularExpression("<[^@>]+@[^>]+>")));
        QVERIFY(!field(deb, "Description").isEmpty());
    }

    // The Qt libraries and the font that the windows are laid out in, Qt's Wayland platform
    // recommended; and every library
    // the packaged program loads comes from a package the control data depends on.
    void dependsOnWhatTheProgramLoads()
    {
        const QStringList depends = packageNames(field(deb, "Depends"));
        QVERIFY2(packageNames(field(deb, "Recommends")).contains("qt6-wayland"), qPrintable(field(deb, "Recommends")));
        for (const char* needed : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-liberation"})
            QVERIFY2(depends.contains(needed), qPrintable(needed + (": " + depends.join(", "))));

        const QString root = work.filePath("root");
        QCOMPARE(run("dpkg-deb", {"-x", deb, root}).status, 0);
        const Run ldd = run("ldd", {root + "/usr/bin/jessamar"});
        QCOMPARE(ldd.status, 0);
        static const QRegularExpression resolved(R"(^\s*(\S+) => (/\S+))", QRegularExpression::MultilineOption);
        const QString dynamic = run("readelf", {"-d", root + "/usr/bin/jessamar"}).output();
        int libraries = 0;
        for (auto it = resolved.globalMatch(ldd.output()); it.hasNext();) {
            const auto match = it.next();
            // Only the libraries the program names itself; the rest come with those.
            if (!dynamic.contains("[" + match.captured(1) + "]"))
                continue;
            ++libraries;
            QString path = match.captured(2);
            Run owner = run("dpkg", {"-S", path});
            // With /usr merged, a library has two paths and dpkg knows only one of them.
            if (owner.status != 0)
                owner = run("dpkg", {"-S", path.startsWith("/usr/") ? path.mid(4) : "/usr" + path});
            QVERIFY2(owner.status == 0, qPrintable(path + ": " + owner.output()));
            const QString package = owner.output().section(':', 0, 0).trimmed();
            QVERIFY2(depends.contains(package), qPrintable(match.captured(1) + " comes from " + package
                                                           + ", which is not in Depends: " + depends.join(", ")));
        }
        QVERIFY(libraries >= 4);
    }

    void holdsTheInstallTreeUnderUsr()
    {
        const Run contents = run("dpkg-deb", {"--contents", deb});
        QCOMPARE(contents.status, 0);
        QStringList files;
        for (const QString& line : contents.output().split('\n', Qt::SkipEmptyParts)) {
            const QStringList columns = line.simplified().split(' ');
            if (columns.size() < 6 || columns[0].startsWith('d'))
                continue;
            QCOMPARE(columns[1], QStringLiteral("root/root"));
            const QString path = columns.last();
            QCOMPARE(columns[0], QString(path.startsWith("./usr/bin/") ? "-rwxr-xr-x" : "-rw-r--r--"));
            files << path;
        }
        files.sort();
        QStringList expected{
            "./usr/bin/jessamar",
            "./usr/share/applications/org.jessamar.Jessamar.desktop",
            "./usr/share/doc/jessamar/changelog.gz",
            "./usr/share/doc/jessamar/copyright",
            "./usr/share/doc/jessamar/printing.md.gz",
            "./usr/share/man/man1/jessamar.1.gz",
            "./usr/share/metainfo/org.jessamar.Jessamar.metainfo.xml",
        };
        for (int size : {32, 48, 64, 128, 256})
            expected << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/org.jessamar.Jessamar.png").arg(size);
        expected.sort();
        QCOMPARE(files, expected);
    }

    void lintianFindsNoError()
    {
        const Run lintian = run("lintian", {"--fail-on", "error", deb}, 110000);
        QVERIFY2(lintian.status == 0, qPrintable(lintian.output()));
        QVERIFY2(!lintian.output().contains(QRegularExpression("^[EW]: ", QRegularExpression::MultilineOption)),
                 qPrintable(lintian.output()));
    }
};

QTEST_GUILESS_MAIN(TestDebianPackage)
#include "tst_debian_package.moc"
