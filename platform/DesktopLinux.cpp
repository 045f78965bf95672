#include "platform/Desktop.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QUrl>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace jessamar::platform {

namespace {

// Starts the desktop's opener, xdg-open, on a document and returns at once; false when it
// cannot be started. posix_spawn rather than Qt's desktop services, which fork the whole
// program twice (QProcess::startDetached): that took over 5 ms of a pick's handler and
// delayed the viewer by as much again. The opener runs as long as the viewer it starts,
// so it is reaped when it ends, from the event loop, never waited for.
bool startOpener(const std::filesystem::path& path)
{
    std::string argument = path.native();
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (exited < 0 || !QCoreApplication::instance()) {
        // Without a way to learn of its end it stays a zombie until the program ends.
        if (exited >= 0)
            ::close(exited);
        return true;
    }
    auto* notifier = new QSocketNotifier(exited, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, exited] {
        ::waitpid(pid, nullptr, WNOHANG);
        // Off before the descriptor closes, or the event loop polls a closed descriptor.
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(exited);
    });
    return true;
}

// Documents go to xdg-open directly; addresses through Qt's desktop services, which start
// the same opener. Neither call waits for the viewer or the browser.
class RealDesktop final : public Desktop {
public:
    bool openDocument(const std::filesystem::path& path) override
    {
        qCDebug(lcOpen).noquote() << "opening the document" << path.c_str() << "with xdg-open";
        return startOpener(path);
    }
    bool openAddress(const QString& address) override
    {
        qCDebug(lcOpen).noquote() << "opening the address" << address;
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        return QDesktopServices::openUrl(url);
    }
};

} // namespace

Desktop& systemDesktop()
{
    static RealDesktop real;
    return real;
}

} // namespace jessamar::platform
