#include "platform/SessionBus.h"

#include <QAccessible>
#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace jessamar::platform {

namespace {

// A live bus answers the first line of a connection within a millisecond; a busy machine
// may take longer.
constexpr int patienceMs = 500;

// The session bus's address as the environment gave it, while Qt is held off it.
QByteArray g_heldAddress;

// The socket of the first address in `address` ("unix:path=..." or "unix:abstract=...",
// with %-escapes), or nothing for an address of another kind.
bool socketAddress(const QByteArray& address, sockaddr_un& socket, socklen_t& length)
{
    const QByteArray first = address.split(';').first();
    if (!first.startsWith("unix:"))
        return false;
    for (const QByteArray& pair : first.mid(5).split(',')) {
        const bool abstract = pair.startsWith("abstract=");
        if (!abstract && !pair.startsWith("path="))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
        if (path.isEmpty() || std::size_t(path.size()) + 1 >= sizeof socket.sun_path)
            return false;
        socket = {};
        socket.sun_family = AF_UNIX;
        std::memcpy(socket.sun_path + (abstract ? 1 : 0), path.constData(), std::size_t(path.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + std::size_t(path.size()));
        return true;
    }
    return false;
}

// False only when the bus at `address` takes the connection and does not answer the first
// line of its authentication in time; a bus that cannot be reached fails Qt at once.
bool answers(const QByteArray& address)
{
    sockaddr_un bus{};
    socklen_t length = 0;
    if (!socketAddress(address, bus, length))
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    bool answered = true;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&bus), length) == 0) {
        // A NUL byte, then the authentication's first line, with the user's id in hex.
        const QByteArray uid = QByteArray::number(::getuid());
        const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + uid.toHex() + "\r\n";
        pollfd reply{fd, POLLIN, 0};
        answered = ::send(fd, hello.constData(), std::size_t(hello.size()), MSG_NOSIGNAL) != hello.size()
                   || ::poll(&reply, 1, patienceMs) != 0;
    } else {
        // A full backlog: the bus takes no new connection, as when it is stopped.
        answered = errno != EAGAIN;
    }
    ::close(fd);
    return answered;
}

} // namespace

void holdQtOffASilentSessionBus()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || answers(address))
        return;
    g_heldAddress = address;
    // An address of no known kind: the D-Bus library refuses it at once, and keeps what it
    // read for the rest of the run.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "none:");
}

void releaseTheSessionBus()
{
    if (g_heldAddress.isEmpty())
        return;
    // The screen readers' bridge connects when first asked whether it is on.
    QAccessible::isActive();
    qputenv("DBUS_SESSION_BUS_ADDRESS", g_heldAddress);
    g_heldAddress.clear();
}

} // namespace jessamar::platform
