#include "forms/WindowRow.h"

#include "forms/Accessibility.h"
#include "forms/Twips.h"
#include "platform/Taskbar.h"
#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace jessamar::forms {

namespace {

// Centred on the screen with its frame, and wholly on it.
void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameExtents(window);
    const QSize outer =
        window->size()
        + QSize(twipsToPixels(frame.left() + frame.right()), twipsToPixels(frame.top() + frame.bottom()));
    const int x = area.left() + std::max(0, (area.width() - outer.width()) / 2);
    const int y = area.top() + std::max(0, (area.height() - outer.height()) / 2);
    // Once a window has its native window (one kept off the taskbar on X11 has), Qt places
    // the client area where it is moved, unless it knows the frame already (Windows does):
    // there the frame's top-left corner goes in as the client area's, a title bar higher.
    QPoint corner(x, y);
    if (window->testAttribute(Qt::WA_WState_Created) && window->geometry().topLeft() == window->pos())
        corner += QPoint(twipsToPixels(frame.left()), twipsToPixels(frame.top()));
    window->move(corner);
}

} // namespace

void applyWindowRow(QWidget* window, const WindowRow& row)
{
    installAccessibility(); // before the window or its controls are first heard
    window->setObjectName(QString::fromUtf8(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));

    const QSize client(forms::twipsToPixels(row.clientWidth), forms::twipsToPixels(row.clientHeight));
    // The fixed-size hint gives a fixed window the thin frame of one on Windows, where Qt
    // would otherwise draw a resizing frame; other systems ignore it.
    constexpr Qt::WindowFlags closeBoxOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                             | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    switch (row.border) {
    case BorderStyle::FixedSingle:
        window->setWindowFlags(Qt::Window | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::FixedDialog:
        window->setWindowFlags(platform::dialogWindowType() | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::Sizable:
        window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                               | Qt::WindowCloseButtonHint);
        window->resize(client);
        break;
    }

    // Last: it makes the native window, after which the flags must not change.
    if (!row.showInTaskbar)
        platform::keepOffTaskbar(window);
}

void placeAtStartPosition(QWidget* window, const WindowRow& row)
{
    if (row.startPosition == StartPosition::CentreScreen)
        centreOnScreen(window);
}

QMargins frameExtents(const QWidget* window)
{
    if (const auto margins = platform::systemFrameMargins(window)) {
        return {pixelsToTwips(margins->left()), pixelsToTwips(margins->top()), pixelsToTwips(margins->right()),
                pixelsToTwips(margins->bottom())};
    }
    constexpr int titleBar = 300;
    constexpr int border = 45;
    return {border, titleBar + border, border, border};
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

} // namespace jessamar::forms
