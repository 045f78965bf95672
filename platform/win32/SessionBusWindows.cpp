#include "platform/SessionBus.h"

namespace jessamar::platform {

// Windows has no session bus.
void holdQtOffASilentSessionBus() {}
void releaseTheSessionBus() {}

} // namespace jessamar::platform
