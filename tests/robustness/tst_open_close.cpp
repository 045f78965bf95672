#include "forms/Lifetime.h"
#include "support/MainWindow.h"
#include "support/OffscreenMessages.h"
#include "support/Widgets.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QThreadPool>

// The About and preview windows opened from the menu and closed in each of the user's ways,
// 500 times each: every window is destroyed when closed and nothing is left growing. Live
// objects are counted through Qt's object hooks (the interface that object inspectors
// use); the sanitizer build proves that nothing leaks besides.

// Qt's table of hooks, exported by QtCore: entry 3 is called for every QObject created,
// entry 4 for every QObject destroyed.
extern quintptr qtHookData[];

namespace {

qint64 g_live = 0;
qint64 g_made = 0;
void objectAdded(QObject*)
{
    ++g_live;
    ++g_made;
}
void objectRemoved(QObject*)
{
    --g_live;
}

} // namespace

class TestOpenClose : public QObject, support::MainWindowFixture {
    Q_OBJECT

    // The one open window of that name; nullptr when there is none, or two.
    static QWidget* shown(const QString& name)
    {
        const QWidgetList found = support::openWindowsNamed(name);
        return found.size() == 1 ? found.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        support::quietOffscreenPlatform();
        qtHookData[3] = reinterpret_cast<quintptr>(&objectAdded);
        qtHookData[4] = reinterpret_cast<quintptr>(&objectRemoved);
        setUpProgram();
        QVERIFY(showMainWindow());
    }

    void cleanupTestCase()
    {
        qtHookData[3] = 0;
        qtHookData[4] = 0;
        delete window;
    }

    void openAndClose_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("About") << "?"
                               << "frmAbout";
        QTest::newRow("preview") << "Current Project..."
                                 << "frmExample";
    }

    void openAndClose()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        // Each of the user's ways of closing the window, in turn.
        const auto close = [&](QWidget* open, int way) {
            if (name == "frmAbout") {
                switch (way % 4) {
                case 0:
                    QTest::mouseClick(open->findChild<QWidget*>("cmdOK"), Qt::LeftButton);
                    break;
                case 1:
                    QTest::keyClick(open, Qt::Key_Escape);
                    break;
                case 2:
                    QTest::keyClick(open, Qt::Key_Return);
                    break;
                default:
                    open->close(); // the close box
                }
            } else {
                switch (way % 3) {
                case 0:
                    QTest::mouseClick(open->findChild<QWidget*>("Image1"), Qt::LeftButton);
                    break;
                case 1:
                    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(4, 4));
                    break; // the margin
                default:
                    open->close();
                }
            }
        };
        const auto cycle = [&](int way) {
            support::clickMenuCommand(window, caption);
            QPointer<QWidget> open = shown(name);
            if (!open)
                return false;
            QTest::mouseMove(open, open->rect().center()); // the preview's tooltip
            close(open, way);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return open.isNull();
        };

        // Qt scales large pictures on its global thread pool, whose threads come and go on
        // their own clock (a busy machine starts one more); count without them.
        const auto settle = [] { QThreadPool::globalInstance()->waitForDone(); };

        // The first rounds fill Qt's own caches (styles, fonts, pictures' plugins).
        for (int way = 0; way < 12; ++way)
            QVERIFY(cycle(way));
        settle();
        const qint64 live = g_live;
        const qint64 made = g_made;
        const auto windows = QApplication::topLevelWidgets().size();
        for (int way = 0; way < 500; ++way)
            QVERIFY2(cycle(way), qPrintable(QStringLiteral("round %1: not one window shown and destroyed").arg(way)));
        QVERIFY(g_made - made >= 500 * 3); // the hooks do count: each window holds several objects
        settle();
        QCOMPARE(g_live, live);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
    }
};

QTEST_MAIN(TestOpenClose)
#include "tst_open_close.moc"
