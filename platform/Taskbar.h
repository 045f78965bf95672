#pragma once

// Keeping a window off the taskbar; each system's backend defines it (TaskbarLinux.cpp,
// TaskbarWindows.cpp). The window's frame is WindowFrame.h's.

class QWidget;

namespace jessamar::platform {

// Asks the desktop to give `window` no taskbar button of its own. Call it after the
// window's flags are final and before it is first shown.
void keepOffTaskbar(QWidget* window);

} // namespace jessamar::platform
