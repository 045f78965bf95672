#pragma once

#include <string>
#include <sys/types.h>

namespace jessamar::platform {

// The applications that the desktop's open call starts, as children of this program that
// it never waits for.

// Reaps the child `pid` once it ends, from the event loop.
void reapWhenEnded(pid_t pid);

// Gives a child about to exec the signals of a program started afresh. Async-signal-safe:
// runs between fork and exec.
void resetSignals();

// Whether a child that posix_spawn starts from this thread finds its signals as a program
// started afresh, so that it needs no resetSignals.
bool spawnGivesDefaultSignals();

// Keeps the descriptors that this program inherited from every child it starts.
void keepInheritedDescriptorsToThisProgram();

// Starts the desktop's opener, xdg-open, on a file or an address and returns at once; false
// when it cannot be started. `withoutBus`: the opener, and what it starts, are told of no
// session bus, for one that does not answer would hold them as long as it stays silent.
bool startOpener(std::string argument, bool withoutBus);

} // namespace jessamar::platform
