#include "forms/Layout.h"

#include "forms/Accessibility.h"
#include "forms/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace jessamar::forms {

namespace {

// Labels take no access keys, so "&&" only stands for a literal ampersand there. Buttons
// and frames read "&&" that way themselves.
QString labelText(const char* caption)
{
    return QString::fromUtf8(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QWidget* createControl(const ControlRow& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption ? row.caption : "");
    switch (row.kind) {
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Label: {
        auto* label = new QLabel(labelText(row.caption ? row.caption : ""), parent);
        label->setTextFormat(Qt::PlainText); // an address or a notice is never markup
        // A label paints no ground of its own: over the About picture its letters stand on
        // the picture, and elsewhere what lies under it is the same ground it would paint.
        return label;
    }
    case ControlKind::DropDownList: {
        auto* list = makeDropDownList(parent);
        list->setEditable(false);
        return list;
    }
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(caption, parent);
        // Enter on a focused button clicks it, in any window, not only in dialogs.
        button->setAutoDefault(true);
        button->setDefault(row.flags.testFlag(ControlFlag::DefaultButton));
        return button;
    }
    case ControlKind::TextBox: {
        auto* text = new QPlainTextEdit(caption, parent);
        if (row.flags.testFlag(ControlFlag::MultiLine)) {
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text->setWordWrapMode(QTextOption::WordWrap);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        text->setReadOnly(row.flags.testFlag(ControlFlag::ReadOnly));
        if (row.flags.testFlag(ControlFlag::Disabled)) {
            text->setTextInteractionFlags(Qt::NoTextInteraction);
            readableWhenDisabled(text);
        }
        return text;
    }
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setScaledContents(row.flags.testFlag(ControlFlag::Stretch));
        return picture;
    }
    }
    return nullptr;
}

} // namespace

void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left, top, width, height));
}

QWidget* Controls::find(const char* name) const
{
    for (QWidget* widget : m_built) {
        if (widget->objectName() == QLatin1String(name))
            return widget;
    }
    return nullptr;
}

void Controls::missing(const char* name, const char* kind)
{
    qFatal("The layout table has no %s named \"%s\"", kind, name);
}

Controls buildControls(QWidget* client, std::span<const ControlRow> rows, const QFont& font, const QCursor& handCursor)
{
    std::vector<QWidget*> built;
    built.reserve(rows.size());
    for (const ControlRow& row : rows) {
        QWidget* parent = client;
        if (row.container) {
            auto found = std::find_if(built.begin(), built.end(),
                                      [&](QWidget* w) { return w->objectName() == QLatin1String(row.container); });
            Q_ASSERT_X(found != built.end(), "buildControls", "a container comes before its children");
            if (found != built.end())
                parent = *found;
        }
        QWidget* control = createControl(row, parent);
        control->setObjectName(QString::fromUtf8(row.name));
        QFont controlFont = font;
        controlFont.setBold(row.flags.testFlag(ControlFlag::Bold));
        controlFont.setUnderline(row.flags.testFlag(ControlFlag::Underline));
        control->setFont(controlFont);
        placeInTwips(control, row.left, row.top, row.width, row.height);
        if (row.flags.testFlag(ControlFlag::AutoSize))
            control->resize(control->sizeHint());
        if (row.toolTip)
            control->setToolTip(QString::fromUtf8(row.toolTip));
        if (row.flags.testFlag(ControlFlag::Disabled))
            control->setEnabled(false);
        if (row.flags.testFlag(ControlFlag::NoFocus))
            control->setFocusPolicy(Qt::NoFocus);
        if (row.flags.testFlag(ControlFlag::HandCursor))
            control->setCursor(handCursor);
        control->raise(); // later rows lie above earlier ones, as in the table
        built.push_back(control);
    }
    return Controls(std::move(built));
}

std::vector<TabStop> tabStopsOf(std::span<const ControlRow> rows, const Controls& controls)
{
    const std::vector<QWidget*>& built = controls.inTableOrder();
    std::vector<TabStop> stops;
    for (std::size_t i = 0; i < rows.size() && i < built.size(); ++i)
        stops.push_back({rows[i].tabIndex, built[i]});
    return stops;
}

void setTabOrder(std::vector<TabStop> stops)
{
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.tabIndex < b.tabIndex; });
    stops.erase(std::remove_if(stops.begin(), stops.end(),
                               [](const TabStop& s) { return s.widget->focusPolicy() == Qt::NoFocus; }),
                stops.end());
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

} // namespace jessamar::forms
