#include "platform/Fonts.h"

namespace jessamar::platform {

QFont dialogFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    // Should the face and its substitutes all be missing, the system's own sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace jessamar::platform
