// The output tail of a dynamics stage: what the run writes after the dynamics and again after
// simulated annealing, from the final dynamics structure.
#pragma once

namespace zx {

// Copies mdatxyz into the working coordinates pdbinfo4 (pdbinfo3a.natom atoms); with the
// hb128 term on, finds the triplets of that structure (the linked triplet search over the
// V pair list in force), weighs them as the dynamics does (fEngWF(10), fEngWF(11) times
// hB128WfScaleALL) and evaluates their energies and forces into enforcef1; then writes the
// H-bond table (printHb128EngForces). The dynamics stages must be linked and the pair lists
// built (a dynamics call has run).
void mdOutputTail();

}  // namespace zx
