#pragma once

#include <functional>

class QComboBox;
class QWidget;

namespace jessamar::forms {

// The Click event of a label, a picture or a window's client area: a mouse button
// pressed and released over the same widget, whichever button. A double click counts once. The widget
// keeps the events, so a click on a child never reaches its parent as well.
void onClick(QWidget* widget, std::function<void()> handler);

// The MouseMove event: every movement of the pointer over the widget, with or without a
// button held (mouse tracking is turned on).
void onMouseMove(QWidget* widget, std::function<void()> handler);

// The Click event of a drop-down list: once for each entry the user selects, with the mouse
// or Return in the dropped-down list, or with the arrow keys while it is closed. Selecting
// the entry that is already chosen clicks again.
void onListClick(QComboBox* list, std::function<void()> handler);

} // namespace jessamar::forms
