// GIO before Qt: its headers name a field "signals", which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Starts the desktop's opener, xdg-open, on a file or an address and returns at once; false
// when it cannot be started. Some desktops answer only through their own opener. It runs
// as long as the application it starts, so it is reaped when it ends. posix_spawn rather
// than QProcess::startDetached, which forks the whole program twice.
bool startOpener(std::string argument)
{
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    reapWhenEnded(pid);
    return true;
}

// Starts the application that the user's and the system's desktop files and mimeapps.list
// make the default for `type`, on `uri`, without waiting for it; false when there is none
// or it cannot be started. Looked up afresh each time: GIO keeps the desktop files indexed
// and watches them, so a lookup costs little and follows a change of the user's choice.
bool startDefaultApplication(const char* type, const QByteArray& uri)
{
    GAppInfo* application = g_app_info_get_default_for_type(type, FALSE);
    if (!application)
        return false;
    bool started = false;
    if (G_IS_DESKTOP_APP_INFO(application)) {
        GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
        // Reaped by the program rather than double-forked away, and inheriting the
        // descriptors as xdg-open does (the program's own are all close-on-exec): GLib then
        // starts it with posix_spawn instead of forking the whole program, a millisecond
        // sooner. An application started over D-Bus reports no process.
        const auto reap = [](GDesktopAppInfo*, GPid pid, gpointer) { reapWhenEnded(pid); };
        const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN);
        started = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(application), &uris, nullptr, flags, nullptr, nullptr, reap, nullptr, nullptr);
    }
    g_object_unref(application);
    // GIO tells the session bus of each launch, over a connection that it drops again once
    // the message is sent. Holding on to it spares every later launch a new connection to
    // the bus, a millisecond or two on the way to the viewer.
    static GDBusConnection* bus = nullptr;
    if (started && !bus)
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return started;
}

// The desktop's default application for the file's type or the address's scheme, else the
// desktop's opener. Neither waits for what it starts.
class RealDesktop final : public Desktop {
public:
    bool openDocument(const std::filesystem::path& path) override
    {
        // By name alone: the shared MIME database's patterns, without reading the file.
        gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
        gchar* mime = g_content_type_get_mime_type(type);
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        const bool started = mime && uri && startDefaultApplication(mime, uri);
        g_free(uri);
        g_free(mime);
        g_free(type);
        return started || startOpener(path.native());
    }
    bool openAddress(const QString& address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        const QByteArray encoded = url.toEncoded();
        return startDefaultApplication(("x-scheme-handler/" + url.scheme().toLatin1()).constData(), encoded)
            || startOpener(encoded.toStdString());
    }
};

} // namespace

Desktop& systemDesktop()
{
    static RealDesktop real;
    return real;
}

} // namespace jessamar::platform
