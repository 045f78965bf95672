#include "patterns/PatternObject.h"

#include "platform/Desktop.h"
#include "platform/Handover.h"
#include "platform/Layout.h"

#include <array>

namespace jessamar::patterns {

namespace {

using documents::Species;

constexpr std::array<PatternObject::Row, 12> kPatternObjects{{
    {"OLE1", Species::Goshawk, 100, "Gos_Hood_1-Inch.pdf", 5520, 6240, 1},
    {"OLE2", Species::Goshawk, 150, "Gos_Hood_1.5-Inch.pdf", 5520, 6600, 2},
    {"OLE3", Species::Goshawk, 175, "Gos_Hood_1.75-Inch.pdf", 5520, 6960, 3},
    {"OLE4", Species::Goshawk, 200, "Gos_Hood_2-Inch.pdf", 5520, 7320, 7},
    {"OLE5", Species::Goshawk, 225, "Gos_Hood_2.25-Inch.pdf", 5520, 7680, 8},
    {"OLE6", Species::Goshawk, 250, "Gos_Hood_2.5-Inch.pdf", 5520, 8040, 9},
    {"OLE7", Species::RedTailedHawk, 100, "Red-Tailed_Hood_1-Inch.pdf", 7800, 6240, 17},
    {"OLE8", Species::RedTailedHawk, 150, "Red-Tailed_Hood_1.5-Inch.pdf", 7800, 6600, 18},
    {"OLE9", Species::RedTailedHawk, 175, "Red-Tailed_Hood_1.75-Inch.pdf", 7800, 6960, 19},
    {"OLE10", Species::RedTailedHawk, 200, "Red-Tailed_Hood_2-Inch.pdf", 7800, 7320, 20},
    {"OLE11", Species::RedTailedHawk, 225, "Red-Tailed_Hood_2.25-Inch.pdf", 7800, 7680, 21},
    {"OLE12", Species::RedTailedHawk, 250, "Red-Tailed_Hood_2.5-Inch.pdf", 7800, 8040, 22},
}};

// What a screen reader says when the tab order passes through the object, which is never
// seen: "Goshawk 1.75-inch pattern".
QString accessibleNameOf(const PatternObject::Row& row)
{
    const char* species = row.species == Species::Goshawk ? "Goshawk" : "Red-Tailed Hawk";
    return QStringLiteral("%1 %2-inch pattern").arg(QLatin1String(species), sizeInInches(row.sizeHundredths));
}

} // namespace

QString sizeInInches(int hundredths)
{
    // Whole hundredths, never through floating point or the locale.
    QString number = QString::number(hundredths / 100);
    if (int fraction = hundredths % 100) {
        QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        number += QLatin1Char('.') + decimals;
    }
    return number;
}

std::span<const PatternObject::Row> patternObjectTable()
{
    return kPatternObjects;
}

PatternObject::PatternObject(const Row& row, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_document(documents::patternDocument(row.species, row.sizeHundredths))
{
    setObjectName(QString::fromLatin1(row.name));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleNameOf(row));
    platform::placeInTwips(this, row.left, row.top, widthTwips, heightTwips);
}

QString PatternObject::sourceDocumentPath() const
{
    return QString::fromLatin1(sourceFolder) + QString::fromLatin1(m_row.sourceDocumentFile);
}

void PatternObject::setAction(Action action)
{
    if (action != Activate)
        return;
    if (m_document.empty())
        throw platform::HandoverError("the object holds no document");
    const auto path = platform::writeHandoverFile(QString::fromLatin1(handoverFolder), QString::fromLatin1(m_row.sourceDocumentFile), m_document);
    if (!platform::desktop().openDocument(path))
        throw platform::HandoverError("the desktop has no viewer for the document");
}

} // namespace jessamar::patterns
