#pragma once

#include "platform/Program.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

// Finding and driving the program's windows the way the tests need it.
namespace support {

// The control of that name inside a window; a test cannot go on without it.
template <class T = QWidget>
T* child(const QObject* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Clicks the menu bar's command with this caption; false when the bar has none.
inline bool clickMenuCommand(QMainWindow* window, const QString& caption)
{
    QMenuBar* bar = window->menuBar();
    for (QAction* action : bar->actions()) {
        if (action->text() == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

// The program's open windows with this object name.
inline QWidgetList openWindowsNamed(const QString& name)
{
    QWidgetList found;
    for (QWidget* open : jessamar::platform::openWindows()) {
        if (open->objectName() == name)
            found << open;
    }
    return found;
}

// Deletes every window, shown or not, and whatever waits to be deleted. Deleting a window
// deletes the pop-ups it owns, which are top-level widgets as well, so they are held by
// guarded pointers.
inline void deleteAllWindows()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    for (const QPointer<QWidget>& widget : QList<QPointer<QWidget>>(all.begin(), all.end())) {
        if (widget && !widget->parentWidget())
            delete widget;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace support
