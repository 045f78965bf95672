#pragma once

// What the program asks of the documents: the bytes of the one carried for a species and
// size. Which are carried is DocumentSet.h's table; the bytes come from the source that the
// build generates (Embedded.h).

#include <string_view>

namespace jessamar::documents {

enum class Species { Goshawk, RedTailedHawk };

// The bytes of one carried pattern document, from "%PDF-1.2" to the CR after "%%EOF",
// embedded in the program at build time. The size is in hundredths of an inch
// (100, 150, 175, 200, 225, 250). Empty for a species and size that is not carried.
std::string_view patternDocument(Species species, int sizeHundredths);

} // namespace jessamar::documents
