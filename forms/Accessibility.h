#pragma once

#include <QString>

#include <functional>

class QAction;
class QLabel;

namespace jessamar::forms {

// What a screen reader hears and can do in the windows, where the widgets alone would say
// too little: nothing here changes what is shown, the focus or the tab order.
//
// Once installed (every window's row does it), a drop-down list is heard by its accessible
// name, its purpose, with the chosen entry as its value (on Linux Qt would speak the entry
// in its place); a window made from a plain widget is a window, not a filler; and the two
// calls below take effect.
void installAccessibility();

// A command on a menu bar, heard by `name` and `description` rather than its caption.
void describeMenuCommand(QAction* command, const QString& name, const QString& description = QString());

// A label that the mouse clicks to open its link: a screen reader finds a link that it can
// press, which runs `press`, as the click does. The label still takes no keyboard focus.
void makePressableLink(QLabel* label, std::function<void()> press);

} // namespace jessamar::forms
