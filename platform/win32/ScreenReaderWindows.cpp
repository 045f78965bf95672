#include "platform/ScreenReader.h"

namespace jessamar::platform {

// Windows' screen readers read a list's chosen entry from its value.
bool listOffersEntryAsText()
{
    return false;
}

} // namespace jessamar::platform
