/*
 * Returns the configured address; config.h is included here, not in Author.h.
 */
#include "windows/Author.h"

#include "config.h"

namespace jessamar::windows {

const char* authorAddress()
{
    return JESSAMAR_AUTHOR_ADDRESS;
}

} // namespace jessamar::windows
