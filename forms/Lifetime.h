#pragma once

#include <QWidgetList>

#include <utility>

namespace jessamar::forms {

// Ends the program at once: every window closes and no further handler runs.
void endProgram(int status = 0);
bool programEnded();
// For tests only: lets handlers run again after a test has ended the program.
void restartProgramForTesting();

// Wraps an event handler so that it does nothing once the program has ended; every
// handler of the program is connected through it.
template <class Handler>
auto handler(Handler body)
{
    return [body = std::move(body)]() {
        if (!programEnded())
            body();
    };
}

// The program's windows that are still open, for the ending and for tests.
QWidgetList openWindows();

// Destroys every window, shown or hidden, and whatever waits to be deleted: the end of the
// program's windows once the event loop has returned, and a clean slate between tests.
void destroyAllWindows();

} // namespace jessamar::forms
