// Short-range non-bonded term: zone R1 of the V runs, the scaled 1-4 pairs, the hb128
// triplets.
#include <algorithm>

#include "energy/hb128Triplets.h"
#include "energy/nonBondPairs.h"
#include "energy/nonBondTerms.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/runOptions.h"

namespace zx {

namespace {

using namespace nonbond;

// Column of each type pair in the pair table; types outside 1..nVDWtype (an atom without
// VDW record has type 0) get column 0, which is all zeros: no van der Waals term.
int vdwColumn[nVDWtypeMX + 1][nVDWtypeMX + 1];

// Fills the whole table on every call, so types of an earlier, larger molecule do not keep stale
// columns. n is capped at nVDWtypeMX, and a zero or negative nVDWtype leaves every entry 0. With
// nVDWtype 3, vdwColumn[2][3] = vdw12TablePos(3, 2, 3), while vdwColumn[5][1] and vdwColumn[0][2]
// are 0.
void buildVdwColumns(int nVDWtype) {
  const int n = std::min(nVDWtype, nVDWtypeMX);
  for (int t1 = 0; t1 <= nVDWtypeMX; ++t1)
    for (int t2 = 0; t2 <= nVDWtypeMX; ++t2)
      vdwColumn[t1][t2] =
          t1 >= 1 && t2 >= 1 && t1 <= n && t2 <= n ? vdw12TablePos(n, t1, t2) : 0;
}

struct ShortRange {
  const float* xyz;
  const float* charge;
  int natom, nmove;
  const int *moveList, *resNumb;
  const Text<4>* blockName;
  // Atom i's run is startV[i] .. startV[i] + countV[i] − 1 of listV; the 1-4 run is the same over
  // list14.
  const int *listV, *startV, *countV, *list14, *start14, *count14;
  int nVDWtype;
  const int* vdwType;
  const float (*vdwPar12)[4 + 1];
  float rcutV, rcutC;
  float *vdwForce, *coulForce;
  const int* ligAtomFlag = nullptr;  // the ligand pass: ligand number of each atom
};

// The running sums of one driving atom.
struct AtomSums {
  // The term's energy totals, held by reference so every driving atom adds straight into them. The
  // AtomForce members hold atom i's running van der Waals and Coulomb forces.
  float& eV;
  AtomForce fiV;
  float& eC;
  AtomForce fiC;
};

// Entries k0..k1−1 of atom i's run in list, the pairs that accept takes: van der Waals by
// vdwKernel times vdwScale, Coulomb of model M times coulScale (soft-core radius the pair's
// own when pairRsc, else rscFixed).
template <int M, bool pairRsc, class VdwKernel, class Accept>
void shortRangeRun(const ShortRange& a, const CoulombSetting& cs, int i, const int* list,
                   int k0, int k1, Accept accept, VdwKernel vdwKernel, float vdwScale,
                   float coulScale, AtomSums& s) {
  const float* xi = at3(a.xyz, i);
  const float qi = a.charge[i];
  // This atom's row of vdwColumn; gatherVdwPar indexes it with the partner's type.
  const int* colOfType = vdwColumn[a.vdwType[i]];
  PairChunk c;
  PairResult res;
  for (int k = k0; k < k1; k += chunkMAX) {
    gatherPairs(a.xyz, xi, list, k, std::min(k + chunkMAX, k1), accept, c);
    gatherVdwPar(a.vdwType, colOfType, a.vdwPar12, c);
    vdwPairs(c, vdwKernel, vdwScale, res);
    // The van der Waals results are summed before the Coulomb kernels run, because those kernels
    // overwrite the same res arrays.
    sumPairs<false>(c, res, s.eV, s.fiV.f, a.vdwForce);
    if constexpr (M != noCoulomb) {
      // An uncharged driving atom skips the whole Coulomb step for this chunk.
      if (qi != 0.0f) {
        gatherCharges(a.charge, c);
        coulombPairs<M, pairRsc>(cs, i, qi, c, rscFixed, coulScale, res);
        // chargedOnly skips partners with zero charge. Model 3 leaves their res entries unwritten,
        // so those entries still hold the van der Waals values just summed.
        sumPairs<true>(c, res, s.eC, s.fiC.f, a.coulForce);
      }
    }
  }
}

template <int M, bool pairRsc, class VdwKernel>
void shortRangePairs(const ShortRange& a, VdwKernel vdwKernel, float& eV, float& eC) {
  const CoulombSetting cs = coulombSetting(a.rcutC);
  // The zone border is the squared cut-off truncated to whole Å². For example, rcutV 8.5 gives
  // 72.25, so L1 is 72.
  const float L1 = float(int(a.rcutV * a.rcutV));
  for (int m = 1; m <= a.nmove; ++m) {
    const int i = a.moveList[m];
    // Each sum starts from atom i's current force entries and is written back at the end of the
    // atom (724, 725). The slots must therefore be cleared before the first atom.
    AtomSums s{eV, AtomForce(a.vdwForce, i), eC, AtomForce(a.coulForce, i)};
    const int k0 = a.startV[i];
    shortRangeRun<M, pairRsc>(
        a, cs, i, a.listV, k0, k0 + a.countV[i], [L1](int, float d2) { return d2 < L1; },
        vdwKernel, 1.0f, 1.0f, s);
    if (a.count14[i] > 0) {
      const int resi = a.resNumb[i];
      const bool blockB = a.blockName[i].at(1) == 'B';
      const Text<4>* block = a.blockName;
      const int* resNumb = a.resNumb;
      const int* lig = a.ligAtomFlag;
      auto accept14 = [=](int j, float d2) {
        // A pair is excluded when both atoms are in the same residue and both block names have 'B'
        // at at(1).
        const bool sameBblock = resNumb[j] == resi && blockB && block[j].at(1) == 'B';
        // Each 1-4 pair is normally taken once, from its lower-numbered atom. In the ligand pass,
        // a partner with ligand flag 0 is taken from i whatever the order.
        const bool once = i < j || (lig != nullptr && lig[j] == 0);
        return !sameBblock && once && d2 < L1;
      };
      const int j0 = a.start14[i];
      // These are the same pair kernels, with the van der Waals and Coulomb results scaled by
      // vdw14Scale and coul14Scale.
      shortRangeRun<M, pairRsc>(a, cs, i, a.list14, j0, j0 + a.count14[i], accept14,
                                vdwKernel, vdw14Scale, coul14Scale, s);
    }
    s.fiV.store();
    s.fiC.store();
  }
}

// Runs the pairs under the current Coulomb model, then the Coulomb factor.
template <bool pairRsc, class VdwKernel>
void shortRangeTerm(const ShortRange& a, int model, VdwKernel vdwKernel, float& engVDW,
                    float& engCoul) {
  buildVdwColumns(a.nVDWtype);
  // Both slots are zeroed here, because the pair sums only add to them.
  clearSlot(a.natom, engVDW, a.vdwForce);
  clearSlot(a.natom, engCoul, a.coulForce);
  // A model outside 0..4 runs with noCoulomb, so only van der Waals is formed and engCoul stays 0.
  withCoulombModel(model, [&](auto mdl) {
    shortRangePairs<decltype(mdl)::value, pairRsc>(a, vdwKernel, engVDW, engCoul);
  });
  // The Coulomb factor is applied once to the whole summed Coulomb slot.
  applyCoulFac(a.natom, engCoul, a.coulForce);
}

}  // namespace

void allAtVdwEForceR1sc(const float* xyz, const float* charge, int natom, int nmove,
                        const int* moveList, const int* resNumb, const Text<4>* blockName,
                        const int* listV, const int* startV, const int* countV,
                        const int* list14, const int* start14, const int* count14,
                        int nVDWtype, const int* vdwType, const float (*vdwPar12)[4 + 1],
                        float aSC, float rcutV, float rcutC, float& engVDW, float* vdwForce,
                        float& engCoul, float* coulForce, float& engHb, float* hbForce,
                        const int* ligAtomFlag) {
  const ShortRange a{xyz,    charge,  natom,    nmove,    moveList, resNumb,
                     blockName, listV, startV,   countV,   list14,   start14,
                     count14,  nVDWtype, vdwType, vdwPar12, rcutV,    rcutC,
                     vdwForce, coulForce, ligAtomFlag};
  // The soft-core radius is aSC·rm of the pair. It is returned so the Coulomb kernel of the same
  // pair uses it (pairRsc true).
  auto vdwSc = [aSC](float d2, float r, const float* rij, float A, float B, float rm, float& e,
                     float* f) {
    const float rsc = aSC * rm;
    vdwenforceijsc(d2, r, rij, A, B, rsc, e, f);
    return rsc;
  };
  shortRangeTerm<true>(a, coulpar01.coulEnVar, vdwSc, engVDW, engCoul);
  // The ligand pass takes the triplets through hb128TripletsEforceLig with the ligand flags.
  if (ligAtomFlag != nullptr)
    hb128TripletsEforceLig(xyz, natom, ligAtomFlag, engHb, hbForce);
  else
    hb128TripletsEforce(xyz, natom, true, engHb, hbForce);
}

void allAtVdwEForceR1(const float* xyz, const float* charge, int natom, int nmove,
                      const int* moveList, const int* resNumb, const Text<4>* blockName,
                      const int* listV, const int* startV, const int* countV,
                      const int* list14, const int* start14, const int* count14, int nVDWtype,
                      const int* vdwType, const float (*vdwPar12)[4 + 1], float rcutV,
                      float rcutC, float& engVDW, float* vdwForce, float& engCoul,
                      float* coulForce, float& engHb, float* hbForce) {
  const ShortRange a{xyz,    charge,  natom,    nmove,    moveList, resNumb,
                     blockName, listV, startV,   countV,   list14,   start14,
                     count14,  nVDWtype, vdwType, vdwPar12, rcutV,    rcutC,
                     vdwForce, coulForce, nullptr};
  // The rm argument is ignored. The returned rscFixed is never read, because pairRsc false makes
  // the Coulomb kernels use rscFixed for every pair.
  auto vdwOwn = [](float d2, float r, const float* rij, float A, float B, float, float& e,
                   float* f) {
    vdwenforceij(d2, r, rij, A, B, e, f);
    return rscFixed;
  };
  // Model 4 forms no Coulomb in this term, so engCoul and coulForce come out zero.
  const int model = coulpar01.coulEnVar == 4 ? noCoulomb : coulpar01.coulEnVar;
  shortRangeTerm<false>(a, model, vdwOwn, engVDW, engCoul);
  hb128TripletsEforce(xyz, natom, false, engHb, hbForce);
}

}  // namespace zx
