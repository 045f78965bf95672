#include "platform/Taskbar.h"

#include <QEvent>
#include <QEventLoopLocker>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace jessamar::platform {

namespace {

// Windows gives a taskbar button to every top-level window without an owner. A window owned
// by another has none, so these windows are owned by one hidden window of the program's,
// which is never shown, never minimised and never closed: unlike the main window as owner,
// it neither hides them when the main window is minimised nor takes them along when it
// closes.
QWindow* hiddenOwner()
{
    static QPointer<QWidget> owner;
    if (!owner) {
        owner = new QWidget;
        owner->setObjectName(QStringLiteral("taskbarOwner"));
        owner->setAttribute(Qt::WA_QuitOnClose, false);
        owner->winId();
    }
    return owner->windowHandle();
}

// Qt counts an owned window as secondary and ends the program when the last window without
// an owner closes. While an owned window is shown it holds the program open itself, so that
// it stays open when the main window is closed by its close box, as it does on Linux.
class HoldsProgramWhileShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_locker)
            m_locker = std::make_unique<QEventLoopLocker>();
        else if (event->type() == QEvent::Hide)
            m_locker.reset();
        return false;
    }

private:
    std::unique_ptr<QEventLoopLocker> m_locker;
};

} // namespace

void keepOffTaskbar(QWidget* window)
{
    window->winId();
    window->windowHandle()->setTransientParent(hiddenOwner());
    window->installEventFilter(new HoldsProgramWhileShown(window));
}

} // namespace jessamar::platform
