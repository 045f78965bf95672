/*
 * Linux holds no mark: the call returns at once, changing nothing.
 */
#include "platform/RunningMark.h"

namespace jessamar::platform {

void holdRunningMark() {}

} // namespace jessamar::platform
