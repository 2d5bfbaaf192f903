// The run sequence of the program (ZephALIX_main is declared in run/program.h).
#pragma once

namespace zx {

// Before annealing: a stage count above nSAstepMAX writes its log, status and error
// records and stops the run.
void checkSAstageCount();

}  // namespace zx
