// Dynamics of a real protein: villin headpiece (1VII) completed by the program with its
// force field, the pair lists and the force drivers linked as the program links them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "energy/hb128Triplets.h"
#include "pairlist/nonbondListVCS.h"
#include "records/defgeom.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"
#include "io/units.h"
#include "../../testutil/testState.h"
#include "../mdProteinRun.h"
#include "../mdRunFixture.h"

namespace {

using zx::at3;

class MdProtein : public zxtest::MdProteinRun {
 protected:
  // Largest |r − b0| of the bonds with hydrogen at the dynamics coordinates.
  static float worstHydrogenBond() {
    const zx::Defgeom12& g = zx::defgeom12;
    float worst = 0.0f;
    for (int b = g.nbond12nH + 1; b <= g.nbond12; ++b) {
      const float* xi = at3(zx::mdatxyz.atomXYZmd, g.bond12List12[2 * b - 1]);
      const float* xj = at3(zx::mdatxyz.atomXYZmd, g.bond12List12[2 * b]);
      float d2 = 0.0f;
      for (int c = 1; c <= 3; ++c) d2 += (xi[c] - xj[c]) * (xi[c] - xj[c]);
      worst = std::fmax(worst, std::fabs(std::sqrt(d2) - g.bPar[2 * b]));
    }
    return worst;
  }
};

// The run sequence with "$doZOvu" on the completed protein: 100 steps with SHAKE on the
// bonds with hydrogen and two time-step levels; it ends normally, writes the trajectories,
// both snapshots, the final structure and its H-bond table, with finite energies, a sound
// temperature and every constrained bond at its length. (The relaxation of the deposited
// structure heats it by about 250 K in the first 0.2 ps, faster than the ramp of the run
// sequence cools.)
TEST_F(MdProtein, RunSequenceRunsDynamicsOfTheCompletedProtein) {
  const int status = runProgram(
      "$doZOvu\n$runMDnstep 99\n$initMDTemp 300.0\n$bathMDTemp 300.0\n$shake 1\n"
      "$multStepF2 2\n$nwtra 50\n$mdXYZtra\n");
  ASSERT_EQ(status, 0) << out_;
  EXPECT_NE(out_.find("eqvilibration zOvu is done"), std::string::npos) << out_;
  EXPECT_EQ(zx::mdrungv.nstepTotal, 100);
  for (const char* f : {"xyzMd.tra", "engMd.tra", "molMdRes0001.pdb", "molMdRes0002.pdb",
                        "molMdFin.pdb"})
    EXPECT_TRUE(std::filesystem::exists(f)) << f;
  ASSERT_EQ(zx::engtra01.nSnap, 2);
  for (int s = 1; s <= 2; ++s) {
    const float T = zx::engtra02.engTra[s][14];
    EXPECT_GT(T, 150.0f) << s;
    EXPECT_LT(T, 600.0f) << s;
    EXPECT_TRUE(std::isfinite(zx::engtra02.engTra[s][11])) << s;  // ePOTENT
  }
  ASSERT_GT(zx::defgeom12.nbond12, zx::defgeom12.nbond12nH);
  EXPECT_LT(worstHydrogenBond(), 1e-3f);
  int atoms = 0;
  for (const std::string& l : zxtest::linesOf(zxtest::slurp("molMdFin.pdb")))
    atoms += l.compare(0, 4, "ATOM") == 0 ? 1 : 0;
  EXPECT_EQ(atoms, zx::pdbinfo3a.natom);

  // The H-bond table after the dynamics lists the triplets of the final structure, each
  // within the 3.5 A cut-off there, with their total: a fresh search on pair lists built
  // on that structure finds as many.
  const std::vector<std::string> table = zxtest::linesOf(zxtest::slurp("mdHb128Efin.res"));
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[0], "hB128 energy List:");
  int rows = 0;
  double total = 0.0;
  for (size_t k = 2; k + 1 < table.size(); ++k) {
    ++rows;
    EXPECT_EQ(std::stoi(table[k].substr(0, 4)), rows);
    total += std::stod(table[k].substr(20, 7));
    EXPECT_LE(std::stod(table[k].substr(28, 7)), 3.5) << table[k];  // dyh
  }
  EXPECT_EQ(table.back().rfind("hB128EngTot:", 0), 0u);
  EXPECT_NEAR(std::stod(table.back().substr(16)), total, 0.01 * rows + 1e-3);
  for (int k = 1; k <= 3 * zx::pdbinfo3a.natom; ++k)
    ASSERT_EQ(zx::pdbinfo4.atomXYZ[k], zx::mdatxyz.atomXYZmd[k]) << k;
  openLog();
  zx::pairlvdw.makeVdW = zx::paircl.makeCL = zx::pairls.makeSL = 1;
  zx::initNonBondList(zx::pdbinfo4.atomXYZ, zx::pairlvdw.makeVdW, zx::paircl.makeCL,
                      zx::pairls.makeSL);
  zx::getHbTripletMoving(zx::pdbinfo4.atomXYZ);
  EXPECT_GT(rows, 10);
  EXPECT_EQ(rows, zx::hb128_03.nHBbondHxY);
}

// The first twelve residues of villin (MET 41 to GLY 52, about 200 atoms once completed)
// started at 50 K with a constant 150 K target (τ = 0.1 ps, 2 fs steps with SHAKE, short
// cut-offs to keep it cheap) are within 10% of the bath in the snapshots of 1.2 to 2 ps. Without
// coupling the relaxation of the deposited structure alone heats them to about 250 K, so
// the bath also has to take heat out.
TEST_F(MdProtein, CouplingBringsAPeptideToTheBathTemperature) {
  keepResiduesUpTo(52);
  ASSERT_EQ(runProgram("$shake 1\n$rcutV  6.0\n$rcutC  8.0\n"), 0) << out_;
  openLog();
  zx::linkSystemForceStages();
  zxtest::setRunParameters(999, 100);
  zx::mdrungv.mdTimeStep = 0.002f;
  zx::mdrungv.ntimeF2 = 2;
  testing::internal::CaptureStdout();
  zx::initMDStart(50.0f);
  zxtest::callMdRun(150.0f, 150.0f);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(zx::engtra01.nSnap, 10);
  double mean = 0.0;
  for (int s = 6; s <= 10; ++s) mean += double(zx::engtra02.engTra[s][14]) / 5.0;
  EXPECT_NEAR(mean, 150.0, 15.0);
  EXPECT_LT(worstHydrogenBond(), 1e-3f);
}

}  // namespace

// The fast forces of the steps whose energies no output reads are formed without them: a run
// with a snapshot every 16 steps stores, bit for bit, the snapshots at steps 16, 32 and 48 of
// the same run with one every 8 steps (the same trajectory, so the same forces at every step;
// the same energies at every output step), two time-step levels.
TEST_F(MdProtein, StepsBetweenOutputsChangeNoSnapshot) {
  const std::string par =
      "$doZOvu\n$runMDnstep 47\n$initMDTemp 300.0\n$bathMDTemp 300.0\n$multStepF2 2\n$mdXYZtra\n";
  ASSERT_EQ(runProgram(par + "$nwtra 8\n"), 0) << out_;
  ASSERT_EQ(zx::engtra01.nSnap, 6);
  std::vector<std::vector<float>> every8;
  for (int s = 2; s <= 6; s += 2)
    every8.emplace_back(zx::engtra02.engTra[s] + 1, zx::engtra02.engTra[s] + 1 + zx::nEngTraCol);
  const std::vector<float> xyz8(zx::mdatxyz.atomXYZmd + 1, zx::mdatxyz.atomXYZmd + 1 + 3 * zx::pdbinfo3a.natom);

  zx::closeAllUnits();
  zxtest::freshProgramState();
  zx::setMdStartStages(startStages_);
  zx::setMdRunStages(runStages_);
  ASSERT_EQ(runProgram(par + "$nwtra 16\n"), 0) << out_;
  ASSERT_EQ(zx::engtra01.nSnap, 3);
  for (int s = 1; s <= 3; ++s) {
    const std::vector<float> row(zx::engtra02.engTra[s] + 1, zx::engtra02.engTra[s] + 1 + zx::nEngTraCol);
    EXPECT_TRUE(row == every8[size_t(s - 1)]) << "snapshot " << s;
    EXPECT_NE(row[zx::engTraCol::engVDWR1 - 1], 0.0f) << s;
  }
  EXPECT_TRUE(std::equal(xyz8.begin(), xyz8.end(), zx::mdatxyz.atomXYZmd + 1));
}
