// GIO before Qt: its headers name a field "signals", which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/Desktop.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace jessamar::platform {

namespace {

// Reaps a child once it ends, from the event loop, never waiting for it. A pidfd and a
// socket notifier rather than GLib's child watch: they work whichever event loop Qt runs
// (its own one under QT_NO_GLIB never dispatches GLib's sources).
void reapWhenEnded(pid_t pid)
{
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended < 0 || !QCoreApplication::instance()) {
        // Without a way to learn of its end it stays a zombie until the program ends.
        if (ended >= 0)
            ::close(ended);
        return;
    }
    auto* notifier = new QSocketNotifier(ended, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, ended] {
        ::waitpid(pid, nullptr, WNOHANG);
        // Off before the descriptor closes, or the event loop polls a closed descriptor.
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(ended);
    });
}

// Gives a child about to exec the signals of a program started afresh: each one at its
// default action, none blocked. Exec resets handled signals by itself, but ignored ones and
// the mask pass through to the application: a shell that starts a program in the
// background makes it ignore SIGINT and SIGQUIT, and a viewer that is a shell script then
// could not be interrupted. The raw call also reaches the two signals that the C library
// keeps for itself and will not reset; a zeroed kernel sigaction is SIG_DFL with no flags
// on every architecture. Runs between fork and exec: async-signal-safe calls only.
void resetSignals()
{
    const unsigned long defaultAction[8] = {};
    for (int signal = 1; signal < NSIG; ++signal)
        ::syscall(SYS_rt_sigaction, signal, defaultAction, nullptr, (NSIG - 1) / 8);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Whether a child that posix_spawn starts from this thread, resetting SIGCHLD, SIGINT,
// SIGTERM and SIGHUP as GLib has it do, finds its signals as a program started afresh: no
// other signal ignored, none blocked. (It leaves the C library's own two ignored, whatever
// it is asked; the C library of a program that uses them sets them up itself.)
bool spawnGivesDefaultSignals()
{
    sigset_t blocked;
    if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || !::sigisemptyset(&blocked))
        return false;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (signal != SIGCHLD && signal != SIGINT && signal != SIGTERM && signal != SIGHUP
            && ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            return false;
    }
    return true;
}

// Keeps the descriptors that this program's parent passed on to it (a shell's, a build
// tool's) from every application it starts, which gets the standard three alone, as from
// the desktop: they were meant for this program, and a viewer that outlives it would hold
// their pipes and locks open. The program's own descriptors are all close-on-exec already.
void keepInheritedDescriptorsToThisProgram()
{
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
}

// Starts the desktop's opener, xdg-open, on a file or an address and returns at once; false
// when it cannot be started. Some desktops answer only through their own opener. It runs
// as long as the application it starts, so it is reaped when it ends. Forked rather than
// posix_spawn'ed, so that it starts with default signals whatever the program's are (it
// takes a tenth of a second itself, the fork a millisecond or two), and only once
// (QProcess::startDetached forks twice). An exec that fails is reported back over a pipe
// that the exec closes.
bool startOpener(std::string argument)
{
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    keepInheritedDescriptorsToThisProgram();
    const pid_t pid = ::fork();
    if (pid == 0) {
        resetSignals();
        ::execvp(program, argv);
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = 0;
    while (pid > 0 && (got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {}
    ::close(report[0]);
    if (pid < 0)
        return false;
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return false;
    }
    reapWhenEnded(pid);
    return true;
}

// GIO, loaded when first needed rather than with the program, so that start-up does not
// load its five libraries (GIO, GObject, libmount, libselinux, libblkid). Null when it
// cannot be loaded.
struct Gio {
    decltype(&g_content_type_guess) contentTypeGuess;
    decltype(&g_content_type_get_mime_type) contentTypeMimeType;
    decltype(&g_filename_to_uri) filenameToUri;
    decltype(&g_free) free;
    decltype(&g_app_info_get_default_for_type) defaultForType;
    decltype(&g_type_check_instance_is_a) instanceIsA;
    decltype(&g_desktop_app_info_get_type) desktopAppInfoType;
    decltype(&g_desktop_app_info_launch_uris_as_manager) launch;
    decltype(&g_object_unref) unref;
    decltype(&g_bus_get_sync) busGetSync;
    decltype(&g_dbus_connection_is_closed) connectionIsClosed;
    decltype(&g_dbus_connection_set_exit_on_close) setExitOnClose;
};

const Gio* gio()
{
    static const Gio* const loaded = []() -> const Gio* {
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Gio g;
        const auto bind = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            return function != nullptr;
        };
        const bool bound =
            bind(g.contentTypeGuess, "g_content_type_guess")
            && bind(g.contentTypeMimeType, "g_content_type_get_mime_type") && bind(g.filenameToUri, "g_filename_to_uri")
            && bind(g.free, "g_free") && bind(g.defaultForType, "g_app_info_get_default_for_type")
            && bind(g.instanceIsA, "g_type_check_instance_is_a")
            && bind(g.desktopAppInfoType, "g_desktop_app_info_get_type")
            && bind(g.launch, "g_desktop_app_info_launch_uris_as_manager") && bind(g.unref, "g_object_unref")
            && bind(g.busGetSync, "g_bus_get_sync") && bind(g.connectionIsClosed, "g_dbus_connection_is_closed")
            && bind(g.setExitOnClose, "g_dbus_connection_set_exit_on_close");
        return bound ? &g : nullptr;
    }();
    return loaded;
}

// The default application's type of a local file, by its name alone (the shared MIME
// database's patterns, without reading the file); empty when GIO cannot tell.
std::string typeOfFile(const Gio& g, const char* path)
{
    gchar* type = g.contentTypeGuess(path, nullptr, 0, nullptr);
    gchar* mime = g.contentTypeMimeType(type);
    std::string result = mime ? mime : "";
    g.free(mime);
    g.free(type);
    return result;
}

// GLib ends the program (g_error, SIGTRAP) when it cannot create a thread, and GIO starts two
// that it keeps for good: "gmain" at its first look into the desktop's applications, to
// watch their files, and "gdbus" at its first connection to the session bus. Under a tight
// address-space limit (ulimit -v) or process limit the program runs on, but these threads
// would be its end. So before GIO may start one, a thread of our own is started and joined:
// once it has ended, its stack waits in the C library's cache for the next thread, GIO's.
// The lock keeps the two places from taking each other's stack when the first look runs
// on the pool while the first pick connects.
std::mutex g_threadStart;
std::atomic<bool> g_gmainRuns = false;
std::atomic<bool> g_gdbusRuns = false;

void* endAtOnce(void*)
{
    return nullptr;
}

bool aThreadCanStart()
{
    pthread_t thread;
    if (::pthread_create(&thread, nullptr, endAtOnce, nullptr) != 0)
        return false;
    ::pthread_join(thread, nullptr);
    return true;
}

// The application that the desktop makes the default for `type`, or null; null too when
// GIO could not start its thread.
GAppInfo* defaultApplication(const Gio& g, const char* type)
{
    std::unique_lock lock(g_threadStart, std::defer_lock);
    if (!g_gmainRuns) {
        lock.lock();
        if (!g_gmainRuns && !aThreadCanStart()) {
            qCDebug(lcOpen) << "no thread can be started for GIO's look-up";
            return nullptr;
        }
    }
    GAppInfo* application = g.defaultForType(type, FALSE);
    g_gmainRuns = true;
    return application;
}

// GIO tells the session bus of each launch over the program's shared connection, which it
// drops again once the message is sent. Holding on to it spares every later launch a new
// connection, a millisecond or two on the way to the viewer. By default GLib ends a program
// (SIGTERM) when the bus closes that connection, the rule for programs that live as long as
// the session; this one outlives the bus, so that is turned off. A connection that the bus
// has closed is let go, so that the next launch connects afresh to a bus that came back,
// and GIO does not try to start an application over a dead connection instead of running
// it. Connected here, before GIO's launch asks for the same shared connection, so that the
// rule is off before the connection can close. False when GIO would connect on a thread
// that cannot be started.
bool sessionBusReady(const Gio& g)
{
    static GDBusConnection* bus = nullptr;
    if (bus && g.connectionIsClosed(bus)) {
        g.unref(bus);
        bus = nullptr;
    }
    if (bus)
        return true;
    std::unique_lock lock(g_threadStart, std::defer_lock);
    if (!g_gdbusRuns) {
        lock.lock();
        if (!aThreadCanStart()) {
            qCDebug(lcOpen) << "no thread can be started for GIO's session bus";
            return false;
        }
    }
    // GIO's sockets ignore SIGPIPE in the whole program when the first is made, and every
    // application started would inherit that. They send with MSG_NOSIGNAL all the same, so
    // the program keeps the SIGPIPE it had.
    struct sigaction ownPipe {};
    ::sigaction(SIGPIPE, nullptr, &ownPipe);
    bus = g.busGetSync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ::sigaction(SIGPIPE, &ownPipe, nullptr);
    if (bus) {
        g.setExitOnClose(bus, FALSE);
        g_gdbusRuns = true;
    }
    return true;
}

// Once the program has painted its first window, GIO is loaded and its index of the
// desktop's applications built, on a thread of the pool, so that neither start-up nor the
// first pick waits for them. A pick meanwhile waits for the loading to end.
class FirstPaintWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            // Qt's pool keeps a task whose thread it could not start and waits for it for
            // ever when the program ends; without a thread the first pick loads GIO itself.
            const std::lock_guard lock(g_threadStart);
            if (!aThreadCanStart())
                return false;
            QThreadPool::globalInstance()->start([] {
                if (const Gio* g = gio()) {
                    if (GAppInfo* application = defaultApplication(*g, typeOfFile(*g, "document.pdf").c_str()))
                        g->unref(application);
                }
            });
        }
        return false;
    }
};

void watchForTheFirstPaint()
{
    // Owned by the application, for a program that paints nothing.
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(QCoreApplication::instance()));
}

// Starts the application that the user's and the system's desktop files and mimeapps.list
// make the default for `type`, on `uri`, without waiting for it; false when there is none
// or it cannot be started. Looked up afresh each time: GIO keeps the desktop files indexed
// and watches them, so a lookup costs little and follows a change of the user's choice.
bool startDefaultApplication(const char* type, const QByteArray& uri)
{
    const Gio* g = gio();
    GAppInfo* application = g ? defaultApplication(*g, type) : nullptr;
    if (!application)
        return false;
    bool started = false;
    if (g->instanceIsA(reinterpret_cast<GTypeInstance*>(application), g->desktopAppInfoType()) && sessionBusReady(*g)) {
        GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
        // Reaped by the program rather than double-forked away. Given descriptors to leave
        // open and no child setup, GLib starts the application with posix_spawn, a
        // millisecond or two sooner than a fork of the whole program; where that would pass
        // on signals that the program ignores or blocks, it forks and resets them. An
        // application started over D-Bus reports no process.
        keepInheritedDescriptorsToThisProgram();
        const bool spawn = spawnGivesDefaultSignals();
        const auto reap = [](GDesktopAppInfo*, GPid pid, gpointer) { reapWhenEnded(pid); };
        const auto setUp = [](gpointer) { resetSignals(); };
        const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD
                                       | (spawn ? G_SPAWN_LEAVE_DESCRIPTORS_OPEN : G_SPAWN_DEFAULT));
        started = g->launch(reinterpret_cast<GDesktopAppInfo*>(application), &uris, nullptr, flags,
                            spawn ? nullptr : GSpawnChildSetupFunc(setUp), nullptr, reap, nullptr, nullptr);
    }
    g->unref(application);
    return started;
}

// The desktop's default application for the file's type or the address's scheme, else the
// desktop's opener. Neither waits for what it starts.
class RealDesktop final : public Desktop {
public:
    bool openDocument(const std::filesystem::path& path) override
    {
        qCDebug(lcOpen).noquote() << "opening the document" << path.c_str();
        bool started = false;
        if (const Gio* g = gio()) {
            const std::string type = typeOfFile(*g, path.c_str());
            gchar* uri = g->filenameToUri(path.c_str(), nullptr, nullptr);
            started = !type.empty() && uri && startDefaultApplication(type.c_str(), uri);
            g->free(uri);
        }
        return started || startOpener(path.native());
    }
    bool openAddress(const QString& address) override
    {
        qCDebug(lcOpen).noquote() << "opening the address" << address;
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        const QByteArray encoded = url.toEncoded();
        return startDefaultApplication(("x-scheme-handler/" + url.scheme().toLatin1()).constData(), encoded)
               || startOpener(encoded.toStdString());
    }
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)

Desktop& systemDesktop()
{
    static RealDesktop real;
    return real;
}

} // namespace jessamar::platform
