#include "platform/Program.h"

#include <QApplication>

namespace jessamar::platform {

namespace {
bool g_ended = false;
}

QWidgetList openWindows()
{
    QWidgetList windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget() && widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

void endProgram(int status)
{
    g_ended = true;
    // Hidden now and destroyed later, never at once: the caller may be a handler of one of
    // these windows. main() destroys what is left once the event loop has returned.
    for (QWidget* window : openWindows()) {
        window->hide();
        window->deleteLater();
    }
    QCoreApplication::exit(status);
}

bool programEnded()
{
    return g_ended;
}

void restartProgramForTesting()
{
    g_ended = false;
}

} // namespace jessamar::platform
