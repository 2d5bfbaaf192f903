// Process entry: hands the command line to the run and returns its exit status.
#include "run/program.h"

int main(int argc, char** argv) { return zx::runProgram(argc, argv); }
