#include "platform/linux/Children.h"
#include "platform/linux/Gio.h"
#include "platform/linux/GioBus.h"
#include "platform/linux/WarmUp.h"

#include "platform/Desktop.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QUrl>

namespace jessamar::platform {

namespace {

// Starts the application that the user's and the system's desktop files and mimeapps.list
// make the default for `type`, on `uri`, without waiting for it; false when there is none
// or it cannot be started now. Looked up afresh each time: GIO keeps the desktop files
// indexed and watches them, so a lookup costs little and follows a change of the user's
// choice.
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
        return started || startOpener(path.native(), sessionBusSilent());
    }
    bool openAddress(const QString& address) override
    {
        qCDebug(lcOpen).noquote() << "opening the address" << address;
        const auto url = webAddress(address);
        if (!url)
            return false;
        const QByteArray encoded = url->toEncoded();
        return startDefaultApplication(("x-scheme-handler/" + url->scheme().toLatin1()).constData(), encoded)
               || startOpener(encoded.toStdString(), sessionBusSilent());
    }
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(warmUpAfterTheFirstPaint)

Desktop& systemDesktop()
{
    static RealDesktop real;
    return real;
}

} // namespace jessamar::platform
