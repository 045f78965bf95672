// The windows on the Windows platform itself: outer sizes as Windows measures them (the
// frame it draws included) are the tables' outer sizes, and only the About window, owned by
// the program's hidden window, keeps off the taskbar.

#include "forms/Twips.h"
#include "support/MainWindow.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <windows.h>

using jessamar::forms::twipsToPixels;

using support::shownWindow;

namespace {

QSize outerSizeOf(QWidget* window)
{
    RECT rect{};
    ::GetWindowRect(reinterpret_cast<HWND>(window->winId()), &rect);
    return QSize(rect.right - rect.left, rect.bottom - rect.top);
}

bool owned(QWidget* window)
{
    return ::GetWindow(reinterpret_cast<HWND>(window->winId()), GW_OWNER) != nullptr;
}

} // namespace

class TestWindowsFrames : public QObject, support::MainWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        setUpProgram();
        QVERIFY(showMainWindow());
    }

    void mainWindowOuterSize()
    {
        QCOMPARE(outerSizeOf(window), QSize(twipsToPixels(4550), twipsToPixels(2700)));
        QVERIFY(!owned(window));
        // Unfolded by the hint button.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        QTRY_COMPARE(outerSizeOf(window), QSize(twipsToPixels(4550), twipsToPixels(4480)));
    }

    void taskbarButtons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offTaskbar");
        QTest::newRow("About") << "?"
                               << "frmAbout" << true;
        QTest::newRow("preview") << "Current Project..."
                                 << "frmExample" << false;
    }
    void taskbarButtons()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(bool, offTaskbar);
        QVERIFY(support::clickMenuCommand(window, command));
        QWidget* shown = nullptr;
        QTRY_VERIFY((shown = shownWindow(name.toLatin1().constData())) != nullptr);
        QCOMPARE(owned(shown), offTaskbar);
        QVERIFY(!(::GetWindowLongPtrW(reinterpret_cast<HWND>(shown->winId()), GWL_EXSTYLE) & WS_EX_APPWINDOW));
        shown->close();
    }
};

QTEST_MAIN(TestWindowsFrames)
#include "tst_windows_frames.moc"
