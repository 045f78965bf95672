#pragma once

#include <QFont>

namespace jessamar::platform {

// The windows name the classic Windows dialog fonts. Windows has them; on Linux they are
// drawn with Liberation Sans (metric-compatible with Arial, close to both), whatever else
// is installed. Each system's backend defines it.
void installFontSubstitutes();

// The classic dialog font at 8.25 points: "MS Sans Serif" or "Tahoma", named as the face
// the substitutes above give it on this system, so its family() is the face drawn.
QFont dialogFont(const char* family);

} // namespace jessamar::platform
