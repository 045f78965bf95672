// The main window on a real X desktop with a window manager: its frame, its place on the
// screen, and keys as a user presses them.
#include "forms/Twips.h"
#include "support/MainWindow.h"
#include "support/Run.h"
#include "windows/Varlane.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using jessamar::forms::twipsToPixels;

namespace {
QString xprop(const QWidget* window, const char* property)
{
    return support::run("xprop", {"-id", QString::number(window->winId()), property}, 20000).out;
}
} // namespace

class TestVarlaneOnDesktop : public QObject, support::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        setUpProgram();
    }

    void init()
    {
        QVERIFY(showMainWindow());
        // The window manager's frame arrives a moment after the window is shown.
        QTRY_VERIFY(window->frameGeometry() != window->geometry());
    }

    void cleanup() { delete window; }

    void opensCentredAndWhollyOnScreen()
    {
        const QRect screen = window->screen()->availableGeometry();
        const QRect outer = window->frameGeometry();
        QVERIFY(screen.contains(outer));
        QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 4);
    }

    // Whatever the menu bar's height with the real fonts, the folded client area ends
    // between the buttons and the hint, and the unfolded one shows the whole hint.
    void foldShowsAndHidesTheHint()
    {
        const int menuBar = window->menuBar()->height();
        const int below = window->centralWidget()->height();
        QCOMPARE(window->height(), menuBar + below);
        QVERIFY2(below >= twipsToPixels(1935) && below <= twipsToPixels(2160), qPrintable(QString::number(below)));

        auto* button = window->findChild<QPushButton*>("Command2");
        button->setFocus();
        const QPoint corner = window->frameGeometry().topLeft();
        QTest::keyClick(button, Qt::Key_Return); // Enter clicks the focused button
        QCOMPARE(button->text(), QStringLiteral("OK"));
        QTRY_VERIFY(window->centralWidget()->height() >= twipsToPixels(3615));
        QCOMPARE(window->frameGeometry().topLeft(), corner);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(button->text(), QStringLiteral("Don't see the size you want?"));
        QTRY_COMPARE(window->centralWidget()->height(), below);
        QCOMPARE(window->frameGeometry().topLeft(), corner);
    }

    void frameCannotBeResizedOrMaximised()
    {
        const QString hints = xprop(window, "WM_NORMAL_HINTS");
        const QString size = QStringLiteral("%1 by %2").arg(window->width()).arg(window->height());
        QVERIFY2(hints.contains("minimum size: " + size) && hints.contains("maximum size: " + size), qPrintable(hints));
        const QString actions = xprop(window, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
        QVERIFY2(!actions.contains("RESIZE") && !actions.contains("MAXIMIZE"), qPrintable(actions));
        // The window asks for move and close only (plus Qt's resize bit, which the fixed size
        // hints override); openbox on purpose keeps its iconify button whatever a window asks.
        const QString motif = xprop(window, "_MOTIF_WM_HINTS");
        const QStringList fields = motif.section('=', 1).split(',', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 3, qPrintable(motif));
        const uint functions = fields[1].trimmed().toUInt(nullptr, 16);
        QCOMPARE(functions & (0x08 | 0x10), 0u); // no minimise, no maximise
        QVERIFY(functions & 0x20); // close
    }
};

QTEST_MAIN(TestVarlaneOnDesktop)
#include "tst_varlane_on_desktop.moc"
