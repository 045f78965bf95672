/*
 * Has Qt fall back to Liberation Sans where either Windows face is missing.
 */
#include "platform/Fonts.h"

namespace jessamar::platform {

void installFontSubstitutes()
{
    for (const char* family : {"MS Sans Serif", "Tahoma"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
}

} // namespace jessamar::platform
