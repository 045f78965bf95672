#include "platform/WindowRow.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace jessamar::platform {

// Windows draws the frame itself, in the size its non-client metrics give the window's
// style, and knows it as soon as the native window exists: Qt takes it from there. The
// offscreen platform (the tests) draws none.
QMargins frameExtents(const QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return fixedFrameExtents();
    const QWindow* native = window->window()->windowHandle();
    if (!native) {
        const_cast<QWidget*>(window)->winId();
        native = window->window()->windowHandle();
    }
    const QMargins pixels = native->frameMargins();
    return {pixelsToTwips(pixels.left()), pixelsToTwips(pixels.top()), pixelsToTwips(pixels.right()),
            pixelsToTwips(pixels.bottom())};
}

} // namespace jessamar::platform
