#include "platform/Fonts.h"

namespace jessamar::platform {

void installFontSubstitutes()
{
    for (const char* family : {"MS Sans Serif", "Tahoma"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
}

QFont dialogFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace jessamar::platform
