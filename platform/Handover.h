#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <sys/types.h>

namespace jessamar::platform {

class HandoverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder where documents are handed to the desktop's viewer: `folderName` in a private
// folder of the user's. Created on first use; refused when it is not the user's own.
QString handoverDirectory(const QString& folderName);

// Writes `bytes` completely to `fileName` in the handover folder `folderName` and returns
// its absolute path.
// The file (0600) is written under a temporary name and renamed into place, so the viewer
// never sees a partial file, a link planted at the name is replaced and never followed,
// and each name holds one file that the next handover of it replaces. The file outlives
// the program, since the viewer may read it later. Throws HandoverError on any failure.
QString writeHandoverFile(const QString& folderName, const QString& fileName, std::string_view bytes);

// For tests only: replaces the write(2) call that writes the handover file's bytes, so
// that a test can make the disk fill up part way. nullptr restores write(2).
using HandoverWrite = ssize_t (*)(int fd, const void* data, std::size_t size);
void setHandoverWriteForTesting(HandoverWrite write);

} // namespace jessamar::platform
