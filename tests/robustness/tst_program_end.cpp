#include "app/Program.h"

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

// The whole program, from its entry to its return: with both lists' pop-ups made, the
// About and preview windows open and a tooltip up, Close ends it with status 0, and the
// ending destroys every window exactly once (the sanitizer build catches a window touched
// after it was destroyed). Not a Qt Test program: the program makes its own application.

namespace {

int g_failures = 0;

void fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    ++g_failures;
}

void useEverythingThenClose()
{
    QWidget* main = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Varlane"))
            main = widget;
    }
    if (!main) {
        fail("no main window");
        QCoreApplication::exit(2);
        return;
    }
    for (auto* list : main->findChildren<QComboBox*>()) {
        list->showPopup();
        list->hidePopup();
    }
    for (QAction* action : main->findChild<QMenuBar*>()->actions())
        action->trigger();
    if (QApplication::topLevelWidgets().size() < 5)
        fail("the pop-ups and the secondary windows were not made");
    QToolTip::showText(main->mapToGlobal(QPoint(20, 20)), QStringLiteral("Close ends the program"), main);
    if (!QToolTip::isVisible())
        fail("no tooltip up");
    main->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

void scheduleTheUser()
{
    QTimer::singleShot(0, useEverythingThenClose);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleTheUser)

int main(int, char** argv)
{
    // Started as a user starts it, without the options a test runner passes to its tests
    // (under Wine "-o -,txt"), which the program would refuse.
    char* arguments[] = {argv[0], nullptr};
    const int status = jessamar::runProgram(1, arguments);
    if (status != 0)
        fail("Close did not end the program with status 0");
    if (g_failures == 0)
        std::puts("the program ended cleanly with every window open");
    return g_failures == 0 ? 0 : 1;
}
