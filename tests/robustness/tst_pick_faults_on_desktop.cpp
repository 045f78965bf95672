#include "forms/Lifetime.h"

#include "patterns/documents/Documents.h"
#include "support/Children.h"
#include "support/DesktopApplications.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "windows/Varlane.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

// On a real desktop with the real open call: when the desktop cannot open documents (no
// PDF application registered, and its opener missing or knowing none) a pick is silent and
// harmless, and once the desktop can again the next pick reaches the viewer, byte for byte.

using support::childProcesses;
using support::defaultApplication;
using support::handed;
using support::handedFiles;
using support::zombieChildren;

namespace {

QString desktopEntry()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/applications/fake-viewer.desktop";
}

QString defaults()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
}

const QString viewer = QStringLiteral("fake-viewer.desktop");

} // namespace

class TestPickFaultsOnDesktop : public QObject, support::MainWindowFixture {
    Q_OBJECT

    QByteArray ownPath;

    QComboBox* goshawk() const { return window->findChild<QComboBox*>("Combo1"); }

    // Once the opener has ended, the fault has run its course: nothing reached a viewer and
    // the program is as it was.
    void expectSilence()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(),
                                  qPrintable("still running: " + childProcesses().join(", ")), 20000);
        QCOMPARE(handedFiles(), QStringList());
        QVERIFY(!jessamar::forms::programEnded());
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
        QVERIFY(window->isActiveWindow());
        QCOMPARE(goshawk()->currentText(), QStringLiteral("1-Inch"));
    }

    // The next pick, "1.75-Inch", reaches the viewer whole.
    void expectTheNextPickToWork()
    {
        QTest::keyClick(goshawk(), Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
        QVERIFY(handedFiles().first().endsWith("-fake-viewer-Gos_Hood_1.75-Inch.pdf"));
        const auto expected = jessamar::documents::patternDocument(jessamar::documents::Species::Goshawk, 175);
        QFile file(handed() + "/" + handedFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(expected.data(), qsizetype(expected.size())));
        // Every opener the picks started has been reaped.
        QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), QStringList(), 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!handed().isEmpty());
        ownPath = qgetenv("PATH");
        setUpProgram(DesktopUse::Real);
    }

    void init()
    {
        // The program itself stays quiet; what xdg-open prints is the desktop's own.
        QTest::failOnWarning(QRegularExpression(".*"));
        for (const QString& name : handedFiles())
            QFile::remove(handed() + "/" + name);
        // What a row before started has ended, and the desktop's index knows the viewer
        // again (a row before took it away).
        QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(),
                                  qPrintable("still running: " + childProcesses().join(", ")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), viewer, 20000);
        QVERIFY(showMainWindow());
        goshawk()->setFocus();
    }

    // A row that failed half way leaves the desktop as the next row expects it.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            support::endDescendants();
        qputenv("PATH", ownPath);
        for (const QString& file : {desktopEntry(), defaults()}) {
            if (QFile::exists(file + ".off"))
                QFile::rename(file + ".off", file);
        }
        delete window;
    }

    // Without a registered PDF application the desktop's opener is asked; where it cannot
    // answer either the pick is silent. The machine's own xdg-open runs with every setting it
    // reads pinned by the test session (no mailcap, no browser).
    void pickWithoutAnApplication_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("the opener answers") << qgetenv("PATH") << "-xdg-open-Gos_Hood_1-Inch.pdf";
        QTest::newRow("the opener knows no application") << qgetenv("NO_METHOD_PATH") << QString();
        QTest::newRow("the machine's opener knows no application") << qgetenv("MACHINE_PATH") << QString();
        QTest::newRow("no opener on the path") << QByteArray("/nonexistent") << QString();
    }

    void pickWithoutAnApplication()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, reachedBy);
        QVERIFY(!path.isEmpty());
        QVERIFY(QFile::rename(desktopEntry(), desktopEntry() + ".off"));
        QVERIFY(QFile::rename(defaults(), defaults() + ".off"));
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), QString(), 20000);
        qputenv("PATH", path);
        QTest::keyClick(goshawk(), Qt::Key_Down);
        qputenv("PATH", ownPath);
        if (reachedBy.isEmpty()) {
            expectSilence();
            if (QTest::currentTestFailed())
                return;
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
            QVERIFY2(handedFiles().first().endsWith(reachedBy), qPrintable(handedFiles().first()));
            QVERIFY(QFile::remove(handed() + "/" + handedFiles().first()));
        }
        QVERIFY(QFile::rename(desktopEntry() + ".off", desktopEntry()));
        QVERIFY(QFile::rename(defaults() + ".off", defaults()));
        // Until the desktop's index has seen the files back, a pick would take the opener.
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), viewer, 20000);
        expectTheNextPickToWork();
    }
};

QTEST_MAIN(TestPickFaultsOnDesktop)
#include "tst_pick_faults_on_desktop.moc"
