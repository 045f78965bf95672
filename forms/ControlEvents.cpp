#include "forms/ControlEvents.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace jessamar::forms {

namespace {

class ClickHook final : public QObject {
public:
    ClickHook(QWidget* widget, std::function<void()> handler)
        : QObject(widget)
        , m_widget(widget)
        , m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Any button clicks a label, a picture or a window's ground, not only the left:
            // a click is a press and a release of the same button over the control.
            m_pressed = static_cast<QMouseEvent*>(event)->button();
            return true;
        case QEvent::MouseButtonDblClick:
            // Follows the second press of a double click, which must not click again.
            m_pressed = Qt::NoButton;
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != m_pressed)
                return true;
            const bool click = m_widget->rect().contains(mouse->position().toPoint());
            m_pressed = Qt::NoButton;
            if (click)
                m_handler(); // may close the window; it is deleted later, not now
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_widget;
    std::function<void()> m_handler;
    Qt::MouseButton m_pressed = Qt::NoButton;
};

class MoveHook final : public QObject {
public:
    MoveHook(QWidget* widget, std::function<void()> handler)
        : QObject(widget)
        , m_widget(widget)
        , m_handler(std::move(handler))
    {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::MouseMove)
            return false;
        m_handler();
        return true;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_handler;
};

// A screen reader's bridge takes every key press from the application, lets the screen
// reader see it, and posts it back to the widget it was meant for. Qt offers a posted key
// press as a shortcut first, and the dropped-down list takes Return as a shortcut: the list
// that has just closed on Return would be picked from a second time by the same key. So
// Return reaches the dropped-down list once each time it opens.
class ListClickHook final : public QObject {
public:
    ListClickHook(QComboBox* list, std::function<void()> handler)
        : QObject(list)
        , m_view(list->view())
    {
        m_view->installEventFilter(this); // after the list's own filter, so it runs first
        connect(list, &QComboBox::activated, this, [handler = std::move(handler)] { handler(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_picked = false;
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            if (m_picked || !m_view->isVisible())
                return true; // the same key again, after the list has closed on it
            m_picked = m_view->currentIndex().flags().testFlag(Qt::ItemIsEnabled); // as the list takes it
            return false;
        }
        default:
            return false;
        }
    }

private:
    QAbstractItemView* m_view;
    bool m_picked = false;
};

} // namespace

void onListClick(QComboBox* list, std::function<void()> handler)
{
    new ListClickHook(list, std::move(handler));
}

void onClick(QWidget* widget, std::function<void()> handler)
{
    new ClickHook(widget, std::move(handler));
}

void onMouseMove(QWidget* widget, std::function<void()> handler)
{
    new MoveHook(widget, std::move(handler));
}

} // namespace jessamar::forms
