// Long-range non-bonded term: Coulomb of zone R1 to R2 over the C runs.
#include <algorithm>

#include "energy/nonBondPairs.h"
#include "energy/nonBondTerms.h"
#include "records/runOptions.h"

namespace zx {

namespace {

using namespace nonbond;

// For each driving atom moveList[1..nmove] with a nonzero charge, walks its C run listC[startC[i]
// .. startC[i]+countC[i]) in chunks of at most chunkMAX pairs and keeps only the zone R2 pairs.
// The force on atom i is gathered in fi across all its chunks, while the partners' forces go
// straight into coulForce.
template <int M>
void longRangePairs(const float* xyz, const float* charge, int nmove, const int* moveList,
                    const int* listC, const int* startC, const int* countC, float rcutV,
                    float rcutC, float& engCoul, float* coulForce) {
  const CoulombSetting cs = coulombSetting(rcutC);
  // The squared cut-offs are truncated to integers before comparing: rcutV = 8.5 gives L1 =
  // int(72.25) = 72, so a pair at d² = 72.1 already counts in zone R2.
  const float L1 = float(int(rcutV * rcutV)), L2 = float(int(rcutC * rcutC));
  // Model 4 takes rscBornR2 as its core radius; every other model takes the fixed 1.2 Å radius.
  const float rsc = M == 4 ? rscBornR2 : rscFixed;
  auto inZone = [L1, L2](int, float d2) { return L1 <= d2 && d2 < L2; };
  PairChunk c;
  PairResult res;
  for (int m = 1; m <= nmove; ++m) {
    const int i = moveList[m];
    const float qi = charge[i];
    if (qi == 0.0f) continue;  // no Coulomb pair of an uncharged atom
    const float* xi = at3(xyz, i);
    AtomForce fi(coulForce, i);
    const int k0 = startC[i], k1 = k0 + countC[i];
    for (int k = k0; k < k1; k += chunkMAX) {
      gatherPairs(xyz, xi, listC, k, std::min(k + chunkMAX, k1), inZone, c);
      gatherCharges(charge, c);
      coulombPairs<M, false>(cs, i, qi, c, rsc, 1.0f, res);
      sumPairs<true>(c, res, engCoul, fi.f, coulForce);
    }
    // Atom i's summed force is written back once, after its last chunk.
    fi.store();
  }
}

}  // namespace

void allAtVdwEForceR2(const float* xyz, const float* charge, int natom, int nmove,
                      const int* moveList, const int* listC, const int* startC,
                      const int* countC, float rcutV, float rcutC, float& engCoul,
                      float* coulForce) {
  // The slot is cleared before the model is chosen, so a model with no Coulomb term still leaves
  // energy 0 and zero forces.
  clearSlot(natom, engCoul, coulForce);
  withCoulombModel(coulpar01.coulEnVar, [&](auto mdl) {
    constexpr int M = decltype(mdl)::value;
    if constexpr (M != noCoulomb)
      longRangePairs<M>(xyz, charge, nmove, moveList, listC, startC, countC, rcutV, rcutC,
                        engCoul, coulForce);
  });
  // Applied once to the whole sum, after all pairs; a cleared slot stays zero.
  applyCoulFac(natom, engCoul, coulForce);
}

}  // namespace zx
