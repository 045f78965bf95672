#include "platform/Handover.h"
#include "platform/PartNames.h"

#include <QDir>
#include <QStandardPaths>

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace jessamar::platform {

namespace {

[[noreturn]] void fail(const char* what, DWORD error)
{
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString reason = text ? QString::fromWCharArray(text).trimmed() : QString::number(error);
    ::LocalFree(text);
    throw HandoverError(std::string(what) + ": " + reason.toStdString());
}

// The user's own local application data folder (not roaming: the file is of no use on
// another machine), or the user's temporary folder where there is none.
QString handoverDirectory(const QString& folderName)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::tempPath();
    return base + QLatin1Char('/') + folderName;
}

// Paths go to Windows as wide strings, with its own separators.
std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// A link or a junction at the folder or the file could send the document somewhere else.
bool isReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void ensureOwnDirectory(const std::wstring& path)
{
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        fail("cannot create the handover folder", ::GetLastError());
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        fail("cannot inspect the handover folder", ::GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(attributes))
        throw HandoverError("the handover folder is not a plain folder");
}

// Closes a handle on every path out.
struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};

// True when `path` holds exactly `bytes`.
bool holds(const std::wstring& path, std::string_view bytes)
{
    Handle file;
    file.handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    LARGE_INTEGER size{};
    if (file.handle == INVALID_HANDLE_VALUE || !::GetFileSizeEx(file.handle, &size)
        || static_cast<unsigned long long>(size.QuadPart) != bytes.size())
        return false;
    std::string content(bytes.size(), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        DWORD read = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
        if (!::ReadFile(file.handle, content.data() + done, piece, &read, nullptr) || read == 0)
            return false;
        done += read;
    }
    return content == bytes;
}

HandoverWrite g_write = nullptr;

// Removes the temporary files that earlier writes left in `directory` when they were killed
// before their move. A writer holds its temporary file open, its deletion not shared, from
// its creation until it is written, and Windows closes it however the writer ends, so a
// temporary file that can be deleted is a leftover, whichever process wrote it (or one
// written an instant ago whose move is still to come: that pick then hands over nothing).
// Only plain files with the temporary names are touched.
void removeLeftoverParts(const std::wstring& directory)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((directory + L"\\.*.part-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            && isPartName(std::wstring_view(found.cFileName)))
            ::DeleteFileW((directory + L'\\' + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// One name in one folder: never a path, nor a name that Windows would change (a trailing
// dot or space).
bool isPlainName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' '))
           && !name.endsWith(QLatin1Char('.'))
           && std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32 || forbidden.contains(c); });
}

void writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A test's stand-in decides how much of this piece the disk takes.
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (g_write) {
            const auto taken = g_write(-1, bytes.data(), piece);
            if (taken <= 0)
                fail("cannot write the handover file", ERROR_DISK_FULL);
            piece = static_cast<DWORD>(taken);
        }
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr))
            fail("cannot write the handover file", ::GetLastError());
        if (written == 0)
            fail("cannot write the handover file", ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
}

} // namespace

void setHandoverWriteForTesting(HandoverWrite write)
{
    g_write = write;
}

std::filesystem::path writeHandoverFile(const QString& folderName, const QString& fileName, std::string_view bytes)
{
    if (!isPlainName(folderName) || !isPlainName(fileName))
        throw HandoverError("not a plain file name");

    const QString directory = handoverDirectory(folderName);
    const std::wstring directoryPath = native(directory);
    ensureOwnDirectory(directoryPath);

    const std::wstring finalPath = directoryPath + L'\\' + fileName.toStdWString();
    if (isReparsePoint(::GetFileAttributesW(finalPath.c_str())))
        throw HandoverError("the handover file is a link");
    const std::wstring partPath = directoryPath + L'\\' + partName(std::wstring_view(fileName.toStdWString()));
    removeLeftoverParts(directoryPath);

    {
        Handle part;
        // CREATE_NEW: never opens what is already there, a planted link included.
        part.handle =
            ::CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (part.handle == INVALID_HANDLE_VALUE)
            fail("cannot create the handover file", ::GetLastError());
        try {
            writeAll(part.handle, bytes);
        } catch (...) {
            ::CloseHandle(part.handle);
            part.handle = INVALID_HANDLE_VALUE;
            ::DeleteFileW(partPath.c_str());
            throw;
        }
        const BOOL closed = ::CloseHandle(part.handle);
        part.handle = INVALID_HANDLE_VALUE;
        if (!closed) {
            const DWORD error = ::GetLastError();
            ::DeleteFileW(partPath.c_str());
            fail("cannot finish the handover file", error);
        }
    }
    // Replaces the previous handover of this name at once. Viewers on Windows often keep
    // the file they show open without sharing its deletion: then the move fails, and when
    // the file there is this very document, that one is handed over again.
    if (!::MoveFileExW(partPath.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(partPath.c_str());
        if (!holds(finalPath, bytes))
            fail("cannot put the handover file in place", error);
    }
    return std::filesystem::path(finalPath);
}

} // namespace jessamar::platform
