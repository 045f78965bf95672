#pragma once

#include <QFile>
#include <QTemporaryFile>

#include <sys/types.h>
#include <unistd.h>

namespace support {

// Whether this process may give a file to `uid` and its group, and so act as that user:
// root may, and so may root of a user namespace that maps it (tests/support/privileged.sh).
inline bool canGiveFilesTo(uid_t uid)
{
    QTemporaryFile file;
    return file.open() && ::chown(QFile::encodeName(file.fileName()).constData(), uid, uid) == 0;
}

} // namespace support
