#include "platform/RunningMark.h"

#include "config.h"

#include <windows.h>

namespace jessamar::platform {

void holdRunningMark()
{
    // Never closed: Windows lets it go when the process ends, however it ends. A second
    // program running opens the same mutex, which stays until the last one ends.
    static const HANDLE mark = ::CreateMutexW(nullptr, FALSE, L"" JESSAMAR_RUNNING_MUTEX);
    (void)mark;
}

} // namespace jessamar::platform
