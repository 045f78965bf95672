#pragma once

namespace jessamar {

// The author's notice: the main window's frame tooltip and the About window's notice.
inline constexpr const char* authorNotice = "Copyright \u00a9 2002 Talon Creek. Free for every falconer's use.";

// The author's web page, chosen when the program is built (JESSAMAR_AUTHOR_ADDRESS).
const char* authorAddress();

} // namespace jessamar
