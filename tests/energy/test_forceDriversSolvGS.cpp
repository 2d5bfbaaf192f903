// The Gaussian-shell term in the force drivers: behind the solvation switch and OPT_SolvGS,
// over the moving atoms' S list in the full evaluation and over the ligand's in the ligand
// pass, and kept as stored when a later call has the switch off.
#include <gtest/gtest.h>

#include "energy/forceDrivers.h"
#include "records/energyTotals.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/solvGS.h"
#include "records/xyzPDBinfo.h"

namespace {

using namespace zx;

class SolvGSDrivers : public ::testing::Test {
 protected:
  // Two heavy atoms 3 Å apart; atom 1 lists atom 2 in the moving-atom S list, atom 2 lists
  // atom 1 in the ligand's.
  void SetUp() override {
    resetAllRecords();
    pdbinfo3a.natom = 2;
    pdbinfo2.atomName[1] = "CB";
    pdbinfo2.atomName[2] = "OG";
    const float par[7] = {0.0f, 20.0f, -1.0f, 3.5f, -0.05f, 2.0f, 0.0f};
    for (int i = 1; i <= 2; ++i) std::copy(par, par + 7, solvatgs01.solvPar[i]);
    xyz_[4] = 3.0f;
    pairls.nbpairListS[1] = 2;
    pairls.startnbPairLS[1] = 1;
    pairls.nnbPairLS[1] = 1;
    lignbondl.nbpairListSLig[1] = 1;
    lignbondl.startnbPairLSLig[2] = 1;
    lignbondl.nnbPairLSLig[2] = 1;
    option_par.OPT_SolvGS = 1;
  }
  float xyz_[3 * 2 + 1] = {};
  float eRHW_ = 0.0f, fRHW_[3 * 2 + 1] = {};
};

TEST_F(SolvGSDrivers, TermRunsBehindItsSwitchesOverItsList) {
  const AllForceSlots s = systemForceSlots(eRHW_, fRHW_);
  initAllForce(enforcewf.fcall, xyz_, 0, 0, 1, s);
  const float e = enforcesolgs.eSolvGS, f1 = enforcesolgs.atomSolFr[1];
  EXPECT_GT(e, -1.0f);  // atom 1 only: its dGref, raised by its neighbour (alfa < 0)
  EXPECT_EQ(enforcesolgs.sEn[2], -1.0f);  // atom 2 drives no moving-atom run
  EXPECT_NE(f1, 0.0f);
  EXPECT_EQ(enforcesolgs.atomSolFr[4], -f1);
  // Switch off, or the option off: the slot keeps what the last evaluation stored.
  xyz_[4] = 4.0f;
  initAllForce(enforcewf.fcall, xyz_, 0, 0, 0, s);
  option_par.OPT_SolvGS = 0;
  initAllForce(enforcewf.fcall, xyz_, 0, 0, 1, s);
  EXPECT_EQ(enforcesolgs.eSolvGS, e);
  EXPECT_EQ(enforcesolgs.atomSolFr[1], f1);
  // The ligand pass: the ligand's S list (atom 2's run), into the ligand energy.
  option_par.OPT_SolvGS = 1;
  xyz_[4] = 3.0f;
  MdLigEnergies lig{};
  initAllForceLig(enforcewf.fcall, xyz_, ligandSlots(lig));
  EXPECT_EQ(lig.engSolvLG, e);  // the same pair seen from atom 2, same parameters
  EXPECT_EQ(enforcesolgs.sEn[1], -1.0f);
  EXPECT_EQ(enforcesolgs.atomSolFr[1], f1);
}

}  // namespace
