#include "platform/linux/Gio.h"

#include "platform/Logging.h"
#include "platform/linux/Resources.h"

#include <atomic>
#include <dlfcn.h>
#include <type_traits>

namespace jessamar::platform {

namespace {

// The address space that loading GIO and its first look into the desktop's applications
// may take, measured: about 5 MiB for the libraries, then the "gmain" thread, whose stack
// is the probe's (kept for it) and whose malloc arena the C library reserves 64 MiB for
// where it can. With less room, a malloc inside GLib can fail, and GLib ends the program
// for it (at a tight ulimit -v it recursed in its own error path until the stack ran out).
constexpr std::size_t loadingRoom = std::size_t(64) << 20;

// Set once GIO's "gmain" thread runs, which watches the desktop's files for good.
std::atomic<bool> g_gmainRuns = false;

} // namespace

const Gio* gio()
{
    static const Gio* loaded = nullptr;
    static Gio g;
    // A failed try is made again at the next call: the room may be there by then.
    static std::atomic<bool> done = false;
    if (done)
        return loaded;
    static std::mutex loading;
    const std::lock_guard lock(loading);
    if (done)
        return loaded;
    if (!roomFor(loadingRoom)) {
        qCDebug(lcOpen) << "no room to load GIO";
        return nullptr;
    }
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    const auto bind = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        return function != nullptr;
    };
    const bool bound =
        library && bind(g.contentTypeGuess, "g_content_type_guess")
        && bind(g.contentTypeMimeType, "g_content_type_get_mime_type") && bind(g.filenameToUri, "g_filename_to_uri")
        && bind(g.free, "g_free") && bind(g.defaultForType, "g_app_info_get_default_for_type")
        && bind(g.instanceIsA, "g_type_check_instance_is_a")
        && bind(g.desktopAppInfoType, "g_desktop_app_info_get_type")
        && bind(g.launch, "g_desktop_app_info_launch_uris_as_manager") && bind(g.unref, "g_object_unref")
        && bind(g.busGetSync, "g_bus_get_sync") && bind(g.connectionIsClosed, "g_dbus_connection_is_closed")
        && bind(g.setExitOnClose, "g_dbus_connection_set_exit_on_close");
    loaded = bound ? &g : nullptr;
    done = true;
    return loaded;
}

std::string typeOfFile(const Gio& g, const char* path)
{
    gchar* type = g.contentTypeGuess(path, nullptr, 0, nullptr);
    gchar* mime = g.contentTypeMimeType(type);
    std::string result = mime ? mime : "";
    g.free(mime);
    g.free(type);
    return result;
}

GAppInfo* defaultApplication(const Gio& g, const char* type)
{
    // GIO starts "gmain" at its first look, and ends the program if it cannot.
    std::unique_lock lock(g_threadStart, std::defer_lock);
    if (!g_gmainRuns) {
        if (!lock.try_lock_for(threadStartPatience) || (!g_gmainRuns && !aThreadCanStart())) {
            qCDebug(lcOpen) << "no thread can be started for GIO's look-up";
            return nullptr;
        }
    }
    GAppInfo* application = g.defaultForType(type, FALSE);
    g_gmainRuns = true;
    return application;
}

} // namespace jessamar::platform
