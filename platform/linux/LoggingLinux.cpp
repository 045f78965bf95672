#include "platform/Logging.h"

namespace jessamar::platform {

// Linux has no debugger output of its own: standard error is it.
void writeDebuggerLine(const QString&) {}

} // namespace jessamar::platform
