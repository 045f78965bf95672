#pragma once

namespace jessamar::platform {

// Whether a drop-down list also offers its chosen entry as text, all of it selected, that a
// pick replaces. Orca reaches the program through Qt's AT-SPI bridge, which in Qt 6.4 offers no
// selection of a list's entries: it speaks a list's entry only from its text, and a pick only
// as that text changing. Each system's backend says.
bool listOffersEntryAsText();

} // namespace jessamar::platform
