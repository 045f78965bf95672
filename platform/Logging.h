#pragma once

#include <QLoggingCategory>

namespace jessamar::platform {

// "jessamar.open": what the desktop's open call was asked to open, where a failure is
// ignored by design. Silent unless QT_LOGGING_RULES="jessamar.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcOpen)

} // namespace jessamar::platform
