// The process entry of the program and the command-line words it keeps for getArgLine.
#pragma once
#include <string>
#include <vector>

namespace zx {

// Keeps the command-line words (without the program name), runs ZephALIX_main under the
// stop handling and returns the exit status (0 STOP, 1 fatal, 2 I/O-layer error).
int runProgram(int argc, char** argv);
int runProgram(const std::vector<std::string>& words);
const std::vector<std::string>& commandLineWords();
// Sets the words getArgLine reads, for tests that run the stage alone.
void setCommandLineWords(const std::vector<std::string>& words);

void ZephALIX_main();

}  // namespace zx
