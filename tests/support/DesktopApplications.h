#pragma once

#include <QString>

// GIO's headers name a field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace support {

// The desktop file of the application that GIO, in this process, makes the default for a
// MIME type or URI scheme ("x-scheme-handler/https"); empty when there is none. GIO learns
// of changed desktop files and mimeapps.list from file monitors, a moment after the change:
// a test polls this until it shows what the program's next open call will find.
inline QString defaultApplication(const char* type)
{
    GAppInfo* application = g_app_info_get_default_for_type(type, FALSE);
    if (!application)
        return {};
    const QString id = QString::fromUtf8(g_app_info_get_id(application));
    g_object_unref(application);
    return id;
}

} // namespace support
