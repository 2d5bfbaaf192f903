// The ligand's energy terms on the completed ubiquitin (1UBQ, 1231 atoms) with residues
// 47-49 as the ligand, against an independent sum: each term of the whole molecule, once as
// it stands and once with the ligand's interactions taken out (its charges and van der
// Waals types 0, the bonded terms with a ligand atom and the hb128 triplets with a ligand
// atom of weight 0), over the moving atoms' own lists and the full-system term routines. The
// difference is the ligand's share of the term and must equal the ligand pass's record.
//
// The totals are float sums of 10^3 to 10^5 terms of either sign, summed in other orders than
// the ligand's, so the difference carries the rounding of those sums: of order sqrt(n)·6e-8
// of their magnitude, 2e-5 relative for 10^5 pairs. The tolerance is 1e-5 of the sum of the
// magnitudes of the two totals plus 1e-4 kcal/mol (measured: at most 2.3e-4 kcal/mol, in the
// bonds, of 612). What it guards against is larger by far: the scaled 1-4 pairs with a
// lower-numbered atom outside the ligand (about 1 kcal/mol of van der Waals and 0.5 of
// Coulomb here) and the hb128 triplets without a ligand atom (88 kcal/mol).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "../testutil/simdLanes.h"
#include "energy/forceDrivers.h"
#include "energy/hb128Triplets.h"
#include "energy/ligandPass.h"
#include "math/simdSet.h"
#include "pairlist/nonbondListVCS.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/solvGS.h"
#include "records/xyzPDBinfo.h"

namespace {

using namespace zx;

constexpr int nTerm = 9;
const char* const termName[nTerm] = {"bond",       "angle",      "improper",
                                     "torsion",    "vdW R1",     "Coulomb R1",
                                     "Coulomb R2", "hb128",      "Gaussian shell"};

// In electrostatics models 1 and 2 (the default).
class LigandUbiquitin : public zxtest::CompletionRunTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CompletionRunTest::SetUp();
    zxtest::put("ligRes.inp", "LIGRES  47  49\n");
    completeUbiquitin("$LigRes\n$SolvGS\n$coulEnVar " + std::to_string(GetParam()) + "\n");
    ASSERT_EQ(coulpar01.coulEnVar, GetParam());
    openUnit(kanal00.kanalRunOut, "check.log", "replace");
  }
  bool inLigand(int i) const { return liginfo03.ligAtomFlag[i] > 0; }
  bool anyInLigand(const int* atoms, int n) const {
    for (int k = 0; k < n; ++k)
      if (inLigand(atoms[k])) return true;
    return false;
  }

  // Pair lists, hb128 triplets with their weights, and every term of the full evaluation at
  // the working coordinates: the term energies into e.
  void wholeMolecule(double* e) {
    const float* xyz = pdbinfo4.atomXYZ;
    pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 1;
    initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
    getHbTripletMoving(xyz);
    setHb128TermWeights();
    for (int t = 1; t <= hb128_03.nHBbondHxY; ++t)
      if (anyInLigand(hb128_03.hbTripYHX[t] + 1, 3) && ligandOut_) hb128_04.hB128WfList[t] = 0.0f;
    enforcewf.fcall = 0;
    initAllForce(enforcewf.fcall, xyz, 1, 1, 1, systemForceSlots(eRstHW1RS_, restr1RHW_.data()));
    const Enforcef1& f1 = enforcef1;
    const float values[nTerm] = {f1.eVbondDef, f1.eVangDef, f1.eImpDef,        f1.eTorsDef,
                                 f1.engVDWR1,  f1.engCOULR1, enforcef2.engCOULR2, f1.engHb128,
                                 enforcesolgs.eSolvGS};
    for (int k = 0; k < nTerm; ++k) e[k] = values[k];
  }

  // The ligand's interactions out of the force field.
  void takeLigandOut() {
    ligandOut_ = true;
    for (int i = 1; i <= pdbinfo3a.natom; ++i)
      if (inLigand(i)) pdbinfo3a.atomCharge[i] = 0.0f, pdbinfo3a.VDWtype[i] = 0;
    for (int b = 1; b <= defgeom12.nbond12; ++b)
      if (anyInLigand(defgeom12.bond12List12 + 2 * b - 1, 2)) defgeom12.bPar[2 * b - 1] = 0.0f;
    for (int a = 1; a <= defgeom123.nTrip123; ++a)
      if (anyInLigand(defgeom123.trip123List + 3 * a - 2, 3)) defgeom123.angPar[2 * a - 1] = 0.0f;
    for (int m = 1; m <= defgeomimp1234.nImp1234; ++m)
      if (anyInLigand(defgeomimp1234.quarImp1234L + 4 * m - 3, 4))
        defgeomimp1234.impPar[2 * m - 1] = 0.0f;
    for (int t = 1; t <= defgeom1234.nQuar1234; ++t)
      if (anyInLigand(defgeom1234.quar1234List + 4 * t - 3, 4))
        for (int p = 16 * t - 15; p <= 16 * t; ++p) defgeom1234.torsPar[p] = 0.0f;
  }

  bool ligandOut_ = false;
  float eRstHW1RS_ = 0.0f;
  std::vector<float> restr1RHW_ = std::vector<float>(3 * atomMAX + 1, 0.0f);
};

// Every component of the non-bonded forces in the records is finite.
void expectFiniteNonBondedForces(const char* what) {
  const int n = 3 * pdbinfo3a.natom;
  int bad = 0;
  for (const float* f : {enforcef1.vdwForceR1, enforcef1.coulForceR1, enforcef2.coulForceR2})
    for (int k = 1; k <= n; ++k) bad += std::isfinite(f[k]) ? 0 : 1;
  EXPECT_EQ(bad, 0) << what << ": force components not finite";
}

TEST_P(LigandUbiquitin, TermsAreTheWholeMoleculeLessTheMoleculeWithoutTheLigand) {
  ASSERT_EQ(liginfo03.nAtomInLig, pdbinfo3b.stopAtInRes[49] - pdbinfo3b.startAtInRes[47] + 1);
  // The fixture holds what the ligand record must get right: scaled 1-4 pairs of a ligand
  // atom with a lower-numbered atom outside the ligand (across the peptide bond 46-47), and
  // hb128 triplets with and without a ligand atom.
  int n14Below = 0;
  for (int m = 1; m <= liginfo03.nAtomInLig; ++m) {
    const int i = liginfo03.atomInLigList[m];
    for (int k = pair1234.startPairL14V[i]; k < pair1234.startPairL14V[i] + pair1234.nPairL14V[i]; ++k)
      n14Below += pair1234.pair14VList[k] < i && !inLigand(pair1234.pair14VList[k]) ? 1 : 0;
  }
  EXPECT_GT(n14Below, 0);

  // The whole molecule and the ligand pass in every lane set the processor runs, then the
  // molecule without the ligand in each again.
  std::vector<int> sets;
  for (int w : {4, 8, 16})
    if (simdRuns(w)) sets.push_back(w);
  double all[3][nTerm], rest[3][nTerm];
  MdLigEnergies ligs[3]{};
  std::vector<float> sEn;
  for (size_t s = 0; s < sets.size(); ++s) {
    const zxtest::SimdLanes chosen(sets[s]);
    SCOPED_TRACE("lanes " + std::to_string(sets[s]));
    wholeMolecule(all[s]);
    expectFiniteNonBondedForces("whole molecule");
    sEn.assign(enforcesolgs.sEn, enforcesolgs.sEn + pdbinfo3a.natom + 1);
    ligflag01.ligSelFlag = 1;  // as the energy report and the dynamics set it
    ligandTermsAt(pdbinfo4.atomXYZ, ligs[s]);
    expectFiniteNonBondedForces("ligand pass");
    EXPECT_EQ(ligs[s].restr1EngLG, 0.0f);
    EXPECT_EQ(ligs[s].eRstHW1MLLG, 0.0f);
  }
  int nTripLig = 0;
  for (int t = 1; t <= hb128_03.nHBbondHxY; ++t) nTripLig += anyInLigand(hb128_03.hbTripYHX[t] + 1, 3);
  EXPECT_GT(nTripLig, 0);
  EXPECT_LT(nTripLig, hb128_03.nHBbondHxY);

  takeLigandOut();
  for (size_t s = 0; s < sets.size(); ++s) {
    const zxtest::SimdLanes chosen(sets[s]);
    wholeMolecule(rest[s]);
  }

  // The Gaussian shell is a sum of per-atom energies: the ligand's share is that of its heavy
  // atoms in the whole molecule.
  double ligGS = 0.0;
  for (int m = 1; m <= liginfo03.nAtomInLig; ++m) {
    const int i = liginfo03.atomInLigList[m];
    if (pdbinfo2.atomName[i].at(1) != 'H' && solvatgs01.solvPar[i][3] != 0.0f) ligGS += double(sEn[size_t(i)]);
  }
  for (size_t s = 0; s < sets.size(); ++s) {
    SCOPED_TRACE("lanes " + std::to_string(sets[s]));
    const MdLigEnergies& lig = ligs[s];
    const double ligRecord[nTerm] = {lig.eVbondDefLG, lig.eVangDefLG,  lig.eImpDefLG,
                                     lig.eTorsDefLG,  lig.engVDWR1LG,  lig.engCOULR1LG,
                                     lig.engCOULR2LG, lig.hBHxYeng128Lg, lig.engSolvLG};
    for (int k = 0; k < nTerm; ++k) {
      const double share = k == 8 ? ligGS : all[s][k] - rest[s][k];
      const double tol = 1e-5 * (std::fabs(all[s][k]) + std::fabs(rest[s][k])) + 1e-4;
      EXPECT_NEAR(ligRecord[k], share, tol)
          << termName[k] << ": whole " << all[s][k] << ", without the ligand " << rest[s][k];
      EXPECT_NE(ligRecord[k], 0.0) << termName[k];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, LigandUbiquitin, testing::Values(1, 2));

}  // namespace
