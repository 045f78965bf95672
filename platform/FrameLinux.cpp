#include "platform/Frame.h"

namespace jessamar::platform {

// The window manager draws the frame, in its own size and only once the window is mapped.
QMargins windowFrame(QWidget*)
{
    return fixedMetricsFrame();
}

} // namespace jessamar::platform
