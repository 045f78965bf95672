#pragma once

#include <QtGlobal>

namespace support {

// The offscreen platform says so whenever a window asks it for what it lacks; tests that
// open windows by the hundred leave those lines out and pass every other message on.
inline void quietOffscreenPlatform()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
}

} // namespace support
