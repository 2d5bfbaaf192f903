// The command line: input file names, the run log and the molecule-name prefix.
#pragma once

#include "io/outputName.h"

namespace zx {

// Sets the file names from the command-line words, opens the run log and reports the names.
void getArgLine();

}  // namespace zx
