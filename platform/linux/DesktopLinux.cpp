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

#include <dlfcn.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <type_traits>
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
        const bool bound = bind(g.contentTypeGuess, "g_content_type_guess")
                           && bind(g.contentTypeMimeType, "g_content_type_get_mime_type")
                           && bind(g.filenameToUri, "g_filename_to_uri") && bind(g.free, "g_free")
                           && bind(g.defaultForType, "g_app_info_get_default_for_type")
                           && bind(g.instanceIsA, "g_type_check_instance_is_a")
                           && bind(g.desktopAppInfoType, "g_desktop_app_info_get_type")
                           && bind(g.launch, "g_desktop_app_info_launch_uris_as_manager")
                           && bind(g.unref, "g_object_unref") && bind(g.busGetSync, "g_bus_get_sync");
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
            QThreadPool::globalInstance()->start([] {
                if (const Gio* g = gio()) {
                    if (GAppInfo* application = g->defaultForType(typeOfFile(*g, "document.pdf").c_str(), FALSE))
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
    GAppInfo* application = g ? g->defaultForType(type, FALSE) : nullptr;
    if (!application)
        return false;
    bool started = false;
    if (g->instanceIsA(reinterpret_cast<GTypeInstance*>(application), g->desktopAppInfoType())) {
        GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
        // Reaped by the program rather than double-forked away, and inheriting the
        // descriptors as xdg-open does (the program's own are all close-on-exec): GLib then
        // starts it with posix_spawn instead of forking the whole program, a millisecond
        // sooner. An application started over D-Bus reports no process.
        const auto reap = [](GDesktopAppInfo*, GPid pid, gpointer) { reapWhenEnded(pid); };
        const auto flags =
            GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN);
        started = g->launch(reinterpret_cast<GDesktopAppInfo*>(application), &uris, nullptr, flags, nullptr, nullptr,
                            reap, nullptr, nullptr);
    }
    g->unref(application);
    // GIO tells the session bus of each launch, over a connection that it drops again once
    // the message is sent. Holding on to it spares every later launch a new connection to
    // the bus, a millisecond or two on the way to the viewer.
    static GDBusConnection* bus = nullptr;
    if (started && !bus)
        bus = g->busGetSync(G_BUS_TYPE_SESSION, nullptr, nullptr);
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
