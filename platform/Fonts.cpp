#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace jessamar::platform {

namespace {

// The face Qt's substitution would reach for `family`: the family itself where the system
// has it, else its first substitute that the system has. Named directly, Qt looks up no
// fallbacks for a name it would only have substituted. With none of them present, the name
// stays and the style hint decides.
QString substitutedFamily(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    const QStringList substitutes = QFont::substitutes(family);
    for (const QString& substitute : substitutes)
        if (QFontDatabase::hasFamily(substitute))
            return substitute;
    return family;
}

} // namespace

QFont dialogFont(const char* family)
{
    QFont font(substitutedFamily(QString::fromLatin1(family)));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    // Should the face and its substitutes all be missing, the system's own sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace jessamar::platform
