#include "platform/linux/GioBus.h"

#include "platform/Logging.h"
#include "platform/linux/Resources.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <pthread.h>

namespace jessamar::platform {

namespace {

// GIO tells the session bus of each launch over the program's shared connection, which it
// drops again once the message is sent. Holding on to it spares every later launch a new
// connection, a millisecond or two on the way to the viewer. By default GLib ends a program
// (SIGTERM) when the bus closes that connection, the rule for programs that live as long as
// the session; this one outlives the bus, so that is turned off. A connection that the bus
// has closed is let go, so that the next launch connects afresh to a bus that came back,
// and GIO does not try to start an application over a dead connection instead of running
// it.
//
// The connection is made on a thread of its own: GLib's connect waits for the bus's
// answer, without a deadline, and while it waits every other caller of the shared
// connection, GIO's launch among them, waits with it. A pick waits for it a moment, which
// a live bus needs; one on a bus that is silent goes on without it.
struct Connection {
    std::mutex lock;
    std::condition_variable done;
    GDBusConnection* bus = nullptr;
    bool connecting = false;
    bool refused = false;
    std::chrono::steady_clock::time_point started;
};

// GIO's "gdbus" thread, once started, serves every connection.
std::atomic<bool> g_gdbusRuns = false;

Connection g_connection;

// How long a pick waits for a connection under way, counted from its start.
constexpr auto patience = threadStartPatience;

void* connectToTheBus(void* argument)
{
    const Gio& g = *static_cast<const Gio*>(argument);
    GDBusConnection* bus = nullptr;
    // GIO starts "gdbus" once the bus has answered its first connection, and ends the
    // program if it cannot: the probe's stack is kept for it until then.
    std::unique_lock threadStart(g_threadStart, std::defer_lock);
    if (!g_gdbusRuns)
        threadStart.lock();
    const bool canConnect = g_gdbusRuns || aThreadCanStart();
    if (canConnect) {
        // GIO's sockets ignore SIGPIPE in the whole program when the first is made, and every
        // application started would inherit that. They send with MSG_NOSIGNAL all the same,
        // so the program keeps the SIGPIPE it had.
        struct sigaction ownPipe {};
        ::sigaction(SIGPIPE, nullptr, &ownPipe);
        bus = g.busGetSync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ::sigaction(SIGPIPE, &ownPipe, nullptr);
        if (bus) {
            g.setExitOnClose(bus, FALSE);
            g_gdbusRuns = true;
        }
    }
    if (threadStart.owns_lock())
        threadStart.unlock();
    const std::lock_guard lock(g_connection.lock);
    g_connection.bus = bus;
    g_connection.connecting = false;
    g_connection.refused = canConnect && !bus;
    g_connection.done.notify_all();
    return nullptr;
}

bool startConnecting(const Gio& g)
{
    pthread_attr_t detached;
    ::pthread_attr_init(&detached);
    ::pthread_attr_setdetachstate(&detached, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = ::pthread_create(&thread, &detached, connectToTheBus, const_cast<Gio*>(&g)) == 0;
    ::pthread_attr_destroy(&detached);
    return started;
}

} // namespace

bool sessionBusReady(const Gio& g)
{
    std::unique_lock lock(g_connection.lock);
    if (g_connection.bus && g.connectionIsClosed(g_connection.bus)) {
        g.unref(g_connection.bus);
        g_connection.bus = nullptr;
    }
    if (g_connection.bus)
        return true;
    if (!g_connection.connecting) {
        if (!startConnecting(g)) {
            qCDebug(lcOpen) << "no thread can be started to connect to the session bus";
            return false;
        }
        g_connection.connecting = true;
        g_connection.refused = false;
        g_connection.started = std::chrono::steady_clock::now();
    }
    g_connection.done.wait_until(lock, g_connection.started + patience, [] { return !g_connection.connecting; });
    if (g_connection.connecting)
        qCDebug(lcOpen) << "the session bus has not answered yet";
    return g_connection.bus || g_connection.refused;
}

bool sessionBusSilent()
{
    const std::lock_guard lock(g_connection.lock);
    return g_connection.connecting && std::chrono::steady_clock::now() >= g_connection.started + patience;
}

} // namespace jessamar::platform
