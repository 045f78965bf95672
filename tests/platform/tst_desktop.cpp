// The desktop's open call hands on web addresses only: anything else is refused at once
// and starts nothing. Every scheme the rows use has a handler of the test's own, so an
// address let through is recorded here rather than opened on the machine.
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestDesktop : public QObject {
    Q_OBJECT

    OpenedUrls opened;
    const QStringList schemes{"file", "ftp", "javascript", "mailto", "data", "smb"};

private slots:
    void initTestCase()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        // The handlers do catch what reaches Qt's desktop services.
        QVERIFY(QDesktopServices::openUrl(QUrl("file:///etc/passwd")));
        QCOMPARE(opened.urls.size(), 1);
    }

    void cleanupTestCase()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init() { opened.urls.clear(); }

    void refusesWhatIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("local file, capitals") << "FILE:///etc/passwd";
        QTest::newRow("file on a host") << "file://localhost/etc/passwd";
        QTest::newRow("relative file") << "file:notes.txt";
        QTest::newRow("bare path") << "/etc/passwd";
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
        QCOMPARE(opened.urls, QList<QUrl>());
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
