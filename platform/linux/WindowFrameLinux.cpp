#include "platform/WindowFrame.h"

namespace jessamar::platform {

// The window manager (or the compositor) draws the frame in a size of its own, known only
// once the window is mapped and not at all without one.
std::optional<QMargins> systemFrameMargins(const QWidget*)
{
    return std::nullopt;
}

// Qt marks every X11 dialog as transient, for the program's hidden client leader when it has
// no parent, and window managers that take that as "transient for the whole program" (KWin)
// keep it above every other window of it. The About window stands on its own beside the main
// window, so it is an ordinary top-level window here; its fixed size and its close box alone
// make it a dialog frame.
Qt::WindowType dialogWindowType()
{
    return Qt::Window;
}

} // namespace jessamar::platform
