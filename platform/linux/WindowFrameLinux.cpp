#include "platform/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace jessamar::platform {

namespace {

// Qt lets only windows without a transient parent keep the program running, so the owner
// frees the windows that stand with it when it closes, before Qt counts what is left open.
class OwnerCloseHook final : public QObject {
public:
    explicit OwnerCloseHook(QWidget* owner)
        : QObject(owner)
        , m_owner(owner)
    {
        setObjectName(QLatin1String(name));
        owner->installEventFilter(this);
    }
    static constexpr const char* name = "jessamar_ownerCloseHook";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_owner && event->type() == QEvent::Close) {
            const QWindow* handle = m_owner->windowHandle();
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (handle && window->transientParent() == handle)
                    window->setTransientParent(nullptr);
            }
        }
        return false;
    }

private:
    QWidget* m_owner;
};

} // namespace

// The window manager (or the compositor) draws the frame in a size of its own, known only
// once the window is mapped and not at all without one.
std::optional<QMargins> systemFrameMargins(const QWidget*)
{
    return std::nullopt;
}

// The transient parent is the hint both X11 (for a dialog) and Wayland (for any window)
// pass on to the window manager or the compositor.
void standWith(QWidget* window, QWidget* owner)
{
    if (!owner)
        return;
    owner = owner->window();
    window->winId(); // the native windows, made once the flags are final
    owner->winId();
    if (!window->windowHandle() || !owner->windowHandle())
        return;
    if (!owner->findChild<QObject*>(QLatin1String(OwnerCloseHook::name), Qt::FindDirectChildrenOnly))
        new OwnerCloseHook(owner);
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace jessamar::platform
