#include "platform/Logging.h"

#include <windows.h>

namespace jessamar::platform {

bool openLogFile(QFile& file, const QString& name, QString& reason)
{
    file.setFileName(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return true;
    reason = file.errorString();
    return false;
}

// DebugView and debuggers show these lines, with nothing switched on but the log itself.
void writeDebuggerLine(const QString& line)
{
    ::OutputDebugStringW(reinterpret_cast<const wchar_t*>((line + QLatin1Char('\n')).utf16()));
}

} // namespace jessamar::platform
