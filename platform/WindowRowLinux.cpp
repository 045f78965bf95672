#include "platform/WindowRow.h"

namespace jessamar::platform {

// The window manager (or the compositor) draws the frame in a size of its own, known only
// once the window is mapped and not at all without one: the layout reckons with the fixed
// metrics instead.
QMargins frameExtents(const QWidget*)
{
    return fixedFrameExtents();
}

} // namespace jessamar::platform
