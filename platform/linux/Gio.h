#pragma once

// GIO before Qt: its headers name a field "signals", which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <string>

namespace jessamar::platform {

// GIO, loaded when first needed rather than with the program, so that start-up does not
// load its five libraries (GIO, GObject, libmount, libselinux, libblkid), and its look-up
// of the desktop's default applications.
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

// Null when GIO cannot be loaded, or there is no room left to load it.
const Gio* gio();

// The default application's type of a local file, by its name alone (the shared MIME
// database's patterns, without reading the file); empty when GIO cannot tell.
std::string typeOfFile(const Gio& g, const char* path);

// The application that the desktop makes the default for `type`, or null; null too when
// GIO could not start its thread.
GAppInfo* defaultApplication(const Gio& g, const char* type);

} // namespace jessamar::platform
