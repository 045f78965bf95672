#pragma once

#include <QMargins>
#include <Qt>

#include <optional>

class QWidget;

namespace jessamar::platform {

// How far the frame and title bar that the system draws reach beyond the window's client
// area on each side, in device-independent pixels; nothing where the system does not say
// (an X11 window manager draws its frame only once the window is mapped, offscreen none).
std::optional<QMargins> systemFrameMargins(const QWidget* window);

// Asks the desktop to give `window` no taskbar button of its own. Call it after the
// window's flags are final and before it is first shown.
void keepOffTaskbar(QWidget* window);

// The window type of a fixed dialog frame, which stands on its own: owned by no other window
// of the program's and transient for none.
Qt::WindowType dialogWindowType();

} // namespace jessamar::platform
