#pragma once

#include <QMargins>

class QWidget;

namespace jessamar::forms {

enum class BorderStyle {
    FixedSingle, // a thin frame, not resizable, with a close box only
    FixedDialog, // the same, for a dialog
    Sizable // resizable, with minimise, maximise and close boxes
};

enum class StartPosition {
    CentreScreen, // centred on the screen each time the window is built and loaded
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

// Gives a freshly made top-level widget its name, title, frame, client size and taskbar
// presence from its row. Call it before the window is first shown.
void applyWindowRow(QWidget* window, const WindowRow& row);

// Puts a built window at its start position, at the size its load left it: call it last
// before the window is first shown.
void placeAtStartPosition(QWidget* window, const WindowRow& row);

// Fixed-border windows: set the outer height or width in twips, keeping the top-left
// corner. The outer size is the client area with the frame and title bar around it; the
// menu bar lies inside the client area.
void setOuterHeight(QWidget* window, int twips);
void setOuterWidth(QWidget* window, int twips);

// How far the frame and title bar reach beyond the window's client area on each side, in
// twips: as the system measures them where it does, else one fixed set of metrics, a
// 300-twip title bar and 45-twip borders.
QMargins frameExtents(const QWidget* window);

} // namespace jessamar::forms
