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
            m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseButtonDblClick:
            // Follows the second press of a double click, which must not click again.
            m_pressed = false;
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return true;
            const bool click = m_pressed && m_widget->rect().contains(mouse->position().toPoint());
            m_pressed = false;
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
    bool m_pressed = false;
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
