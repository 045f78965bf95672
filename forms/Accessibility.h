#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QColor;
class QComboBox;
class QLabel;
class QWidget;

namespace jessamar::forms {

// What a screen reader hears and can do in the windows, where the widgets alone would say
// too little, and the one rule of what the eye needs (text that can be read): nothing here
// changes the focus or the tab order. Layout builds the controls with the two makers below.
//
// Once installed (every window's row does it), a drop-down list is heard by its accessible
// name, its purpose, with the chosen entry as its value (on Linux Qt would speak the entry
// in its place), and as its text where the system's screen reader reads that instead
// (platform/ScreenReader.h), and each pick is told as that text changing. A window made from
// a plain widget is a window, not a filler; and the calls below take effect.
void installAccessibility();

// A command on a menu bar, heard by `name` and `description` rather than its caption.
void describeMenuCommand(QAction* command, const QString& name, const QString& description = QString());

// A label that opens its link: a click runs `press`, and a screen reader finds a link that it
// can press, which runs it too. A click and a press that come within half a second of each
// other count once (a screen reader may send both for one command); two clicks are two.
// The label still takes no keyboard focus.
void makePressableLink(QLabel* label, std::function<void()> press);

// A window that a screen reader reads whole when it opens: its description is the labels'
// texts, in order (a link's said to be one), and each label other than a link is marked as
// labelling the window, so that it is not read a second time on its own. Orca, left to
// itself, reads only the labels of three words or more, and no link. Call it once the labels
// have their texts.
void describeByLabels(QWidget* window, const QList<QLabel*>& labels);

// The first time the focus comes to one of `members`, a screen reader hears `group`'s
// description before that member's own, until the focus leaves it: Orca names a group that the
// focus enters, but never says its description.
void describeGroupOnEntry(QWidget* group, const QList<QWidget*>& members);

// Call when `window` has been asked to become the active window. Until it is (for a second at
// most), the focus moving in another window of the program is not told to a screen reader: it
// is the toolkit putting the focus back where it was before a menu opened the window, and would
// be read before the new window as if it were the new window's first words.
void tellFocusOnlyIn(QWidget* window);

// Tells a screen reader `text` at once, wherever the focus is: for a change that the toolkit
// does not tell in a form it speaks.
void announce(QWidget* window, const QString& text);

// A drop-down list that tells a screen reader which entry its dropped-down list opens on
// (Qt tells only of the list). It keeps its class's name, so that it is a QComboBox to everything that asks.
QComboBox* makeDropDownList(QWidget* parent);

// WCAG's contrast of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

// A disabled text box is drawn in the style's disabled grey, which is hard to read (about
// 1.6:1 in Fusion). Its text keeps a grey, so that it still looks disabled beside the
// enabled controls' text, but one just dark enough (light enough on a dark ground) for 4.5:1.
void readableWhenDisabled(QWidget* text);

} // namespace jessamar::forms
