#pragma once

#include <array>

namespace jessamar::patterns {

// The sizes both lists of the main window offer, in hundredths of an inch, in the order a
// pick is compared with their labels ("1.75-Inch"). A pick opens the pattern object of the
// list's bird and that size. Apart from the window so that the documents' tests can ask
// which documents a user can reach.
inline constexpr std::array<int, 4> listedSizes = {100, 175, 200, 225};

} // namespace jessamar::patterns
