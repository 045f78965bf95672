#include "patterns/PatternObject.h"

#include "patterns/ListedSizes.h"

#include "config.h"
#include "forms/Layout.h"
#include "platform/Desktop.h"
#include "platform/Handover.h"
#include "platform/Logging.h"

namespace jessamar::patterns {

Q_LOGGING_CATEGORY(lcPick, "jessamar.pick", QtWarningMsg)

namespace {

using documents::Species;

// Every label a list offers opens a pattern object of either bird: a label that matched none
// would be a pick that silently opens nothing. One size and species at a time, so that the
// compiler's message names them.
template <int sizeHundredths, Species species>
constexpr bool listedWithItsPatternObject()
{
    static_assert(patternObjectIndex(species, sizeHundredths) >= 0,
                  "a listed size (patterns/ListedSizes.h) has no pattern object of this species: "
                  "add its row to patternObjects in patterns/PatternObject.h");
    return true;
}
template <std::size_t... i>
constexpr bool everyListedSizeHasItsPatternObjects(std::index_sequence<i...>)
{
    return ((listedWithItsPatternObject<listedSizes[i], Species::Goshawk>()
             && listedWithItsPatternObject<listedSizes[i], Species::RedTailedHawk>())
            && ...);
}
static_assert(everyListedSizeHasItsPatternObjects(std::make_index_sequence<listedSizes.size()>()));

// What a screen reader calls the object when the tab order passes through it: "Goshawk
// 1.75-inch pattern object".
QString accessibleNameOf(const PatternObject::Row& row)
{
    const char* species = row.species == Species::Goshawk ? "Goshawk" : "Red-Tailed Hawk";
    return QStringLiteral("%1 %2-inch pattern object").arg(QLatin1String(species), sizeInInches(row.sizeHundredths));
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

PatternObject::PatternObject(const Row& row, QWidget* parent)
    : QWidget(parent)
    , m_entry(documents::documentSet()[std::size_t(documents::documentIndex(row.species, row.sizeHundredths))])
    , m_document(documents::patternDocument(row.species, row.sizeHundredths))
{
    setObjectName(QString::fromLatin1(row.name));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleNameOf(row));
    forms::placeInTwips(this, row.left, row.top, widthTwips, heightTwips);
}

QString PatternObject::sourceDocumentPath() const
{
    return QString::fromLatin1(sourceFolder) + QString::fromLatin1(m_entry.fileName);
}

void PatternObject::setAction(Action action)
{
    if (action != Activate)
        return;
    try {
        if (m_document.empty())
            throw platform::HandoverError("the object holds no document");
        // The program's own folder among the user's private files.
        const auto path = platform::writeHandoverFile(QStringLiteral(JESSAMAR_HANDOVER_FOLDER),
                                                      QString::fromLatin1(m_entry.fileName), m_document);
        qCDebug(lcPick).noquote() << objectName() << "hands" << platform::loggedPath(path) << "to the desktop";
        if (!platform::desktop().openDocument(path))
            throw platform::HandoverError("the desktop has no viewer for the document");
    } catch (const std::exception& e) {
        // The caller ignores the failure; this is the one place it can be seen.
        qCDebug(lcPick).noquote() << objectName() << "did not open:" << e.what();
        throw;
    }
}

} // namespace jessamar::patterns
