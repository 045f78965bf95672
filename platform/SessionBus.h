#pragma once

namespace jessamar::platform {

// Qt's own users of the session bus (the screen readers' bridge, a desktop's theme) connect
// to it on the UI thread and wait for its answer without a deadline, so a bus that accepts
// and never answers would keep the window from ever appearing. The program asks the bus
// first, for a moment; where it stays silent, Qt's first connection is made to fail at
// once, and Qt stays off the bus for the rest of the run (a screen reader then finds no
// program there). The open call needs neither: it goes on without the bus.

// Called before the application object is made.
void holdQtOffASilentSessionBus();

// Called once the application object has been made, before any window: Qt has made its
// connection by then, and the applications that the program starts get the session's bus.
void releaseTheSessionBus();

} // namespace jessamar::platform
