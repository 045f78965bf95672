/*
 * Puts a document on disk for another program to read, so that it appears under its final name
 * only when complete. The folder is created or checked first, then opened once, and the later file
 * steps work relative to that descriptor. The bytes go into a temporary file, which is closed and
 * then renamed over the final name; failures are thrown as HandoverError.
 */
#include "platform/Handover.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jessamar::platform {

namespace {

// Takes the error as a value because cleanup calls such as unlinkat may overwrite errno before the
// message is built.
[[noreturn]] void fail(const char* what, int error)
{
    throw HandoverError(std::string(what) + ": " + std::strerror(error));
}

// Closes a descriptor on every path out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A directory of our own, 0700: created when missing, refused when it is a link, not a
// directory, or someone else's.
void ensurePrivateDirectory(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        fail("cannot create the handover folder", errno);
    // An existing path passes mkdir as EEXIST whatever it is, so its kind and owner are checked
    // here; lstat sees a link as itself, which then fails S_ISDIR.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        fail("cannot inspect the handover folder", errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw HandoverError("the handover folder is not the user's own directory");
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        fail("cannot make the handover folder private", errno);
}

HandoverWrite g_write = ::write;

void writeAll(int fd, std::string_view bytes)
{
    // A write may take only part: of 10 bytes with 4 taken, the next round offers the remaining 6.
    // Empty input never enters the loop and leaves an empty file.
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

} // namespace

void setHandoverWriteForTesting(HandoverWrite write)
{
    g_write = write ? write : ::write;
}

QString handoverDirectory(const QString& folderName)
{
    // An empty or relative value is passed over for the temporary folder, where the user id keeps
    // users' folders apart: "docs" for user 1000 becomes "docs-1000".
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime)))
        return QString::fromLocal8Bit(runtime) + QLatin1Char('/') + folderName;
    return QDir::tempPath() + QStringLiteral("/%1-%2").arg(folderName).arg(::geteuid());
}

QString writeHandoverFile(const QString& folderName, const QString& fileName, std::string_view bytes)
{
    // A slash could lead out of the folder; the leading dot is kept for temporary names and also
    // rules out "." and "..".
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.startsWith(QLatin1Char('.')))
        throw HandoverError("not a plain file name");

    const QString directory = handoverDirectory(folderName);
    const QByteArray directoryPath = QFile::encodeName(directory);
    ensurePrivateDirectory(directoryPath);

    Descriptor dir;
    dir.fd = ::open(directoryPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir.fd < 0)
        fail("cannot open the handover folder", errno);

    const QByteArray finalName = QFile::encodeName(fileName);
    // For "a.pdf" in process 42 this is ".a.pdf.part-42", in the same folder so that the rename
    // stays on one file system.
    const QByteArray partName = "." + finalName + ".part-" + QByteArray::number(::getpid());
    ::unlinkat(dir.fd, partName.constData(), 0); // a leftover of an earlier, interrupted run

    {
        Descriptor part;
        part.fd = ::openat(dir.fd, partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (part.fd < 0)
            fail("cannot create the handover file", errno);
        try {
            writeAll(part.fd, bytes);
        } catch (...) {
            ::unlinkat(dir.fd, partName.constData(), 0);
            throw;
        }
        // Closed by hand because close can still report a failed write; the -1 keeps the
        // destructor from closing the number again.
        const int closed = ::close(part.fd);
        part.fd = -1;
        if (closed != 0) {
            const int error = errno;
            ::unlinkat(dir.fd, partName.constData(), 0);
            fail("cannot finish the handover file", error);
        }
    }
    if (::renameat(dir.fd, partName.constData(), dir.fd, finalName.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir.fd, partName.constData(), 0);
        fail("cannot put the handover file in place", error);
    }
    return directory + QLatin1Char('/') + fileName;
}

} // namespace jessamar::platform
