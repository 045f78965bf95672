#pragma once

#include "platform/Twips.h"

#include <QMargins>

class QWidget;

namespace jessamar::platform {

// The frame and title bar that a window's outer size includes, in pixels; the menu bar
// lies inside the client area. Each system's backend defines it.
QMargins windowFrame(QWidget* window);

// Where the frame is drawn after the fact in a size of its own (an X11 window manager) or
// not at all (the offscreen platform), the outer twips become a client size through one
// fixed set of metrics: a 300-twip title bar and 45-twip borders.
inline constexpr int titleBarTwips = 300;
inline constexpr int borderTwips = 45;
inline QMargins fixedMetricsFrame()
{
    const int border = twipsToPixels(borderTwips);
    return QMargins(border, twipsToPixels(titleBarTwips + borderTwips), border, border);
}

} // namespace jessamar::platform
