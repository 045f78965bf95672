#include "platform/linux/Children.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace jessamar::platform {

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
bool startOpener(std::string argument, bool withoutBus)
{
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    // Made before the fork: the child may call only async-signal-safe functions.
    static char noBus[] = "DBUS_SESSION_BUS_ADDRESS=disabled:";
    constexpr std::string_view busVariable = "DBUS_SESSION_BUS_ADDRESS=";
    std::vector<char*> environment;
    if (withoutBus) {
        for (char** variable = environ; *variable; ++variable) {
            if (std::string_view(*variable).substr(0, busVariable.size()) != busVariable)
                environment.push_back(*variable);
        }
        environment.push_back(noBus);
        environment.push_back(nullptr);
    }
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    keepInheritedDescriptorsToThisProgram();
    const pid_t pid = ::fork();
    if (pid == 0) {
        resetSignals();
        ::execvpe(program, argv, withoutBus ? environment.data() : environ);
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

} // namespace jessamar::platform
