#include "platform/Handover.h"
#include "platform/PartNames.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace jessamar::platform {

namespace {

[[noreturn]] void fail(const char* what, int error)
{
    throw HandoverError(std::string(what) + ": " + std::strerror(error));
}

// Owns a descriptor and closes it on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(Descriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

struct stat statOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail("cannot inspect the handover folder", errno);
    return st;
}

// A folder where the handover folder may live. The user's cache comes first: it survives
// the session, so viewers' lists of recent documents keep working. The runtime folder is
// the fallback, taken only when it is 0700, as the XDG rules make it.
struct Base {
    QByteArray path;
    bool createWhenMissing;
    bool mustBeExactlyPrivate;
};

std::vector<Base> bases()
{
    // Relative values are not base folders at all and are ignored, as the XDG rules ask.
    const auto absolute = [](const QByteArray& path) { return path.startsWith('/') ? path : QByteArray(); };
    QByteArray cache = absolute(qgetenv("XDG_CACHE_HOME"));
    if (cache.isEmpty()) {
        const QByteArray home = absolute(qgetenv("HOME"));
        if (!home.isEmpty())
            cache = home + "/.cache";
    }
    std::vector<Base> found;
    if (!cache.isEmpty())
        found.push_back({cache, true, false});
    const QByteArray runtime = absolute(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty())
        found.push_back({runtime, false, true});
    return found;
}

// Refused when anyone but the user or root could rename or replace what is in `dir`: it
// must be theirs, and writable by others only when sticky, where others cannot move what
// is not theirs.
void requireUnchangeable(int dir)
{
    const struct stat st = statOf(dir);
    const bool ours = st.st_uid == ::geteuid() || st.st_uid == 0;
    if (!ours || ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)))
        throw HandoverError("another user can change a folder on the way to the handover folder");
}

// Opens the folder at `canonical`, an absolute path without links, one component at a
// time and without following any link, so that what is opened is what the path names,
// and no one but the user or root can change any folder on the way.
Descriptor openUnchangeablePath(const QByteArray& canonical)
{
    Descriptor dir(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd() < 0)
        fail("cannot open the root folder", errno);
    for (const QByteArray& component : canonical.split('/')) {
        if (component.isEmpty())
            continue;
        requireUnchangeable(dir.fd());
        Descriptor next(::openat(dir.fd(), component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd() < 0)
            fail("cannot open a folder on the way to the handover folder", errno);
        dir = std::move(next);
    }
    return dir;
}

QByteArray realPath(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        fail("cannot find the base of the handover folder", errno);
    QByteArray resolved(real);
    std::free(real);
    return resolved;
}

// Opens `base` (a link to a folder is fine) and returns it with its path without links.
// A missing base is made, 0700, once the folder it goes into has passed.
Descriptor openBase(const Base& base, QByteArray& canonical)
{
    Descriptor dir;
    if (::access(base.path.constData(), F_OK) == 0 || !base.createWhenMissing || errno != ENOENT) {
        canonical = realPath(base.path);
        dir = openUnchangeablePath(canonical);
    } else {
        QByteArray parentPath = base.path;
        while (parentPath.endsWith('/'))
            parentPath.chop(1);
        const QByteArray name = parentPath.mid(parentPath.lastIndexOf('/') + 1);
        parentPath.truncate(parentPath.lastIndexOf('/') + 1);
        canonical = realPath(parentPath);
        const Descriptor parent = openUnchangeablePath(canonical);
        requireUnchangeable(parent.fd());
        if (::mkdirat(parent.fd(), name.constData(), 0700) != 0 && errno != EEXIST)
            fail("cannot create the base of the handover folder", errno);
        dir = Descriptor(::openat(parent.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.fd() < 0)
            fail("cannot open the base of the handover folder", errno);
        canonical += (canonical.endsWith('/') ? "" : "/") + name;
    }
    const struct stat st = statOf(dir.fd());
    const bool privateEnough =
        base.mustBeExactlyPrivate ? (st.st_mode & 0777) == 0700 : (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (st.st_uid != ::geteuid() || !privateEnough)
        throw HandoverError("the base of the handover folder is not the user's own private folder");
    return dir;
}

// The handover folder in `base`: created when missing, refused when it is a link, not a
// folder, or someone else's; always left 0700.
Descriptor openFolder(int base, const QByteArray& name)
{
    if (::mkdirat(base, name.constData(), 0700) != 0 && errno != EEXIST)
        fail("cannot create the handover folder", errno);
    Descriptor dir(::openat(base, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd() < 0)
        fail("cannot open the handover folder", errno);
    const struct stat st = statOf(dir.fd());
    if (st.st_uid != ::geteuid())
        throw HandoverError("the handover folder is not the user's own");
    if ((st.st_mode & 07777) != 0700 && ::fchmod(dir.fd(), 0700) != 0)
        fail("cannot make the handover folder private", errno);
    return dir;
}

HandoverWrite g_write = ::write;

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = g_write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write the handover file", errno);
        }
        // Not an error by itself, but nothing more would ever go in: stop rather than spin.
        if (written == 0)
            fail("cannot write the handover file", ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Whether `name` in `dir` still names the file open at `fd`, and not a file put under that
// name since `fd` was opened or locked.
bool stillNamed(int dir, const char* name, int fd)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
}

// Removes the temporary files that earlier writes left in `dir` when they were killed
// before their rename. A writer holds a lock on its temporary file until the rename is
// done, and the lock goes with it however it ends, so a temporary file that no one holds
// is a leftover: whichever process wrote it, in whatever pid namespace or on whichever
// machine that shares the folder. Only plain files with the temporary names are touched.
void removeLeftoverParts(int dir)
{
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        struct stat named {};
        if (!isPartName(std::string_view(entry->d_name))
            || ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const Descriptor part(::openat(dir, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (part.fd() < 0 || ::flock(part.fd(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (stillNamed(dir, entry->d_name, part.fd()))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Creates the file that `finalName` is written under first, at a name of its own, and
// locks it. Another writer's removal of leftovers (above) may have locked it between its
// creation and this lock: that one then removes it, and another name is made.
Descriptor createPart(int dir, const QByteArray& finalName, QByteArray& partName)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        partName = QByteArray::fromStdString(platform::partName(std::string_view(finalName.constData())));
        Descriptor part(
            ::openat(dir, partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (part.fd() < 0 && errno == EEXIST)
            continue;
        if (part.fd() < 0)
            fail("cannot create the handover file", errno);
        const bool locked = ::flock(part.fd(), LOCK_EX | LOCK_NB) == 0;
        // A folder without locks only loses its leftovers' removal.
        if (!locked && errno != EWOULDBLOCK)
            return part;
        if (locked && stillNamed(dir, partName.constData(), part.fd()))
            return part;
    }
    fail("cannot create the handover file", EEXIST);
}

void writeFile(int dir, const QByteArray& finalName, std::string_view bytes)
{
    QByteArray partName;
    Descriptor part = createPart(dir, finalName, partName);
    // The lock is held through the rename by a second descriptor, so that the close below
    // still reports a failed write.
    const Descriptor lock(::dup(part.fd()));
    try {
        writeAll(part.fd(), bytes);
    } catch (...) {
        ::unlinkat(dir, partName.constData(), 0);
        throw;
    }
    if (::close(part.release()) != 0) {
        const int error = errno;
        ::unlinkat(dir, partName.constData(), 0);
        fail("cannot finish the handover file", error);
    }
    if (::renameat(dir, partName.constData(), dir, finalName.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir, partName.constData(), 0);
        fail("cannot put the handover file in place", error);
    }
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

} // namespace

void setHandoverWriteForTesting(HandoverWrite write)
{
    g_write = write ? write : ::write;
}

std::filesystem::path writeHandoverFile(const QString& folderName, const QString& fileName, std::string_view bytes)
{
    if (!isPlainName(folderName) || !isPlainName(fileName))
        throw HandoverError("not a plain file name");
    const QByteArray folder = QFile::encodeName(folderName);
    const QByteArray file = QFile::encodeName(fileName);

    // The first base that takes the whole file wins; with none, the first reason stands.
    std::string firstError = "no private folder of the user's for the handover";
    bool failed = false;
    for (const Base& base : bases()) {
        try {
            QByteArray canonical;
            const Descriptor baseDir = openBase(base, canonical);
            if (!canonical.endsWith('/'))
                canonical += '/';
            const QByteArray path = canonical + folder + '/' + file;
            // The system takes no longer path, and the viewer opens the file by it.
            if (path.size() >= PATH_MAX)
                throw HandoverError("the path of the handover file is too long to be opened");
            const Descriptor dir = openFolder(baseDir.fd(), folder);
            removeLeftoverParts(dir.fd());
            writeFile(dir.fd(), file, bytes);
            return std::filesystem::path(path.toStdString());
        } catch (const HandoverError& error) {
            if (!std::exchange(failed, true))
                firstError = error.what();
        }
    }
    throw HandoverError(firstError);
}

} // namespace jessamar::platform
