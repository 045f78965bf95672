// The desktop's open call hands on web addresses only, to the browser that the user's
// desktop folders choose: anything else is refused at once and starts nothing. Every scheme
// the rows use has a fake handler of the test's own (tests/platform/with_applications.sh),
// and a fake xdg-open comes first on the PATH, so an address let through is recorded here
// rather than opened on the machine.
#include "platform/Desktop.h"

#include "support/Children.h"
#include "support/DesktopApplications.h"
#include "support/Files.h"
#include "support/Run.h"

#include <QDir>
#include <QFile>
#include <QTest>

using support::handed;
using support::handedFiles;

namespace {

const QStringList refusedSchemes{"file", "ftp", "javascript", "mailto", "data", "smb"};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The handlers do catch what the desktop would open.
        for (const QString& scheme : refusedSchemes) {
            const support::Run mime = support::run("gio", {"mime", "x-scheme-handler/" + scheme});
            QVERIFY2(mime.out.contains("fake-anything.desktop"), qPrintable(scheme + ": " + mime.output()));
        }
    }

    void init()
    {
        // What a row before started has ended, so that a row sees only what it starts.
        QTRY_VERIFY2_WITH_TIMEOUT(support::childProcesses().isEmpty(),
                                  qPrintable("still running: " + support::childProcesses().join(", ")), 20000);
        for (const QString& name : handedFiles())
            QFile::remove(handed() + "/" + name);
    }

    void opensWebAddressesExactly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("https") << "https://example.org/hoods/?size=1.75&species=goshawk#print";
        QTest::newRow("http") << "http://example.org/";
    }

    void opensWebAddressesExactly()
    {
        QFETCH(QString, address);
        QVERIFY(jessamar::platform::systemDesktop().openAddress(address));
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
        QVERIFY2(handedFiles().first().endsWith("-fake-browser.address"), qPrintable(handedFiles().first()));
        QFile file(handed() + "/" + handedFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), address.toUtf8() + "\n");
    }

    void refusesWhatIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("local file, capitals") << "FILE:///etc/passwd";
        QTest::newRow("file on a host") << "file://localhost/etc/passwd";
        QTest::newRow("relative file") << "file:notes.txt";
        QTest::newRow("bare path") << "/etc/passwd";
        QTest::newRow("option-like") << "--help";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("data") << "data:text/plain,hi";
        QTest::newRow("mail") << "mailto:someone@example.org";
        QTest::newRow("ftp") << "ftp://example.org/";
        QTest::newRow("share") << "smb://server/share";
        QTest::newRow("empty") << "";
    }

    void refusesWhatIsNoWebAddress()
    {
        QFETCH(QString, address);
        QVERIFY(!jessamar::platform::systemDesktop().openAddress(address));
        // Anything the call started would be a child of this process by now.
        QVERIFY2(support::childProcesses().isEmpty(), qPrintable("started: " + support::childProcesses().join(", ")));
        QCOMPARE(handedFiles(), QStringList());
    }

    // The user's choice is read at each call, so a browser chosen while the program runs is
    // the one that opens the next address.
    void followsAChangedChoice()
    {
        const QString defaults = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
        QFile file(defaults);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray chosen = file.readAll();
        file.close();
        QVERIFY(chosen.contains("x-scheme-handler/https=fake-browser.desktop"));
        chosen.replace("x-scheme-handler/https=fake-browser.desktop", "x-scheme-handler/https=other-browser.desktop");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(chosen);
        file.close();
        // The desktop's index learns of the change from its file monitor, a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(support::defaultApplication("x-scheme-handler/https"),
                                  QStringLiteral("other-browser.desktop"), 20000);
        QVERIFY(jessamar::platform::systemDesktop().openAddress("https://example.org/"));
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
        QVERIFY2(handedFiles().first().endsWith("-other-browser.address"), qPrintable(handedFiles().first()));
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
