#pragma once

namespace jessamar::platform {

// Marks the program as running, from this call until the process ends, where the system's
// installer must know it: on Windows a named mutex (JESSAMAR_RUNNING_MUTEX) that the
// installer and the uninstaller look for before they touch the program's files, which are
// in use while it runs. Nothing on Linux, where the package manager replaces files in use.
void holdRunningMark();

} // namespace jessamar::platform
