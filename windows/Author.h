#pragma once

namespace jessamar::windows {

// The author's notice: the main window's frame tooltip and the About window's notice. It
// must fit the About window's fixed notice label (201 pixels) on one line in Windows'
// Tahoma, where "... Talon Creek Software" takes 205.
inline constexpr const char* authorNotice = "Copyright \u00a9 2002 Talon Creek";

// The author's web page, chosen when the program is configured (JESSAMAR_AUTHOR_ADDRESS).
const char* authorAddress();

} // namespace jessamar::windows
