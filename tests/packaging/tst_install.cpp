// The install tree, as a desktop sees it: `cmake --install` into a temporary prefix, the
// menu entry and the metadata checked by the desktop's own validators, and the menu's
// icon the same hawk as the window's.
#include "InstalledFiles.h"
#include "assets/Pictures.h"
#include "support/ListedSizes.h"
#include "support/Run.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using support::Run;
using support::run;

// Mean difference per channel, 0 to 255, of two images of one size, with colour weighed
// by coverage so that what lies under a transparent pixel does not count.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                   + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;

    QString installed(const QString& relative) const { return prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        const Run install =
            run(QStringLiteral(JESSAMAR_CMAKE), {"--install", JESSAMAR_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.status == 0, qPrintable(install.output()));
    }

    // Exactly these files: nothing from the tests or the build tools.
    void installsTheProgramAndItsDesktopFiles()
    {
        QStringList files;
        for (QDirIterator it(prefix.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(prefix.path()).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, installedFiles());
        QVERIFY(QFileInfo(installed("bin/jessamar")).isExecutable());
    }

    void desktopEntryIsValid()
    {
        const QString entry = installed("share/applications/" + kAppId + ".desktop");
        const Run validate = run("desktop-file-validate", {entry});
        QVERIFY2(validate.status == 0 && validate.output().trimmed().isEmpty(), qPrintable(validate.output()));

        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup("Desktop Entry");
        QCOMPARE(desktop.value("Type").toString(), QStringLiteral("Application"));
        // The program takes no arguments, so the entry passes it none (no %f, %u).
        QCOMPARE(desktop.value("Exec").toString(), QStringLiteral("jessamar"));
        QCOMPARE(desktop.value("Icon").toString(), kAppId);
        QVERIFY(!desktop.value("Name").toString().isEmpty());
        QVERIFY(!desktop.value("Comment").toString().isEmpty());
        QVERIFY(!desktop.value("Categories").toString().isEmpty());
    }

    void metadataIsValid()
    {
        const QString metainfo = installed("share/metainfo/" + kAppId + ".metainfo.xml");
        const Run validate = run("appstreamcli", {"validate", "--no-net", "--no-color", metainfo});
        QVERIFY2(validate.status == 0, qPrintable(validate.output()));
        // Errors fail the run; warnings are not allowed either.
        QVERIFY2(!validate.output().contains(QRegularExpression("^[EW]:", QRegularExpression::MultilineOption)),
                 qPrintable(validate.output()));

        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        for (const QString& needed :
             {"<id>" + kAppId + "</id>", "<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>",
              QStringLiteral("<binary>jessamar</binary>"), QStringLiteral("<content_rating"),
              QStringLiteral("<summary>"), QStringLiteral("<description>")})
            QVERIFY2(xml.contains(needed), qPrintable(needed));
        QVERIFY(!xml.contains('@')); // every placeholder filled in
        // The sizes it names are those the lists offer.
        QStringList sizes;
        for (const QString& label : support::listedLabels())
            sizes << label.chopped(5); // "1.75" of "1.75-Inch"
        const QString last = sizes.takeLast();
        const QString sentence = QStringLiteral("Patterns come in %1 inches")
                                     .arg(sizes.isEmpty() ? last : sizes.join(", ") + " and " + last);
        QVERIFY2(xml.simplified().contains(sentence), qPrintable(sentence));
    }

    // The launcher's icon at each size is the window's hawk: the 32-pixel one in the
    // window icon's very colours (its edges softened), the larger ones drawn from the same
    // picture.
    void menuIconIsTheWindowsHawk_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void menuIconIsTheWindowsHawk()
    {
        QFETCH(int, size);
        const QImage menu(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        QCOMPARE(menu.size(), QSize(size, size));
        QVERIFY(menu.hasAlphaChannel());

        const QImage window = jessamar::assets::mainIcon().pixmap(32).toImage();
        QCOMPARE(window.size(), QSize(32, 32));
        const QImage small = menu.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = meanDifference(small, window);
        qInfo("mean difference from the window icon: %.2f of 255", difference);
        QVERIFY2(difference < 24, qPrintable(QString::number(difference)));
        if (size == 32) {
            const QImage opaque = window.convertToFormat(QImage::Format_ARGB32);
            const QImage launcher = menu.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const QRgb p = opaque.pixel(x, y), q = launcher.pixel(x, y);
                    // A softened edge pixel keeps its colour up to the rounding of its alpha.
                    if (qAlpha(p) == 255 && qAlpha(q) > 0)
                        QVERIFY2(qAbs(qRed(p) - qRed(q)) <= 3 && qAbs(qGreen(p) - qGreen(q)) <= 3
                                     && qAbs(qBlue(p) - qBlue(q)) <= 3,
                                 qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    // The installed program depends on nothing in the build tree: no search path into it,
    // and it starts and keeps running in an empty folder, writing nothing there.
    void installedProgramStandsAlone()
    {
        const Run dynamic = run("readelf", {"-d", installed("bin/jessamar")});
        QCOMPARE(dynamic.status, 0);
        QVERIFY2(!dynamic.output().contains("RPATH") && !dynamic.output().contains("RUNPATH"),
                 qPrintable(dynamic.output()));

        QTemporaryDir elsewhere;
        QProcess program;
        program.setWorkingDirectory(elsewhere.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(installed("bin/jessamar"), {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(!program.waitForFinished(1500), qPrintable(QString::fromLocal8Bit(program.readAll())));
        program.kill();
        program.waitForFinished();
        QCOMPARE(QString::fromLocal8Bit(program.readAll()), QString());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
