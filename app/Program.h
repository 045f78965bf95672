#pragma once

namespace jessamar {

// Starts Qt with the main window and runs until the program ends. Returns the exit status.
int runProgram(int argc, char** argv);

} // namespace jessamar
