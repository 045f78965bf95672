#pragma once

class QWidget;

namespace jessamar::windows {

enum class BorderStyle {
    FixedDialog, // a thin frame, not resizable, with a close box only
    Sizable      // resizable, with minimise, maximise and close boxes
};

enum class StartPosition {
    CentreScreen, // centred on the screen each time the window is built
    SystemDefault // wherever the window manager puts a new window
};

// The window's own row of a layout table. The client size is in twips.
struct WindowRow {
    const char* name;
    const char* caption;
    BorderStyle border;
    bool showInTaskbar;
    StartPosition startPosition;
    int clientWidth, clientHeight;
};

// Gives a freshly made top-level widget its name, title, frame, client size, place and
// taskbar presence from its row. Call it before the window is first shown.
void applyWindowRow(QWidget* window, const WindowRow& row);

} // namespace jessamar::windows
