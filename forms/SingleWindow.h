#pragma once

#include "forms/Accessibility.h"

#include <QPointer>
#include <QWidget>

namespace jessamar::forms {

// A window of which there is at most one: built on first show, shown modeless and without an
// owner, so that it stands beside the window it was opened from rather than above it, and
// brought to the front when already shown. Closing it destroys it, and the next show builds
// it afresh.
template <class Window>
class SingleWindow {
public:
    Window& show()
    {
        // A hidden window has been closed and is on its way out.
        if (!m_window || m_window->isHidden()) {
            m_window = new Window;
            m_window->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Brought to the front means out of the taskbar too, as it was (maximised stays so).
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        tellFocusOnlyIn(m_window);
        return *m_window;
    }

    // The window while it is shown, else nullptr.
    Window* window() const { return m_window && !m_window->isHidden() ? m_window.data() : nullptr; }

private:
    QPointer<Window> m_window;
};

} // namespace jessamar::forms
