#include "platform/ControlEvents.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace jessamar::platform {

namespace {

class ClickHook final : public QObject {
public:
    ClickHook(QWidget* widget, std::function<void()> handler)
        : QObject(widget), m_widget(widget), m_handler(std::move(handler))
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
        : QObject(widget), m_widget(widget), m_handler(std::move(handler))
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

} // namespace

void onClick(QWidget* widget, std::function<void()> handler)
{
    new ClickHook(widget, std::move(handler));
}

void onMouseMove(QWidget* widget, std::function<void()> handler)
{
    new MoveHook(widget, std::move(handler));
}

} // namespace jessamar::platform
