#include "platform/Logging.h"

#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace jessamar::platform {

bool openLogFile(QFile& file, const QString& name, QString& reason)
{
    // With FILE_APPEND_DATA and no FILE_WRITE_DATA, Windows puts each write at the end of the
    // file as one piece, whatever another program wrote there meanwhile: two copies writing one
    // log keep every line (a plain append opens at the end once and then overwrites what the
    // other copy added). Shared in every way, as a log is read and moved while it grows.
    const std::wstring path = QDir::toNativeSeparators(name).toStdWString();
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = qt_error_string(int(::GetLastError()));
        return false;
    }
    // A file, or a device the user named (NUL, CON); a pipe could stop reading and hold
    // every line.
    const DWORD type = ::GetFileType(handle);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR) {
        ::CloseHandle(handle);
        reason = QStringLiteral("not a file, a terminal or a device");
        return false;
    }
    // Binary to the C runtime: QIODevice::Text already writes the line ends as CR LF. Append
    // to it as well: it then moves to the end before each write, which keeps the lines where
    // FILE_APPEND_DATA is not honoured (Wine 8 writes where the handle stands).
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_APPEND | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        reason = QStringLiteral("no descriptor for the file");
        return false;
    }
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        reason = file.errorString();
        return false;
    }
    return true;
}

// DebugView and debuggers show these lines, with nothing switched on but the log itself.
void writeDebuggerLine(const QString& line)
{
    ::OutputDebugStringW(reinterpret_cast<const wchar_t*>((line + QLatin1Char('\n')).utf16()));
}

} // namespace jessamar::platform
