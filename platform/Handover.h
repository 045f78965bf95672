#pragma once

#include <QString>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace jessamar::platform {

class HandoverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` completely to `fileName` in the handover folder `folderName` and returns
// its absolute path, spelled as the system spells it (a file name is bytes on Linux, so a
// home folder whose name is not UTF-8 still works).
// The folder is the user's own private one: on Linux `folderName` in the user's cache
// folder, which outlives the session so that a viewer's list of recent documents keeps
// working, else in the user's runtime folder; never anywhere another user could plant a
// folder, or move or replace one on the way to it, and never where the file's path would
// be too long for the viewer to open it.
// The file (0600) is written under a temporary name and renamed into place, so the viewer
// never sees a partial file, a link planted at the name is replaced and never followed,
// and each name holds one file that the next handover of it replaces; temporary files that
// writes killed before their rename left in the folder are removed. The file outlives
// the program, since the viewer may read it later. Throws HandoverError on any failure,
// leaving no partial file behind.
std::filesystem::path writeHandoverFile(const QString& folderName, const QString& fileName, std::string_view bytes);

// For tests only: decides how much of each piece of the handover file the disk takes, so
// that a test can make it fill up part way. It returns the bytes taken (0: the disk is
// full), or -1 with errno set for an error. On Linux it writes them too, in place of
// write(2) on `fd`; on Windows it is asked before each write, with `fd` -1. nullptr
// restores the system's own write.
using HandoverWrite = std::ptrdiff_t (*)(int fd, const void* data, std::size_t size);
void setHandoverWriteForTesting(HandoverWrite write);

} // namespace jessamar::platform
