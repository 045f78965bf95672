#include "platform/WindowFrame.h"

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
std::optional<QMargins> systemFrameMargins(const QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return std::nullopt;
    const auto hwnd = reinterpret_cast<HWND>(const_cast<QWidget*>(window)->window()->winId());
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    // Windows measures in device pixels, the layout in device-independent ones.
    const double ratio = window->devicePixelRatioF();
    const auto pixels = [ratio](LONG devicePixels) { return static_cast<int>(std::lround(devicePixels / ratio)); };
    return QMargins(pixels(-frame.left), pixels(-frame.top), pixels(frame.right), pixels(frame.bottom));
}

// Windows draws a dialog frame for Qt's dialog type; it stands with no other window of the
// program's but the hidden taskbar owner (TaskbarWindows.cpp).
Qt::WindowType dialogWindowType()
{
    return Qt::Dialog;
}

} // namespace jessamar::platform
