// The run sequence of the program (ZephALIX_main is declared in run/program.h).
#pragma once

namespace zx {

// Before annealing: a stage count above nSAstepMAX writes its log, status and error
// records and stops the run.
void checkSAstageCount();

// Step 21 up to annealing: restart banner, initMDStart(enforceft.tempT0), its status record,
// one mdRun call with the mdrungv parameters, mdatxyz back into pdbinfo4, status record.
void runDynamicsStage();

}  // namespace zx
