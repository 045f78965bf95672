#pragma once

#include "forms/Lifetime.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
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
    for (QWidget* open : jessamar::forms::openWindows()) {
        if (open->objectName() == name)
            found << open;
    }
    return found;
}

// The shown top-level window of that object name, or nullptr.
inline QWidget* shownWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    return nullptr;
}

} // namespace support
