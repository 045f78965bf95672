#pragma once

#include <QCursor>
#include <QWidget>

#include <span>
#include <vector>

namespace jessamar::platform {

enum class ControlKind { Frame, Label, DropDownList, CommandButton, TextBox, Picture };

// Further settings of a control, as flags of its table row.
enum ControlFlag : unsigned {
    NoFlags = 0,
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
    Stretch = 1u << 10, // picture: scaled to fill the control, each axis on its own
    Transparent = 1u << 11 // label: the window's background shows around the letters (as in every label)
};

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
    unsigned flags;
};

// Builds every control of `rows` inside `client` (containers before their children, each
// control's objectName its name in the table) and returns them in table order. Controls
// flagged HandCursor take `handCursor`.
std::vector<QWidget*> buildControls(QWidget* client, std::span<const ControlRow> rows, const QFont& font,
                                    const QCursor& handCursor = QCursor());

// Sets the keyboard order of the widgets that can take the focus by their tab index.
struct TabStop {
    int tabIndex;
    QWidget* widget;
};
void setTabOrder(std::vector<TabStop> stops);

// The tab stops of the controls that buildControls made from `rows`.
std::vector<TabStop> tabStopsOf(std::span<const ControlRow> rows, const std::vector<QWidget*>& built);

// Places a widget at a twips rectangle of its parent's client area.
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace jessamar::platform
