// The non-bonded terms against a one-pair-at-a-time evaluation written as the terms are
// defined (each pair's energy and force added to the sums as it is met): the results must
// be the same to the last bit, on the whole villin headpiece, in every Coulomb model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/coulombPair.h"
#include "energy/nonBondTerms.h"
#include "energy/vdwPair.h"
#include "energyTestSupport.h"
#include "nonBondFixture.h"
#include "records/sasDataSiz.h"
#include "solvation/bornPairKernel.h"
#include "solvation/surfDielectric.h"

namespace {

using namespace zxtest;

// Chooses the pair routine by Coulomb model, the soft-core variant when sc is set. Model 3 first
// takes the dielectric D and its derivative dD at the pair's own distance r. Model 4 always calls
// the soft-core Born routine, with core radius 1 in zone R2 and rsc in zone R1. A model outside 0
// to 4 leaves e and f as they were, so callers filter those models out first.
void plainCoulomb(int model, bool sc, bool zoneR2, int i, int j, float d2, float r,
                  const float* rij, float rsc, float rc1, float rc2, float& e, float* f) {
  // Bare charges: the factor 332 is applied by the callers only after every pair has been summed.
  const float qi = zx::pdbinfo3a.atomCharge[i], qj = zx::pdbinfo3a.atomCharge[j];
  const float eps = zx::coulpar01.epsConstR;
  float D, dD;
  switch (model) {
    case 0:
      sc ? zx::coulenforceij0sc(d2, r, rij, qi, qj, rsc, e, f)
         : zx::coulenforceij0(d2, r, rij, qi, qj, e, f);
      break;
    case 1:
      sc ? zx::coulenforceij01sc(rc1, rc2, d2, r, rij, qi, qj, rsc, e, f)
         : zx::coulenforceij01(rc1, rc2, d2, r, rij, qi, qj, e, f);
      break;
    case 2:
      sc ? zx::coulenforceij02sc(eps, rc1, rc2, d2, r, rij, qi, qj, rsc, e, f)
         : zx::coulenforceij02(eps, rc1, rc2, d2, r, rij, qi, qj, e, f);
      break;
    case 3:
      zx::getDijConst05(zx::sasdat05.dielSASpar, zx::sasdat04.atBurial, zx::sasdat04.atExposure,
                        i, j, r, D, dD);
      sc ? zx::coulenforceij03sc(D, dD, rc1, rc2, d2, r, rij, qi, qj, rsc, e, f)
         : zx::coulenforceij03(D, dD, rc1, rc2, d2, r, rij, qi, qj, e, f);
      break;
    case 4:
      zx::electpforceijgbsc(rc1, rc2, d2, r, rij, qi, qj, zoneR2 ? 1.0f : rsc,
                            zx::solgb01.atBornRad[i], zx::solgb01.atBornRad[j], e, f);
  }
}

// Adds the pair force f[1..3] to atom i and subtracts it from atom j, in the 1-based triples that
// at3 addresses.
void addPair(float* force, int i, int j, const float* f) {
  for (int k = 1; k <= 3; ++k) {
    zx::at3(force, i)[k] += f[k];
    zx::at3(force, j)[k] -= f[k];
  }
}

// One run of the short-range term, one pair at a time.
void plainRun(int model, int i, const int* list, int k0, int n, bool is14, float L1, float aSC,
              float rc1, float rc2, float& eV, float* fV, float& eC, float* fC) {
  const float* xyz = zx::pdbinfo4.atomXYZ;
  // Pairs are summed in list order, one at a time. Equality to the last bit with the list term
  // holds only if the float additions happen in the same order.
  for (int k = k0; k < k0 + n; ++k) {
    const int j = list[k];
    // In a 1-4 run, a pair is dropped when both atoms are in the same residue and both block names
    // have 'B' at position 1. Each remaining pair is taken once, from its lower-numbered atom.
    if (is14) {
      if (zx::pdbinfo3a.resNumb[i] == zx::pdbinfo3a.resNumb[j] &&
          zx::pdbinfo2.atomBlockName[i].at(1) == 'B' && zx::pdbinfo2.atomBlockName[j].at(1) == 'B')
        continue;
      if (!(i < j)) continue;
    }
    // rij and f are 1-based with element 0 unused. d2 is summed in float in x, y, z order, as the
    // terms form it.
    float rij[4], d2 = 0.0f;
    for (int c = 1; c <= 3; ++c) {
      rij[c] = zx::at3(xyz, j)[c] - zx::at3(xyz, i)[c];
      d2 += rij[c] * rij[c];
    }
    // L1 is rcutV squared, cut down to an integer: 8 Å gives 64, 6.5 Å gives 42. The negated test
    // also drops a NaN distance.
    if (!(d2 < L1)) continue;
    const float r = std::sqrt(d2);
    const int p = zx::vdw12TablePos(zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype[i],
                                    zx::pdbinfo3a.VDWtype[j]);
    const float* col = zx::vdwpar12ab.vdwPar12[p];
    // The soft-core radius is aSC times column 3 of the pair's type entry, here 0.65 times that
    // column.
    const float rsc = aSC * col[3];
    float e, f[4];
    zx::vdwenforceijsc(d2, r, rij, col[1], col[2], rsc, e, f);
    // Scaled 1-4 pairs count a quarter of their van der Waals term and an eighth of their Coulomb
    // term; list pairs count in full.
    const float sV = is14 ? 0.25f : 1.0f, sC = is14 ? 0.125f : 1.0f;
    for (int c = 1; c <= 3; ++c) f[c] = sV * f[c];
    eV += sV * e;
    addPair(fV, i, j, f);
    // Coulomb is formed only in models 0 to 4 and only when both charges are non-zero. Model 5
    // therefore leaves eC at 0, which the test checks.
    if (model >= 0 && model <= 4 && zx::pdbinfo3a.atomCharge[i] != 0.0f &&
        zx::pdbinfo3a.atomCharge[j] != 0.0f) {
      plainCoulomb(model, true, false, i, j, d2, r, rij, rsc, rc1, rc2, e, f);
      for (int c = 1; c <= 3; ++c) f[c] = sC * f[c];
      eC += sC * e;
      addPair(fC, i, j, f);
    }
  }
}

void plainShortRange(int model, float aSC, float rcutV, float rcutC, float& eV,
                     std::vector<float>& fV, float& eC, std::vector<float>& fC) {
  // For rcutC 14 Å, rc1 is about 0.0714 and rc2 about 0.0051.
  const float rc1 = 1.0f / rcutC, rc2 = rc1 * rc1, L1 = float(int(rcutV * rcutV));
  eV = eC = 0.0f;
  std::fill(fV.begin(), fV.end(), 0.0f);
  std::fill(fC.begin(), fC.end(), 0.0f);
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    plainRun(model, i, zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV[i],
             zx::pairlvdw.nnbPairLV[i], false, L1, aSC, rc1, rc2, eV, fV.data(), eC, fC.data());
    if (zx::pair1234.nPairL14V[i] > 0)
      plainRun(model, i, zx::pair1234.pair14VList, zx::pair1234.startPairL14V[i],
               zx::pair1234.nPairL14V[i], true, L1, aSC, rc1, rc2, eV, fV.data(), eC,
               fC.data());
  }
  // With no Coulomb model, eC and fC stay at the zeros set above.
  if (model < 0 || model > 4) return;
  // 332 multiplies the finished sums rather than each pair, matching where the term applies it.
  for (size_t k = 1; k < fC.size(); ++k) fC[k] *= 332.0f;
  eC *= 332.0f;
}

void plainLongRange(int model, float rcutV, float rcutC, float& eC, std::vector<float>& fC) {
  const float rc1 = 1.0f / rcutC, rc2 = rc1 * rc1;
  // Zone R2 is L1 ≤ d2 < L2: with cut-offs 8 and 14 Å, that is 64 ≤ d2 < 196.
  const float L1 = float(int(rcutV * rcutV)), L2 = float(int(rcutC * rcutC));
  const float* xyz = zx::pdbinfo4.atomXYZ;
  eC = 0.0f;
  std::fill(fC.begin(), fC.end(), 0.0f);
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    const int k0 = zx::paircl.startnbPairLC[i];
    for (int k = k0; k < k0 + zx::paircl.nnbPairLC[i]; ++k) {
      const int j = zx::paircl.nbpairListC[k];
      float rij[4], d2 = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        rij[c] = zx::at3(xyz, j)[c] - zx::at3(xyz, i)[c];
        d2 += rij[c] * rij[c];
      }
      if (!(L1 <= d2 && d2 < L2)) continue;
      const float r = std::sqrt(d2);
      if (zx::pdbinfo3a.atomCharge[i] == 0.0f || zx::pdbinfo3a.atomCharge[j] == 0.0f) continue;
      float e, f[4];
      // Soft core off: model 4 still uses its soft-core routine, with radius 1 because zoneR2 is
      // set.
      plainCoulomb(model, false, true, i, j, d2, r, rij, 0.0f, rc1, rc2, e, f);
      eC += e;
      addPair(fC.data(), i, j, f);
    }
  }
  for (size_t k = 1; k < fC.size(); ++k) fC[k] *= 332.0f;
  eC *= 332.0f;
}

TEST(NonBondPlain, SameBitsAsOnePairAtATime) {
  OutputCapture out;
  const std::vector<FixAtom> atoms = villinAtoms();
  std::vector<float> q;
  for (size_t k = 0; k < atoms.size(); ++k)  // every seventh atom uncharged
    q.push_back(k % 7 == 3 ? 0.0f : 0.6f * std::sin(1.3f * float(k)));
  fillAtoms(atoms, q, {5, 77, 300, 301, 596});
  // Lists with close pairs too, so that soft cores are met; 1-4 pairs up to 4 Å.
  buildLists(2.6f, 9.0f, 7.0f, 15.0f, 1.5f);
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fV(size_t(3 * n + 1)), fC(fV), fH(fV), pV(fV), pC(fV);
  // Models 0 to 4 are the Coulomb models. Model 5 checks that the van der Waals term still matches
  // while Coulomb stays zero.
  for (int model = 0; model <= 5; ++model) {
    SCOPED_TRACE(model);
    setModel(model, 2, 4, 9, 5);
    float eV, eC, eH, rV, rC;
    zx::allAtVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n,
                           zx::moveatom.nmoveatom, zx::moveatom.moveAtomList,
                           zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName,
                           zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV,
                           zx::pairlvdw.nnbPairLV, zx::pair1234.pair14VList,
                           zx::pair1234.startPairL14V, zx::pair1234.nPairL14V,
                           zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype,
                           zx::vdwpar12ab.vdwPar12, 0.65f, 8.0f, 14.0f, eV, fV.data(), eC,
                           fC.data(), eH, fH.data());
    // The counter as the list term left it. In model 3 the plain run must add exactly that many
    // again.
    const int calls = zx::controlcall01.nCallCount;
    plainShortRange(model, 0.65f, 8.0f, 14.0f, rV, pV, rC, pC);
    if (model == 3) {
      EXPECT_EQ(zx::controlcall01.nCallCount, 2 * calls);
    }
    EXPECT_EQ(eV, rV);
    EXPECT_EQ(eC, rC);
    EXPECT_EQ(fV, pV);
    EXPECT_EQ(fC, pC);
    if (model == 5) {
      EXPECT_EQ(eC, 0.0f);
    }
    // Zone R2 has only Coulomb pairs, so it is checked only for models 0 to 4. A non-zero eC shows
    // the 8 to 14 Å zone held charged pairs.
    if (model <= 4) {
      zx::allAtVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n,
                           zx::moveatom.nmoveatom, zx::moveatom.moveAtomList,
                           zx::paircl.nbpairListC, zx::paircl.startnbPairLC,
                           zx::paircl.nnbPairLC, 8.0f, 14.0f, eC, fC.data());
      plainLongRange(model, 8.0f, 14.0f, rC, pC);
      EXPECT_EQ(eC, rC);
      EXPECT_EQ(fC, pC);
      EXPECT_NE(eC, 0.0f);
    }
  }
}

}  // namespace
