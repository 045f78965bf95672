#pragma once

#include "patterns/documents/Documents.h"

#include <QWidget>

#include <span>
#include <string_view>

namespace jessamar::patterns {

// One embedded pattern document of the main window. It lies outside the window's visible
// area; its one job is to hand its document to the desktop's PDF viewer when activated.
class PatternObject final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        const char* name;
        documents::Species species;
        int sizeHundredths;
        const char* sourceDocumentFile;
        int left, top; // twips, in the main window's client area
        int tabIndex;
    };
    static constexpr int widthTwips = 615;
    static constexpr int heightTwips = 255;

    // The class the document was embedded as; it stands for "the desktop's PDF viewer".
    static constexpr const char* className = "AcroExch.Document";
    static constexpr const char* classId = "{B801CA65-A1FC-11D0-85AD-444553540000}";
    static constexpr const char* sourceFolder = "C:\\Program Files\\Adobe\\Acrobat 4.0\\PDF Output\\";
    // The program's own folder among the user's private files, where documents are handed
    // to the viewer.
    static constexpr const char* handoverFolder = "jessamar";

    // The container's action codes; activation is the only one the program uses.
    enum Action { Activate = 7 };

    PatternObject(const Row& row, QWidget* parent);

    const Row& row() const { return m_row; }
    // Where the document was embedded from; a record of its origin, never opened.
    QString sourceDocumentPath() const;
    std::string_view document() const { return m_document; }

    // Runs a container action. Activate writes the document to its handover file and hands
    // that to the desktop's viewer, without waiting; throws when that fails.
    void setAction(Action action);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    Row m_row;
    std::string_view m_document;
};

// A hood size in hundredths of an inch in its shortest decimal form, always with a
// period whatever the user's locale: 100 is "1", 175 is "1.75", 250 is "2.5".
QString sizeInInches(int hundredths);

// The twelve pattern objects of the main window, OLE1 to OLE12.
std::span<const PatternObject::Row> patternObjectTable();

} // namespace jessamar::patterns
