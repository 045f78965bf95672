#include "platform/Fonts.h"

namespace jessamar::platform {

QFont dialogFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace jessamar::platform
