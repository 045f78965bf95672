#pragma once

#include <array>

namespace jessamar::patterns {

// The sizes both lists of the main window offer, in hundredths of an inch, in the order a
// pick is compared with their labels ("1.75-Inch"). A pick opens the pattern object of the
// list's bird and that size. Apart from the window so that the documents' tests can ask
// which documents a user can reach; PatternObject.cpp checks that each has its objects.
inline constexpr std::array listedSizes{100, 175, 200, 225};

} // namespace jessamar::patterns
