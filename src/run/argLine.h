// The command line: input file names, the run log and the molecule-name prefix.
#pragma once
#include <string>
#include <vector>

#include "io/outputName.h"

namespace zx {

constexpr int argValueMAX = 80;    // characters of a command-line value
constexpr int parFileNameMAX = 60;  // characters of the parameter file's name (-i)

// Characters the molecule name (-mn) may hold: the output names it prefixes keep their
// suffixes within their widths.
int molNameMAX();

// Sets the file names from the command-line words, opens the run log and reports the names.
void getArgLine();

// The version of the program, as --version shows it.
inline constexpr const char* programVersion = "1.0";

// A command line of the one word --help (or -h) or --version: the flags with their meanings,
// the data home and the README, or the version, on standard output; returns true then, and
// the run does not start.
bool answerInfoRequest(const std::vector<std::string>& words);

}  // namespace zx
