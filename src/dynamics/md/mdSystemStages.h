// The force field of the whole system as the stages of the dynamics start and driver: the
// pair lists of the moving atoms, the hb128 triplets, the fast-force driver, the R1-R2
// Coulomb term, the slow terms of the term table and the ligand pass over the records of the
// energy code.
#pragma once

namespace zx {

// Links the system's pair lists, hb128 triplets and force drivers into the dynamics start
// (MdStartStages) and driver (MdRunStages), keeping the restart reader and the SHAKE bond
// list (linkDynamicsDefaults).
void linkSystemForceStages();

}  // namespace zx
