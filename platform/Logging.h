#pragma once

#include <QLoggingCategory>

namespace jessamar::platform {

// What the program does where a failure is ignored by design, for finding out why nothing
// opened. Silent by default; QT_LOGGING_RULES="jessamar.*.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lcPick) // "jessamar.pick": a pick in a size list, down to the handover
Q_DECLARE_LOGGING_CATEGORY(lcOpen) // "jessamar.open": the desktop's open call

} // namespace jessamar::platform
