#include "platform/Logging.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jessamar::platform {

bool openLogFile(QFile& file, const QString& name, QString& reason)
{
    // Without O_NONBLOCK the open of a FIFO waits for a reader, for ever if there is none;
    // with it, that open fails at once (ENXIO), as does one of a socket. O_APPEND puts each
    // line at the end as one write, so that two programs writing one log keep every line.
    const int fd = ::open(QFile::encodeName(name).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = errno == ENXIO ? QStringLiteral("not a file, a terminal or a device")
                                : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    // A terminal or a device such as /dev/null the user named is theirs to choose; a FIFO
    // that has a reader now could stop reading and block every line.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        reason = QStringLiteral("not a file, a terminal or a device");
        return false;
    }
    // A terminal that cannot take a line at once would lose it: lines wait for it instead.
    ::fcntl(fd, F_SETFL, O_APPEND);
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = file.errorString();
        return false;
    }
    return true;
}

// Linux has no debugger output of its own: standard error is it.
void writeDebuggerLine(const QString&) {}

} // namespace jessamar::platform
