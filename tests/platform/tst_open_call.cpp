// The desktop's open call itself, with fake applications registered in the test's own
// desktop folders: web addresses reach the default browser exactly, every other address is
// refused before anything starts, and a browser the user chooses meanwhile is followed.
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString handed()
{
    return qEnvironmentVariable("HANDED");
}

QStringList handedFiles()
{
    return QDir(handed()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestOpenCall : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        for (const QString& name : handedFiles())
            QFile::remove(handed() + "/" + name);
    }

    void address_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org/hoods/?size=1.75&species=goshawk#print" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("another scheme") << "ftp://example.org/" << false;
        QTest::newRow("no scheme") << "example.org/hoods" << false;
        QTest::newRow("option-like") << "--help" << false;
    }

    void address()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(jessamar::platform::systemDesktop().openAddress(address), opened);
        if (!opened) {
            QTest::qWait(500);
            QCOMPARE(handedFiles(), QStringList());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 10000);
        QVERIFY2(handedFiles().first().endsWith("-fake-browser.address"), qPrintable(handedFiles().first()));
        QFile file(handed() + "/" + handedFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), address.toUtf8() + "\n");
    }

    // The user's choice is read at each call, so a browser chosen while the program runs is
    // the one that opens the next address.
    void aChangedChoiceIsFollowed()
    {
        const QString defaults = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
        QFile file(defaults);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QByteArray chosen = before;
        chosen.replace("x-scheme-handler/https=fake-browser.desktop", "x-scheme-handler/https=other-browser.desktop");
        QVERIFY(chosen != before);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(chosen);
        file.close();
        // The desktop's index learns of the change from its file monitor, a moment later.
        QTest::qWait(500);
        QVERIFY(jessamar::platform::systemDesktop().openAddress("https://example.org/"));
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 10000);
        QVERIFY2(handedFiles().first().endsWith("-other-browser.address"), qPrintable(handedFiles().first()));
    }
};

QTEST_GUILESS_MAIN(TestOpenCall)
#include "tst_open_call.moc"
