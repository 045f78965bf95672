/*
 * One shared pointer decides which desktop callers get.
 */
#include "platform/Desktop.h"

namespace jessamar::platform {

namespace {

Desktop* g_fake = nullptr;

} // namespace

Desktop& desktop()
{
    // Decided on each call, so a reference kept earlier misses a swap.
    return g_fake ? *g_fake : systemDesktop();
}

void setDesktopForTesting(Desktop* fake)
{
    g_fake = fake;
}

} // namespace jessamar::platform
