#include "platform/WindowRow.h"

#include "platform/Accessibility.h"
#include "platform/Taskbar.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace jessamar::platform {

namespace {

// Centred on the screen with its frame, and wholly on it.
void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameExtents(window);
    const QSize outer = window->size()
        + QSize(twipsToPixels(frame.left() + frame.right()), twipsToPixels(frame.top() + frame.bottom()));
    const int x = area.left() + std::max(0, (area.width() - outer.width()) / 2);
    const int y = area.top() + std::max(0, (area.height() - outer.height()) / 2);
    window->move(x, y);
}

// Qt lets only windows without a transient parent keep the program running, so the owner
// frees the windows that stand with it when it closes, before Qt counts what is left open.
class OwnerCloseHook final : public QObject {
public:
    explicit OwnerCloseHook(QWidget* owner) : QObject(owner), m_owner(owner)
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

void applyWindowRow(QWidget* window, const WindowRow& row)
{
    installAccessibility(); // before the window or its controls are first heard
    window->setObjectName(QString::fromUtf8(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));

    const QSize client(platform::twipsToPixels(row.clientWidth), platform::twipsToPixels(row.clientHeight));
    constexpr Qt::WindowFlags closeBoxOnly =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (row.border) {
    case BorderStyle::FixedSingle:
        window->setWindowFlags(Qt::Window | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::FixedDialog:
        window->setWindowFlags(Qt::Dialog | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::Sizable:
        window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        window->resize(client);
        break;
    }

    // Last: it makes the native window, after which the flags must not change.
    if (!row.showInTaskbar)
        keepOffTaskbar(window);
}

void placeAtStartPosition(QWidget* window, const WindowRow& row)
{
    if (row.startPosition == StartPosition::CentreScreen)
        centreOnScreen(window);
}

void setOuterHeight(QWidget* window, int twips)
{
    const QMargins frame = frameExtents(window);
    window->setFixedHeight(twipsToPixels(twips - frame.top() - frame.bottom()));
}

void setOuterWidth(QWidget* window, int twips)
{
    const QMargins frame = frameExtents(window);
    window->setFixedWidth(twipsToPixels(twips - frame.left() - frame.right()));
}

} // namespace jessamar::platform
