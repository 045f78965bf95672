#include "forms/Lifetime.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace jessamar::forms {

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
    // these windows. runProgram() destroys what is left once the event loop has returned.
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

void destroyAllWindows()
{
    // Deleting a window deletes the pop-ups it owns, which are top-level widgets as well,
    // so they are held by guarded pointers.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (const QPointer<QWidget>& widget : QList<QPointer<QWidget>>(all.begin(), all.end())) {
        if (widget && !widget->parentWidget())
            delete widget;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace jessamar::forms
