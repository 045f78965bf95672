#include "platform/Logging.h"

namespace jessamar::platform {

// Warnings only unless switched on: the debug lines stay quiet.
Q_LOGGING_CATEGORY(lcOpen, "jessamar.open", QtWarningMsg)

} // namespace jessamar::platform
