#include "platform/WindowRow.h"

namespace jessamar::platform {

// The window manager (or the compositor) draws the frame in a size of its own, known only
// once the window is mapped and not at all without one: the layout reckons with one fixed
// set of metrics instead, a 300-twip title bar and 45-twip borders.
QMargins frameExtents(const QWidget*)
{
    constexpr int titleBar = 300;
    constexpr int border = 45;
    return {border, titleBar + border, border, border};
}

} // namespace jessamar::platform
