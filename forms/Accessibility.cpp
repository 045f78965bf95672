#include "forms/Accessibility.h"

#include "forms/ControlEvents.h"
#include "platform/ScreenReader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace jessamar::forms {

namespace {

constexpr const char* spokenNameProperty = "jessamar_accessibleName";
constexpr const char* spokenDescriptionProperty = "jessamar_accessibleDescription";
constexpr const char* labelsWindowProperty = "jessamar_labelsWindow";

// Holds a link label's press as a child of the label, where the interface finds it. A click
// and a press of the link's action that come together are one activation: Orca clicks, judges
// the click failed when the pointer was already there, and then presses the action too.
class LinkPress final : public QObject {
public:
    enum class Way { Click, Action };

    LinkPress(QLabel* label, std::function<void()> press)
        : QObject(label)
        , m_run(std::move(press))
    {
        setObjectName(QLatin1String(name));
    }
    static LinkPress* of(const QWidget* label)
    {
        return dynamic_cast<LinkPress*>(label->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    }

    void activate(Way way)
    {
        constexpr qint64 togetherMs = 500;
        const bool sameActivation = m_last && *m_last != way && m_since.elapsed() < togetherMs;
        m_last = sameActivation ? std::nullopt : std::optional(way);
        if (sameActivation)
            return;
        m_since.start();
        m_run(); // may close the window, and this with it
    }

    static constexpr const char* name = "jessamar_linkPress";

private:
    std::function<void()> m_run;
    std::optional<Way> m_last; // how the last activation came, unless another came with it
    QElapsedTimer m_since;
};

// Tells a screen reader of each pick in a drop-down list, where the list offers its entry as
// text; a child of the list, where the list's interface finds it.
class ChoiceEvents final : public QObject {
public:
    explicit ChoiceEvents(QComboBox* list)
        : QObject(list)
        , m_list(list)
        , m_entry(list->currentText())
    {
        setObjectName(QLatin1String(name));
        connect(list, &QComboBox::currentIndexChanged, this, &ChoiceEvents::entryChanged);
    }
    static ChoiceEvents* of(QComboBox* list)
    {
        if (auto* found =
                dynamic_cast<ChoiceEvents*>(list->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly)))
            return found;
        return new ChoiceEvents(list);
    }

    // The dropped-down list closes before the entry picked there becomes the list's: the focus
    // that comes back to the list then says the new entry, and a text change would say it again.
    void popupClosing()
    {
        m_closing = true;
        QMetaObject::invokeMethod(
            this, [this] { m_closing = false; }, Qt::QueuedConnection);
    }

    static constexpr const char* name = "jessamar_choiceEvents";

private:
    // The new entry goes in before the old one and the old one out after it, so that what is
    // inserted is what is then selected, and the text that goes is not.
    void entryChanged()
    {
        const QString entry = m_list->currentText();
        if (QAccessible::isActive() && platform::listOffersEntryAsText() && !m_closing) {
            if (!entry.isEmpty()) {
                QAccessibleTextInsertEvent inserted(m_list, 0, entry);
                QAccessible::updateAccessibility(&inserted);
            }
            if (!m_entry.isEmpty()) {
                QAccessibleTextRemoveEvent removed(m_list, int(entry.size()), m_entry);
                QAccessible::updateAccessibility(&removed);
            }
        }
        m_entry = entry;
    }

    QComboBox* m_list;
    QString m_entry; // the entry the list showed before the last pick
    bool m_closing = false; // the dropped-down list is closing, in this turn of the event loop
};

// The focus on the dropped-down list's highlighted entry, if it has the focus and an entry.
void tellHighlightedEntry(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(view);
    if (!view->hasFocus() || !current.isValid() || !entries || !entries->tableInterface())
        return;
    QAccessibleInterface* entry = entries->tableInterface()->cellAt(current.row(), current.column());
    const int index = entry ? entries->indexOfChild(entry) : -1;
    if (index < 0)
        return;
    QAccessibleEvent focused(view, QAccessible::Focus);
    focused.setChild(index);
    QAccessible::updateAccessibility(&focused);
}

class DropDownList final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DropDownList(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        ChoiceEvents::of(list);
    }

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        if (t == QAccessible::Name && list()->accessibleName().isEmpty())
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && platform::listOffersEntryAsText())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The chosen entry as text, read-only and all of it selected, as the closed list shows it.
    QString text(int startOffset, int endOffset) const override
    {
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(list()->currentText().size()); }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = selectionIndex == 0 ? characterCount() : 0;
    }
    int cursorPosition() const override { return 0; }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    // Where the closed list draws the entry, on the screen: a review of the screen reads it there.
    QRect characterRect(int offset) const override
    {
        const QString entry = list()->currentText();
        if (offset < 0 || offset >= entry.size())
            return QRect();
        QStyleOptionComboBox option;
        option.initFrom(list());
        option.frame = list()->hasFrame();
        const QRect field =
            list()->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list());
        const QFontMetrics metrics = list()->fontMetrics();
        const QRect character(field.left() + metrics.horizontalAdvance(entry.left(offset)),
                              field.top() + (field.height() - metrics.height()) / 2,
                              metrics.horizontalAdvance(entry.at(offset)), metrics.height());
        return QRect(list()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    // The dropped-down list of entries.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    // A label anywhere in the window that names this list, not only one beside it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label))
            return found;
        for (QLabel* label : list()->window()->findChildren<QLabel*>()) {
            if (label->buddy() != list())
                continue;
            QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(label);
            const bool known = std::any_of(found.cbegin(), found.cend(), [&](const auto& r) {
                return r.first == labelInterface && r.second == QAccessible::Label;
            });
            if (!known)
                found.append({labelInterface, QAccessible::Label});
        }
        return found;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
    }
};

// A label whose text is part of its window's description: it labels the window, so that a
// screen reader reads it with the window rather than once more as a label of its own.
class WindowLabel final : public QAccessibleWidget {
public:
    explicit WindowLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            found.append({QAccessible::queryAccessibleInterface(widget()->window()), QAccessible::Labelled});
        return found;
    }
};

// What a window says through a screen reader beyond its controls: the latest announcement,
// in a status area of the window. Neither is ever drawn.
class Announcement final : public QObject {
public:
    explicit Announcement(QObject* area)
        : QObject(area)
    {
        setObjectName(QLatin1String(name));
    }
    static Announcement* of(QWidget* window)
    {
        if (QObject* area = window->findChild<QObject*>(QLatin1String(areaName), Qt::FindDirectChildrenOnly))
            return in(area);
        auto* area = new QObject(window);
        area->setObjectName(QLatin1String(areaName));
        return new Announcement(area);
    }
    static Announcement* in(QObject* area) { return static_cast<Announcement*>(area->children().constFirst()); }
    QObject* area() const { return parent(); }
    QWidget* window() const { return static_cast<QWidget*>(area()->parent()); }

    static constexpr const char* name = "jessamar_announcement";
    static constexpr const char* areaName = "jessamar_announcements";
    QString text;
};

// The parts of an announcement that a screen reader sees; they belong to no widget.
class AnnouncementPart : public QAccessibleObject {
public:
    using QAccessibleObject::QAccessibleObject;

    QRect rect() const override { return QRect(); }
    QAccessible::State state() const override { return QAccessible::State(); }
};

// An announcement is a notification that shows each time it is made: the one kind of
// message that Orca speaks without the focus moving. Inside a status bar, Orca says the
// message alone, without the word "notification" first.
class AnnouncementInterface final : public AnnouncementPart {
public:
    explicit AnnouncementInterface(Announcement* announcement)
        : AnnouncementPart(announcement)
    {
    }

    Announcement* announcement() const { return static_cast<Announcement*>(object()); }

    QWindow* window() const override { return announcement()->window()->windowHandle(); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(announcement()->area());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? announcement()->text : QString();
    }
};

class AnnouncementArea final : public AnnouncementPart {
public:
    using AnnouncementPart::AnnouncementPart;

    Announcement* announcement() const { return Announcement::in(object()); }

    QWindow* window() const override { return announcement()->window()->windowHandle(); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(announcement()->window());
    }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(announcement()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == announcement() ? 0 : -1;
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QString text(QAccessible::Text) const override { return QString(); }
};

class LinkLabel final : public QAccessibleWidget {
public:
    explicit LinkLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        LinkPress* press = LinkPress::of(widget());
        if (action == pressAction() && press)
            press->activate(LinkPress::Way::Action);
    }
};

// A command on a menu bar, which Qt would name by its caption alone.
class MenuCommand final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit MenuCommand(QAction* command)
        : QAccessibleObject(command)
    {
    }

    QAction* command() const { return static_cast<QAction*>(object()); }
    QMenuBar* bar() const
    {
        for (QObject* owner : command()->associatedObjects()) {
            if (auto* bar = qobject_cast<QMenuBar*>(owner))
                return bar;
        }
        return nullptr;
    }

    QWindow* window() const override { return bar() ? bar()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return command()->property(spokenNameProperty).toString();
        case QAccessible::Description:
            return command()->property(spokenDescriptionProperty).toString();
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        QMenuBar* menuBar = bar();
        if (!menuBar)
            return QRect();
        const QRect place = menuBar->actionGeometry(command());
        return QRect(menuBar->mapToGlobal(place.topLeft()), place.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QMenuBar* menuBar = bar();
        s.focusable = true;
        s.disabled = !command()->isEnabled();
        s.invisible = !command()->isVisible() || !menuBar || !menuBar->isVisible();
        s.focused = menuBar && menuBar->hasFocus() && menuBar->activeAction() == command();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            command()->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A screen reader hears the entry a dropped-down list opened on: Qt tells only of the list,
// which had its entry highlighted before it took the focus.
void tellOpenedEntry(QComboBox* list)
{
    if (!QAccessible::isActive())
        return;
    // Once the dropped-down list has the focus, which it takes after this returns.
    QMetaObject::invokeMethod(
        list,
        [view = QPointer<QAbstractItemView>(list->view())] {
            if (view)
                tellHighlightedEntry(view);
        },
        Qt::QueuedConnection);
}

class DropDownListBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QComboBox::showPopup();
        tellOpenedEntry(this);
    }
    void hidePopup() override
    {
        ChoiceEvents::of(this)->popupClosing();
        QComboBox::hidePopup();
    }
};

// Lends a group's description to the first of its members that takes the focus, while it has it.
class GroupEntry final : public QObject {
public:
    GroupEntry(QWidget* group, const QList<QWidget*>& members)
        : QObject(group)
        , m_group(group)
        , m_members(members)
    {
        connect(qApp, &QApplication::focusChanged, this, &GroupEntry::focusChanged);
    }

private:
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (m_entered && old == m_entered) {
            m_entered->setAccessibleDescription(m_own);
            m_entered = nullptr;
            deleteLater(); // heard once
        }
        if (m_heard || !m_members.contains(now))
            return;
        m_heard = true;
        m_entered = now;
        m_own = now->accessibleDescription();
        now->setAccessibleDescription(m_group->accessibleDescription() + QStringLiteral(". ") + m_own);
    }

    QWidget* m_group;
    QList<QWidget*> m_members;
    QPointer<QWidget> m_entered; // the member that has the group's description
    QString m_own; // its own description
    bool m_heard = false;
};

// The window that tellFocusOnlyIn waits for, and until when.
struct FocusHold {
    QPointer<QWidget> window;
    QDeadlineTimer until;
};
FocusHold& focusHold()
{
    static FocusHold hold;
    return hold;
}

// In place of the bridge while a hold lasts: it passes every other event on to the bridge.
void holdingFocus(QAccessibleEvent* event)
{
    FocusHold& hold = focusHold();
    if (!hold.window || hold.window->isActiveWindow() || hold.until.hasExpired()) {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        return;
    }
    QObject* source = event->object();
    if (event->type() == QAccessible::Focus && source && source->isWidgetType()
        && static_cast<QWidget*>(source)->window() != hold.window)
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(holdingFocus);
}

// Newer factories are asked first, so this one comes before Qt's own for the classes it knows.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("QAction")) {
        auto* command = static_cast<QAction*>(object);
        return command->property(spokenNameProperty).isValid() ? new MenuCommand(command) : nullptr;
    }
    if (!object)
        return nullptr;
    if (className == QLatin1String("QObject") && object->objectName() == QLatin1String(Announcement::name))
        return new AnnouncementInterface(static_cast<Announcement*>(object));
    if (className == QLatin1String("QObject") && object->objectName() == QLatin1String(Announcement::areaName))
        return new AnnouncementArea(object);
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QComboBox"))
        return new DropDownList(static_cast<QComboBox*>(widget));
    if (className == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(widget);
        if (LinkPress::of(label))
            return new LinkLabel(label);
        return label->property(labelsWindowProperty).toBool() ? new WindowLabel(label) : nullptr;
    }
    // A window of the program's own class made straight from a plain widget.
    const QMetaObject* meta = widget->metaObject();
    if (widget->isWindow() && className == QLatin1String(meta->className())
        && meta->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// An object heard before the calls below made it what it is keeps Qt's interface; drop
// that one, so that the next question builds this layer's. Nothing has been shown yet, so no
// screen reader holds on to the old one.
template <class Ours>
void renewInterface(QObject* object)
{
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(object);
    if (current && !dynamic_cast<Ours*>(current))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void describeMenuCommand(QAction* command, const QString& name, const QString& description)
{
    command->setProperty(spokenNameProperty, name);
    command->setProperty(spokenDescriptionProperty, description);
    renewInterface<MenuCommand>(command);
}

void makePressableLink(QLabel* label, std::function<void()> press)
{
    auto* link = new LinkPress(label, std::move(press));
    onClick(label, [link] { link->activate(LinkPress::Way::Click); });
    renewInterface<LinkLabel>(label);
}

void describeGroupOnEntry(QWidget* group, const QList<QWidget*>& members)
{
    new GroupEntry(group, members);
}

void tellFocusOnlyIn(QWidget* window)
{
    if (!QAccessible::isActive() || window->isActiveWindow())
        return;
    focusHold() = {window, QDeadlineTimer(1000)};
    QAccessible::installUpdateHandler(holdingFocus);
}

void describeByLabels(QWidget* window, const QList<QLabel*>& labels)
{
    QStringList texts;
    for (QLabel* label : labels) {
        if (LinkPress::of(label)) {
            texts << QStringLiteral("Link %1").arg(label->text()); // no loose label to a screen reader
            continue;
        }
        texts << label->text();
        label->setProperty(labelsWindowProperty, true);
        renewInterface<WindowLabel>(label);
    }
    window->setAccessibleDescription(texts.join(QStringLiteral(". ")));
}

QComboBox* makeDropDownList(QWidget* parent)
{
    return new DropDownListBox(parent);
}

double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void readableWhenDisabled(QWidget* text)
{
    QPalette palette = text->palette();
    const QColor ground = palette.color(QPalette::Disabled, QPalette::Base);
    QColor ink = palette.color(QPalette::Disabled, QPalette::Text);
    const bool darker = ground.lightnessF() >= 0.5;
    for (int step = 0; step < 255 && contrast(ink, ground) < 4.5; ++step)
        ink = darker
                  ? QColor(std::max(ink.red() - 1, 0), std::max(ink.green() - 1, 0), std::max(ink.blue() - 1, 0))
                  : QColor(std::min(ink.red() + 1, 255), std::min(ink.green() + 1, 255), std::min(ink.blue() + 1, 255));
    palette.setColor(QPalette::Disabled, QPalette::Text, ink);
    text->setPalette(palette);
}

void announce(QWidget* window, const QString& text)
{
    Announcement* announcement = Announcement::of(window);
    announcement->text = text;
    // The name first, so that a screen reader that keeps names asks for the new one.
    QAccessibleEvent named(announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace jessamar::forms
