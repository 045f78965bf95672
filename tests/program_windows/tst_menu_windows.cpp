#include "forms/Lifetime.h"
#include "support/MainWindow.h"
#include "support/Widgets.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

// The main window's two menu commands, each chosen twice: one window of each kind, in
// front, and the main window stays usable.
class TestMenuWindows : public QObject, support::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(showMainWindow()); }

    void cleanup() { jessamar::forms::destroyAllWindows(); }

    void commandShowsOneWindow_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("windowName");
        QTest::newRow("?") << "?"
                           << "frmAbout";
        QTest::newRow("Current Project...") << "Current Project..."
                                            << "frmExample";
    }

    void commandShowsOneWindow()
    {
        QFETCH(QString, caption);
        QFETCH(QString, windowName);
        auto named = [&] { return support::openWindowsNamed(windowName); };
        QVERIFY(named().isEmpty());
        QVERIFY2(support::clickMenuCommand(window, caption), qPrintable("no menu command " + caption));
        QTRY_COMPARE(named().size(), 1);
        QPointer<QWidget> first = named().first();
        QTRY_COMPARE(QApplication::activeWindow(), first.data());
        QVERIFY(!first->parentWidget());

        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window.data());
        QVERIFY2(support::clickMenuCommand(window, caption), qPrintable("no menu command " + caption));
        QTRY_COMPARE(QApplication::activeWindow(), first.data());
        QCOMPARE(named(), QList<QWidget*>{first.data()});
        QCOMPARE(jessamar::forms::openWindows().size(), 2);
        QVERIFY(window->isEnabled());

        // Minimised, it comes back as it was when chosen again.
        first->setWindowState(first->windowState() | Qt::WindowMinimized);
        window->activateWindow();
        QVERIFY2(support::clickMenuCommand(window, caption), qPrintable("no menu command " + caption));
        QVERIFY(!(first->windowState() & Qt::WindowMinimized));
        QCOMPARE(named(), QList<QWidget*>{first.data()});
    }

    void reopenedBeforeItsDelete_data() { commandShowsOneWindow_data(); }

    // Closed and chosen again before the closed one is deleted: a new window shows, and it
    // stays once the old one is gone.
    void reopenedBeforeItsDelete()
    {
        QFETCH(QString, caption);
        QFETCH(QString, windowName);
        QVERIFY(support::clickMenuCommand(window, caption));
        QPointer<QWidget> closed = support::openWindowsNamed(windowName).value(0);
        QVERIFY(closed);
        closed->close();
        QVERIFY(support::clickMenuCommand(window, caption));
        QVERIFY2(closed, "the closed window was deleted before the command ran again");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        const QWidgetList shown = support::openWindowsNamed(windowName);
        QCOMPARE(shown.size(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), shown.first());
    }
};

QTEST_MAIN(TestMenuWindows)
#include "tst_menu_windows.moc"
