#pragma once

#include <optional>

namespace jessamar {

// The program takes no options of its own but --help and --version, which print to stdout
// and need no display: the status to end with when argv asks for one of them, before Qt
// starts; otherwise nothing.
std::optional<int> answerHelpOrVersion(int argc, char** argv);

// After Qt has taken its own options (-platform, -style, ...) from argv: the status to end
// with, 2, when an argument is left, which the program does not take; otherwise nothing.
std::optional<int> refuseLeftArguments(int argc, char** argv);

} // namespace jessamar
