#pragma once

// The frame the system draws round a window, and the kind of frame a dialog gets; each
// system's backend defines them (WindowFrameLinux.cpp, WindowFrameWindows.cpp).

#include <QMargins>
#include <Qt>

#include <optional>

class QWidget;

namespace jessamar::platform {

// How far the frame and title bar that the system draws reach beyond the window's client
// area on each side, in device-independent pixels; nothing where the system does not say
// (an X11 window manager draws its frame only once the window is mapped, offscreen none).
std::optional<QMargins> systemFrameMargins(const QWidget* window);

// The window type of a fixed dialog frame, which stands on its own: owned by no other window
// of the program's and transient for none.
Qt::WindowType dialogWindowType();

} // namespace jessamar::platform
