#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace jessamar::platform {

namespace {

// The face Qt's substitution would reach for `family`: the family itself where the system
// has it, else its first substitute that the system has. Named directly, Qt looks up no
// fallbacks for a name it would only have substituted. With none of them present, the name
// stays and the style hint decides.
QString substitutedFamily(const QString& family)
{
    // QFontDatabase::hasFamily would run fontconfig's whole configuration on each name.
    const QStringList present = QFontDatabase::families();
    // The family as the system spells it (Qt keeps substitutes in lower case).
    const auto spelt = [&present](const QString& name) {
        return std::find_if(present.begin(), present.end(),
                            [&name](const QString& p) { return p.compare(name, Qt::CaseInsensitive) == 0; });
    };
    if (spelt(family) != present.end())
        return family;
    for (const QString& substitute : QFont::substitutes(family))
        if (const auto found = spelt(substitute); found != present.end())
            return *found;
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
