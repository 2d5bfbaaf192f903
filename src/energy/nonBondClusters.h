// The non-bonded terms of the moving atoms over their cluster pairs (records/clusterPairs.h,
// built with the V list by initNonBondList): the same terms as allAtVdwEForceR1sc and
// allAtVdwEForceR2 over the moving-atom lists (nonBondTerms.h says what they compute), the
// pairs taken cluster pair by cluster pair in vector lanes, so that the sums run in another
// order. Van der Waals and Coulomb of a pair are one pass.
//
// Zone tests use the squared distance of the pair as the list terms form it; models 0-2 run
// in the lanes, models 3 and 4 call their pair kernels lane by lane. Stops the run when the
// cluster pairs are not those of the last build of the moving-atom lists. The kernels run in
// the lanes of the run's instruction set (math/simdSet.h: 16, 8 or 4; tests may choose the
// 16-lane kernels on a portable pack, emulated16), named on the run log at their first call.
#pragma once
#include "records/record.h"

namespace zx {

// energies false (a caller that reads the forces alone): the pair terms form the same forces
// without their energies, which are then 0 for that call (the hb128 triplets form both).

// Short-range term: the V pairs in zone R1 and the scaled 1-4 pairs, soft-core radius aSC·rm,
// then the hb128 triplets; outputs as allAtVdwEForceR1sc.
void clusterVdwEForceR1sc(const float* xyz, const float* charge, int natom, int nVDWtype,
                          const int* vdwType, const float (*vdwPar12)[4 + 1], float aSC,
                          float rcutV, float rcutC, bool energies, float& engVDW,
                          float* vdwForce, float& engCoul, float* coulForce, float& engHb,
                          float* hbForce);

// Long-range term: Coulomb of the C pairs in zone R2; outputs as allAtVdwEForceR2.
void clusterVdwEForceR2(const float* xyz, const float* charge, int natom, float rcutV,
                        float rcutC, bool energies, float& engCoul, float* coulForce);

}  // namespace zx
