#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>

namespace jessamar::platform {

// Whether the process can still have what GLib would otherwise end it for lacking: GLib
// ends a program (g_error) when it cannot create a thread or allocate memory, and its
// error path for memory itself allocates, so under a tight address-space or process limit
// (ulimit -v, ulimit -u) the program asks first and goes without where the answer is no.

// Held while a thread is probed for and the thread that it stands for is started, so that
// two such places do not take each other's stack. A connection to a session bus that does
// not answer holds it for as long as the bus is silent: take it with a deadline.
extern std::timed_mutex g_threadStart;
constexpr auto threadStartPatience = std::chrono::milliseconds(250);

// Starts and joins a thread of its own: once it has ended, its stack waits in the C
// library's cache for the next thread. Call with g_threadStart held.
bool aThreadCanStart();

// Whether the address space can still grow by `bytes`.
bool roomFor(std::size_t bytes);

} // namespace jessamar::platform
