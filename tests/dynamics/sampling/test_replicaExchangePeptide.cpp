// A whole replica-exchange job on a small peptide (the first twelve residues of villin, about
// 200 atoms, completed and parametrised by the program): 3 replicas from 300 K, 200 steps per
// MD cycle, 3 exchange cycles, as a C++ caller runs it after the program's set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdSystemStages.h"
#include "dynamics/sampling/replicaExchange.h"
#include "records/replicaEx.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "../mdRunFixture.h"
#include "../mdProteinRun.h"

namespace {

class ReplicaExchangePeptide : public zxtest::MdProteinRun {
 protected:
  void SetUp() override {
    MdProteinRun::SetUp();
    keepResiduesUpTo(52);
  }
  int count(const std::string& file, const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : zxtest::linesOf(zxtest::slurp(file.c_str())))
      n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace

// The ladder is geometric; every replica has its start file, its energy trajectory with a
// record per snapshot of every cycle and its lowest-energy snapshot file per cycle; the
// exchange log holds both probabilities of every pair of every cycle; and the final file of
// the lowest replica restarts the program's dynamics.
TEST_F(ReplicaExchangePeptide, ThreeReplicasThreeExchangeCycles) {
  ASSERT_EQ(runProgram("$shake 1\n$rcutV  6.0\n$rcutC  8.0\n"), 0) << out_;
  const int natom = zx::pdbinfo3a.natom;
  ASSERT_GT(natom, 150);

  // the set-up of a C++ caller after the program's set-up: run log, force stages, start
  openLog();
  zx::linkSystemForceStages();
  zxtest::setRunParameters(0, 100);
  zx::mdrungv.mdTimeStep = 0.002f;
  zxtest::setRepLicaControl(99, 199, 20, 3);
  testing::internal::CaptureStdout();
  zx::initMDStart(300.0f);
  zx::initRepLicaSet();
  int nExchCycle = 3;
  zx::runMdRepLExcOpt(nExchCycle);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();

  for (int i = 2; i <= zx::nRepLicaMAX; ++i)
    EXPECT_NEAR(zx::repl012.tempRepL[i] / zx::repl012.tempRepL[i - 1], 1.1f, 1e-6f) << i;
  EXPECT_EQ(zx::repl002.nMDsimCycle, 3);
  EXPECT_EQ(zx::repl002.nSnapMixMdRun, 10);
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    const std::string rrrr = "000" + std::to_string(r);
    EXPECT_EQ(count("mMdRepL" + rrrr + ".0000.pdb", "ATOM"), natom);
    const std::string tra = "eMdRepL" + rrrr + ".tra";
    EXPECT_EQ(count(tra, "#NTV ansamble TempTarget(K):"), 3);
    EXPECT_EQ(count(tra, "$END"), 30);
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(count("mMdRepL" + rrrr + ".eMin.000" + std::to_string(c) + ".pdb", "ATOM"), natom)
          << c;
    // the averaged temperature of each replica's run in the last cycle is near its slot's
    const float T = zx::repl031.mdEngRepLav[9 * 3 * 2 + 9 * (r - 1) + 9];
    EXPECT_NEAR(T, zx::repl012.tempRepL[r], 0.2f * zx::repl012.tempRepL[r]);
    EXPECT_EQ(zx::repl010.nStepTraRepL[r], 30);
  }
  EXPECT_FALSE(std::filesystem::exists("mMdRepL0004.0000.pdb"));

  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    const int base = 2 * 3 * (c - 1);
    EXPECT_EQ(zx::repl030.expDeltaExch[base + 1], 0.0f);
    EXPECT_EQ(zx::repl030.expDeltaExch[base + 2], 0.0f);
    for (int i = 2; i <= 3; ++i) {
      const float pDown = zx::repl030.expDeltaExch[base + 2 * i - 1];
      const float pUp = zx::repl030.expDeltaExch[base + 2 * i];
      EXPECT_EQ(std::fmax(pDown, pUp), 1.0f) << i;
      EXPECT_GT(std::fmin(pDown, pUp), 0.0f) << i;
      EXPECT_TRUE(pDown < 1.0f || zx::repl030.doRepLexch[base + 2 * i - 1] == 1) << i;
      EXPECT_TRUE(pUp < 1.0f || zx::repl030.doRepLexch[base + 2 * i] == 1) << i;
    }
  }

  // replica 1's final file of each cycle, numbered with its last snapshot; the last one read
  // by the program's dynamics start as its restart file
  for (const char* f : {"molMdFin.0001.0010.pdb", "molMdFin.0001.0020.pdb",
                        "molMdFin.0001.0030.pdb"})
    EXPECT_EQ(count(f, "ATOM"), natom) << f;
  std::filesystem::copy_file("molMdFin.0001.0030.pdb", "mdXYZVin.pdb");
  zx::closeAllUnits();
  ASSERT_EQ(runProgram("$shake 1\n$rcutV  6.0\n$rcutC  8.0\n$doZOvu\n$mdRestart\n"
                       "$runMDnstep 9\n$nwtra 10\n$bathMDTemp 300.0\n"),
            0)
      << out_;
  EXPECT_NE(zxtest::slurp("Tuvrak.out").find("MD RESTART: from ./mdXYZVin.pdb !"), std::string::npos);
  EXPECT_EQ(zx::mdrungv.nstepTotal, 400 + 10);
  EXPECT_EQ(zx::filedat10.nRecPdb, 30 + 1);
}
