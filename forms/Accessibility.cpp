#include "forms/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace jessamar::forms {

namespace {

constexpr const char* spokenNameProperty = "jessamar_accessibleName";
constexpr const char* spokenDescriptionProperty = "jessamar_accessibleDescription";

// Holds a link label's press as a child of the label, where the interface finds it.
class LinkPress final : public QObject {
public:
    LinkPress(QLabel* label, std::function<void()> press)
        : QObject(label)
        , run(std::move(press))
    {
        setObjectName(QLatin1String(name));
    }
    static LinkPress* of(const QWidget* label)
    {
        return dynamic_cast<LinkPress*>(label->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    }

    static constexpr const char* name = "jessamar_linkPress";
    std::function<void()> run;
};

class DropDownList final : public QAccessibleWidget {
public:
    explicit DropDownList(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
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
            press->run();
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

// Newer factories are asked first, so this one comes before Qt's own for the classes it knows.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("QAction")) {
        auto* command = static_cast<QAction*>(object);
        return command->property(spokenNameProperty).isValid() ? new MenuCommand(command) : nullptr;
    }
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QComboBox"))
        return new DropDownList(static_cast<QComboBox*>(widget));
    if (className == QLatin1String("QLabel"))
        return LinkPress::of(widget) ? new LinkLabel(static_cast<QLabel*>(widget)) : nullptr;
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
    new LinkPress(label, std::move(press));
    renewInterface<LinkLabel>(label);
}

} // namespace jessamar::forms
