#pragma once

#include <QCursor>
#include <QFlags>
#include <QWidget>

#include <span>
#include <utility>
#include <vector>

namespace jessamar::forms {

enum class ControlKind { Frame, Label, DropDownList, CommandButton, TextBox, Picture };

// Further settings of a control, as flags of its table row.
enum class ControlFlag : unsigned {
    None = 0,
    Bold = 1u << 0,
    Underline = 1u << 1,
    Disabled = 1u << 2, // never takes the focus; text cannot be selected
    MultiLine = 1u << 3, // text box: wraps at word boundaries, no scroll bars
    ReadOnly = 1u << 4,
    DefaultButton = 1u << 5,
    CancelButton = 1u << 6,
    AutoSize = 1u << 7, // label: takes the size of its text, growing to the right
    HandCursor = 1u << 8,
    NoFocus = 1u << 9,
    Stretch = 1u << 10 // picture: scaled to fill the control, each axis on its own
};
Q_DECLARE_FLAGS(ControlFlags, ControlFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlFlags)

// One row of a window's layout table. Places and sizes are in twips, measured from the
// top-left corner of the container's client area; a null container is the window.
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* container;
    const char* caption;
    int left, top, width, height;
    int tabIndex;
    const char* toolTip;
    ControlFlags flags;
};

// The controls made from a window's table, in table order, found by their names.
class Controls {
public:
    explicit Controls(std::vector<QWidget*> built)
        : m_built(std::move(built))
    {
    }

    // The control of that name and kind. A name or kind the table does not have means the
    // window's code and its table disagree: the program stops with a message naming it.
    template <class T>
    T* get(const char* name) const
    {
        T* found = qobject_cast<T*>(find(name));
        if (!found)
            missing(name, T::staticMetaObject.className());
        return found;
    }

    const std::vector<QWidget*>& inTableOrder() const { return m_built; }

private:
    QWidget* find(const char* name) const;
    [[noreturn]] static void missing(const char* name, const char* kind);

    std::vector<QWidget*> m_built;
};

// The font of a row's control: `font` with the row's Bold and Underline.
QFont rowFont(const ControlRow& row, const QFont& font);

// Builds every control of `rows` inside `client` (containers before their children, each
// control's objectName its name in the table). Controls flagged HandCursor take `handCursor`.
Controls buildControls(QWidget* client, std::span<const ControlRow> rows, const QFont& font,
                       const QCursor& handCursor = QCursor());

// Sets the keyboard order of the widgets that can take the focus by their tab index.
struct TabStop {
    int tabIndex;
    QWidget* widget;
};
void setTabOrder(std::vector<TabStop> stops);

// The tab stops of the controls that buildControls made from `rows`.
std::vector<TabStop> tabStopsOf(std::span<const ControlRow> rows, const Controls& built);

// Places a widget at a twips rectangle of its parent's client area.
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace jessamar::forms
