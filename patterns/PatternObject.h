#pragma once

#include "patterns/documents/DocumentSet.h"

#include <QLoggingCategory>
#include <QWidget>

#include <array>
#include <string_view>
#include <utility>

namespace jessamar::patterns {

// "jessamar.pick": what a pick did, from the list down to the hand-over, where a failure is
// ignored by design. Silent unless QT_LOGGING_RULES="jessamar.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPick)

// One embedded pattern document of the main window. It lies outside the window's visible
// area; its one job is to hand its document to the desktop's PDF viewer when activated.
class PatternObject final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        const char* name;
        documents::Species species;
        int sizeHundredths; // with the species, names its document in the document set
        int left, top; // twips, in the main window's client area
        int tabIndex;
    };
    static constexpr int widthTwips = 615;
    static constexpr int heightTwips = 255;

    // The folder the documents were embedded from, which the source document names.
    static constexpr const char* sourceFolder = "C:\\Program Files\\Adobe\\Acrobat 4.0\\PDF Output\\";

    // The container's action codes; activation is the only one the program uses.
    enum Action { Activate = 7 };

    PatternObject(const Row& row, QWidget* parent);

    // Where the document was embedded from; a record of its origin, never opened.
    QString sourceDocumentPath() const;
    std::string_view document() const { return m_document; }

    // Runs a container action. Activate writes the document to its handover file and hands
    // that to the desktop's viewer, without waiting; throws when that fails.
    void setAction(Action action);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    const documents::DocumentEntry& m_entry;
    std::string_view m_document;
};

// A hood size in hundredths of an inch in its shortest decimal form, always with a
// period whatever the user's locale: 100 is "1", 175 is "1.75", 250 is "2.5".
QString sizeInInches(int hundredths);

// The pattern objects of the main window, OLE1 on, Goshawk sizes first.
inline constexpr auto patternObjects = std::to_array<PatternObject::Row>({
    {"OLE1", documents::Species::Goshawk, 100, 5520, 6240, 1},
    {"OLE2", documents::Species::Goshawk, 150, 5520, 6600, 2},
    {"OLE3", documents::Species::Goshawk, 175, 5520, 6960, 3},
    {"OLE4", documents::Species::Goshawk, 200, 5520, 7320, 7},
    {"OLE5", documents::Species::Goshawk, 225, 5520, 7680, 8},
    {"OLE6", documents::Species::Goshawk, 250, 5520, 8040, 9},
    {"OLE7", documents::Species::RedTailedHawk, 100, 7800, 6240, 17},
    {"OLE8", documents::Species::RedTailedHawk, 150, 7800, 6600, 18},
    {"OLE9", documents::Species::RedTailedHawk, 175, 7800, 6960, 19},
    {"OLE10", documents::Species::RedTailedHawk, 200, 7800, 7320, 20},
    {"OLE11", documents::Species::RedTailedHawk, 225, 7800, 7680, 21},
    {"OLE12", documents::Species::RedTailedHawk, 250, 7800, 8040, 22},
});

// Where the pattern object of a species and size stands in the table, or -1 if there is none.
constexpr int patternObjectIndex(documents::Species species, int sizeHundredths)
{
    for (std::size_t i = 0; i < patternObjects.size(); ++i) {
        if (patternObjects[i].species == species && patternObjects[i].sizeHundredths == sizeHundredths)
            return int(i);
    }
    return -1;
}

// Every object carries a document of the set: its bytes and its file name come from there.
// Checked one row at a time so that the compiler's message names the species and size.
template <documents::Species species, int sizeHundredths>
constexpr bool hasItsDocument()
{
    static_assert(documents::documentIndex(species, sizeHundredths) >= 0,
                  "a pattern object (patterns/PatternObject.h) has no document of its species and size: "
                  "add its row to patterns/documents/DocumentSet.def");
    return true;
}
template <std::size_t... i>
constexpr bool everyObjectHasItsDocument(std::index_sequence<i...>)
{
    return (hasItsDocument<patternObjects[i].species, patternObjects[i].sizeHundredths>() && ...);
}
static_assert(everyObjectHasItsDocument(std::make_index_sequence<patternObjects.size()>()));

} // namespace jessamar::patterns
