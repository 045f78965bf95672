#include "platform/Frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace jessamar::platform {

// Windows draws the frame itself, in the size its non-client metrics give the window's
// style, and knows it as soon as the native window exists: Qt takes it from there.
QMargins windowFrame(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return fixedMetricsFrame();
    window->winId();
    return window->windowHandle()->frameMargins();
}

} // namespace jessamar::platform
