/*
 * Hands the command line to runProgram, whose result becomes the process's exit status.
 */
#include "app/Program.h"

int main(int argc, char** argv)
{
    return jessamar::runProgram(argc, argv);
}
