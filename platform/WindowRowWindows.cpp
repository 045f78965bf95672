#include "platform/WindowRow.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include <cmath>

namespace jessamar::platform {

// Windows draws the frame itself, in the size its non-client metrics give the window's
// style. That whole frame, the part that Windows 10 leaves invisible included, is what
// Windows counts in a window's outer size (GetWindowRect), and so what the tables' outer
// sizes mean; Qt's own frame margins leave the invisible part out. The offscreen platform
// (the tests) draws none.
QMargins frameExtents(const QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return fixedFrameExtents();
    const auto hwnd = reinterpret_cast<HWND>(const_cast<QWidget*>(window)->window()->winId());
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    // Windows measures in device pixels, the layout in device-independent ones.
    const double ratio = window->devicePixelRatioF();
    const auto twips = [ratio](LONG pixels) { return pixelsToTwips(static_cast<int>(std::lround(pixels / ratio))); };
    return {twips(-frame.left), twips(-frame.top), twips(frame.right), twips(frame.bottom)};
}

// Windows draws a dialog frame for Qt's dialog type; it stands with no other window of the
// program's but the hidden taskbar owner (TaskbarWindows.cpp).
Qt::WindowType dialogWindowType()
{
    return Qt::Dialog;
}

} // namespace jessamar::platform
