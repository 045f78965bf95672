/*
 * Answers yes unconditionally, without asking the system or any screen reader.
 */
#include "platform/ScreenReader.h"

namespace jessamar::platform {

bool listOffersEntryAsText()
{
    return true;
}

} // namespace jessamar::platform
