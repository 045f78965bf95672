// Preloaded into the program and into the baseline alike (LD_PRELOAD), so that both are
// measured the same way and neither carries any benchmark code of its own.
//
// Appends to $JESSAMAR_BENCH_REPORT, in nanoseconds on CLOCK_MONOTONIC:
//   app NS     from JESSAMAR_BENCH_T0 (set by the launcher just before exec) to the
//              application object's construction
//   paint NS   ... to the first Paint event of a top-level window
//   frame NS   ... to the end of the event that delivered that paint (the whole first frame)
//   key NS     time to deliver one key press to a list, handlers included
//   keyat NS   the clock when that key press arrived
//   handover NS the clock when, inside that key press, the root folder was first opened
//              (where the program's hand-over begins its walk to the hand-over folder)
//   renamed NS ... and when a file was first renamed into place (the hand-over file;
//              renameat)
//   spawned NS ... and when a process was first started (GIO's start of the PDF
//              application, through gio-launch-desktop; posix_spawn, posix_spawnp or fork)
// F12 quits the program, since neither has a way of its own to end cleanly from outside;
// with JESSAMAR_BENCH_QUIT_AFTER_FRAME set it quits after the first frame (for profilers),
// and with JESSAMAR_BENCH_EXIT_AT_MAP it ends at once when the X server tells it that its
// first window is mapped (so that callgrind counts the instructions up to that moment).
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

long long now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long long g_t0 = 0;

// The pick's stamps, taken by the calls below while a key press is being delivered.
bool g_inKey = false;
long long g_handover = 0;
long long g_renamed = 0;
long long g_spawned = 0;

void stamp(long long& at)
{
    if (g_inKey && !at)
        at = now();
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void report(const char* key, long long value)
{
    const char* path = std::getenv("JESSAMAR_BENCH_REPORT");
    if (!path)
        return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", key, value);
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, line, std::size_t(n));
        ::close(fd);
    }
}

class Probe final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_painted && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
                m_painted = true;
                report("paint", now() - g_t0);
                // Runs once the event that is painting the first frame has been handled.
                QTimer::singleShot(0, [] {
                    report("frame", now() - g_t0);
                    if (std::getenv("JESSAMAR_BENCH_QUIT_AFTER_FRAME"))
                        QCoreApplication::quit();
                });
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F12) {
                QCoreApplication::quit();
                return true;
            }
            if (!g_inKey && qobject_cast<QComboBox*>(receiver)) {
                // Deliver it here, to time the list's own handling and every handler it runs.
                g_handover = g_renamed = g_spawned = 0;
                g_inKey = true;
                const long long start = now();
                QCoreApplication::sendEvent(receiver, event);
                const long long end = now();
                g_inKey = false;
                report("keyat", start);
                report("key", end - start);
                if (g_handover)
                    report("handover", g_handover);
                if (g_renamed)
                    report("renamed", g_renamed);
                if (g_spawned)
                    report("spawned", g_spawned);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    bool m_painted = false;
};

// Ends the program at the first MapNotify it receives: its first window's.
class ExitAtMap final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // An xcb_generic_event_t begins with its response type; MapNotify is 19.
        constexpr unsigned char mapNotify = 19;
        if (type == "xcb_generic_event_t" && (*static_cast<const unsigned char*>(message) & 0x7f) == mapNotify)
            ::_exit(0);
        return false;
    }
};

void installProbe()
{
    if (const char* t0 = std::getenv("JESSAMAR_BENCH_T0"))
        g_t0 = std::atoll(t0);
    report("app", now() - g_t0);
    // What the program starts (the desktop's opener and the viewer) must run without the probe.
    ::unsetenv("LD_PRELOAD");
    qApp->installEventFilter(new Probe);
    if (std::getenv("JESSAMAR_BENCH_EXIT_AT_MAP"))
        qApp->installNativeEventFilter(new ExitAtMap);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if (std::strcmp(path, "/") == 0)
        stamp(g_handover);
    return real(path, flags, mode);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromDir, from, toDir, to);
    stamp(g_renamed);
    return result;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    static const auto real = next<decltype(&posix_spawn)>("posix_spawn");
    stamp(g_spawned);
    return real(pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    static const auto real = next<decltype(&posix_spawnp)>("posix_spawnp");
    stamp(g_spawned);
    return real(pid, file, actions, attributes, argv, envp);
}

pid_t fork()
{
    static const auto real = next<pid_t (*)()>("fork");
    stamp(g_spawned);
    return real();
}

} // extern "C"
