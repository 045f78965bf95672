#include "platform/Fonts.h"

namespace jessamar::platform {

// Windows has both faces the windows name: nothing stands in for them.
void installFontSubstitutes() {}

} // namespace jessamar::platform
