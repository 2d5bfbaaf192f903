// The ligand pass at a set of coordinates: the ligand's pair lists and its energy terms.
#pragma once
#include "records/mdDynamics.h"

namespace zx {

// At xyz (3, atomMAX): the three ligand pair lists rebuilt (initNonBondListLig), then the
// ligand terms (initAllForceLig with enforcewf.fcall) into the eleven term members of e; the
// four sums of e are left to the caller. The callers set ligflag01.ligSelFlag to 1 first:
// with 0 the bonded terms are those of the whole molecule. The ligand forces replace the full system's in the
// force arrays of enforcef1, enforcef2 and enforcesolgs, so a caller runs it after it has
// used those.
void ligandTermsAt(const float* xyz, MdLigEnergies& e);

}  // namespace zx
