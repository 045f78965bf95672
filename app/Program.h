#pragma once

namespace jessamar {

// Starts Qt with the main window and runs until the program ends. Returns the exit status.
int runProgram(int argc, char** argv);

// The fonts every window of the program starts from: the stand-ins for faces the system
// lacks and the application font. Call it once the application object exists.
void useProgramFonts();

} // namespace jessamar
