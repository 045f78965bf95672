#pragma once

class QWidget;

namespace jessamar::platform {

// Asks the desktop to give `window` no taskbar button of its own. Call it after the
// window's flags are final and before it is first shown.
void keepOffTaskbar(QWidget* window);

} // namespace jessamar::platform
