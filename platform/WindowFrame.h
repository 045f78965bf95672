#pragma once

#include <QMargins>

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

// Makes `window` stand with `owner`, the window it was opened from: the desktop keeps it
// above the owner and, where it follows that hint, out of its own place in the window
// switcher. It still outlives the owner: once the owner is closed it stands alone, and it
// keeps the program running until it is closed itself. Call it before each show. Each
// system's backend says how the desktop is told, if at all.
void standWith(QWidget* window, QWidget* owner);

} // namespace jessamar::platform
