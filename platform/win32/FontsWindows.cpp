#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace jessamar::platform {

// Windows has both faces the windows name. Where one is missing (a Wine prefix without
// them, a stripped-down installation) Qt would take whatever the system offers first,
// often a serif or a fixed-pitch face, whose wider letters push the hint's last line out
// of its box and the hint button's caption past its edges. It gets the sans-serif faces
// of closest metrics instead, nearest first, of those present.
void installFontSubstitutes()
{
    static const char* const closest[] = {"Tahoma",   "Microsoft Sans Serif", "Arial", "Liberation Sans",
                                          "Segoe UI", "DejaVu Sans"};
    const QStringList present = QFontDatabase::families();
    const auto has = [&present](const QString& family) { return present.contains(family, Qt::CaseInsensitive); };
    for (const char* face : {"MS Sans Serif", "Tahoma"}) {
        const QString family = QString::fromLatin1(face);
        if (has(family))
            continue;
        QStringList substitutes;
        for (const char* other : closest)
            if (QLatin1String(other) != family && has(QLatin1String(other)))
                substitutes.append(QString::fromLatin1(other));
        QFont::insertSubstitutions(family, substitutes);
    }
}

} // namespace jessamar::platform
