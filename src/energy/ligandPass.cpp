/*
 * Rebuilds the ligand's three pair lists at the given coordinates, then writes the ligand terms
 * into e.
 */
#include "energy/ligandPass.h"

#include "energy/forceDrivers.h"
#include "pairlist/nonbondListVCS.h"
#include "records/runOptions.h"

namespace zx {

void ligandTermsAt(const float* xyz, MdLigEnergies& e) {
  int makeV = 1, makeC = 1, makeS = 1;
  initNonBondListLig(xyz, makeV, makeC, makeS);
  initAllForceLig(enforcewf.fcall, xyz, ligandSlots(e));
}

}  // namespace zx
