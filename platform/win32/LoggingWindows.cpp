#include "platform/Logging.h"

#include <windows.h>

namespace jessamar::platform {

// DebugView and debuggers show these lines, with nothing switched on but the log itself.
void writeDebuggerLine(const QString& line)
{
    ::OutputDebugStringW(reinterpret_cast<const wchar_t*>((line + QLatin1Char('\n')).utf16()));
}

} // namespace jessamar::platform
