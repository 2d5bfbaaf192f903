// The run sequence of the program (ZephALIX_main is declared in run/program.h).
#pragma once

namespace zx {

// Step 21 up to annealing: restart banner, initMDStart(enforceft.tempT0), its status record,
// one mdRun call with the mdrungv parameters, the output tail (mdatxyz back into pdbinfo4,
// the H-bond table, the solvation files), status record.
void runDynamicsStage();

}  // namespace zx
