#pragma once

#include "platform/linux/Gio.h"

namespace jessamar::platform {

// Whether GIO's launch may run now without waiting on the session bus: true once the
// program holds a live connection to the bus, or once the bus has refused one (GIO then
// launches without it, at once). While a connection is still under way, for at most a
// fraction of a second the first time, false: a bus that accepts and never answers would
// hold GIO's launch for as long as it stays silent.
bool sessionBusReady(const Gio& g);

// Whether a connection to the session bus has waited past the moment a pick gives it.
bool sessionBusSilent();

} // namespace jessamar::platform
