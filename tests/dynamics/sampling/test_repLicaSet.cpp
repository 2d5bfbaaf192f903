// The replica-exchange set-up and its checks, the choice of each replica's next state after an
// MD cycle, and the snapshot-store check of the MD cycle, on the dipeptide and filled records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/sampling/replicaExchange.h"
#include "math/random.h"
#include "records/mdDynamics.h"
#include "records/replicaEx.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "io/units.h"
#include "../../run/runFixture.h"
#include "../mdFragment.h"
#include "../mdRunFixture.h"

namespace {

// The dipeptide started at 300 K, with 3 replicas from 300 K in steps of 30 K.
class RepLicaSet : public testing::Test {
 protected:
  void SetUp() override {
    zxtest::loadFragment(frag_);
    zxtest::nameFragment(15, 1);
    zxtest::setRunParameters(19, 10);
    zx::initMDStart(300.0f);
    zxtest::setRepLicaControl(19, 29, 10, 1);
  }
  // The ATOM records of a PDB file written by the run.
  std::vector<std::string> atomRecords(const std::string& file) const {
    std::vector<std::string> atoms;
    for (const std::string& l : zxtest::linesOf(run_.read(file)))
      if (l.compare(0, 4, "ATOM") == 0) atoms.push_back(l);
    return atoms;
  }

  zxtest::RunDir run_;
  zxtest::MdFragment frag_ = zxtest::leuSerFragment();
  zxtest::LinkRunStages link_{frag_};
};

struct ControlCase {
  const char* what;
  int nRepLica;
  float tempRepL0, dTempRepL;
  int nCycles;
  const char* pdbFinFile;
  const char* message;  // "" for none
};

}  // namespace

// The start check of a replica-exchange job, case by case: a value outside its limit stops the
// run with a message naming it.
TEST_F(RepLicaSet, StartCheckOfTheControlValues) {
  const ControlCase cases[] = {
      {"valid", 3, 300.0f, 30.0f, 100, "./molMdFin.pdb", ""},
      {"no replica", 0, 300.0f, 30.0f, 3, "./molMdFin.pdb",
       "number of replicas nRepLica = 0, allowed 1 to nRepLicaMAX = 8 (replicaEx)"},
      {"nine replicas", 9, 300.0f, 30.0f, 3, "./molMdFin.pdb",
       "number of replicas nRepLica = 9, allowed 1 to nRepLicaMAX = 8 (replicaEx)"},
      {"no lowest temperature", 3, 0.0f, 30.0f, 3, "./molMdFin.pdb",
       "lowest temperature tempRepL0 = 0 K, it must be above 0"},
      {"flat ladder", 3, 300.0f, 0.0f, 3, "./molMdFin.pdb",
       "temperature increment dTempRepL = 0 K, it must be above 0"},
      {"falling ladder", 3, 300.0f, -30.0f, 3, "./molMdFin.pdb",
       "temperature increment dTempRepL = -30 K, it must be above 0 (a ladder that falls "
       "inverts the acceptance)"},
      {"101 cycles", 3, 300.0f, 30.0f, 101, "./molMdFin.pdb",
       "number of MD cycles = 101, allowed at most nMdCycleMAX = 100 (replicaEx)"},
      {"short final-file name", 3, 300.0f, 30.0f, 3, "a.b",
       "final-file name pdbFinFile \"a.b\" is shorter than 4 characters"},
      {"rigid bodies", 3, 300.0f, 30.0f, 3, "./molMdFin.pdb",
       "rigid bodies ($rigidBodyMd) are on: the replica runs make no rigid-body step"},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::RunDir run;
    zx::repl012.nRepLica = c.nRepLica;
    zx::repl012.tempRepL0 = c.tempRepL0;
    zx::repl012.dTempRepL = c.dTempRepL;
    zx::filedat06.pdbFinFile = c.pdbFinFile;
    zx::option_par.OPT_RigidBodyMd = std::string(c.what) == "rigid bodies" ? 1 : 0;
    const int status =
        zxtest::stopStatusOf([&] { zx::checkRepLicaControl("initRepLica", c.nCycles); });
    if (std::string(c.message).empty()) {
      EXPECT_EQ(status, -1);
      continue;
    }
    EXPECT_EQ(status, zx::exitFatal);
    EXPECT_NE(run.log().find(std::string("initRepLica: ERROR! ") + c.message), std::string::npos)
        << run.log();
    EXPECT_NE(run.out().find("Error: initRepLica: "), std::string::npos) << run.out();
  }
}

// The seed product is made in 64 bits: 1000003·3·1000·7 = 21000063000 overflows 32 bits.
TEST(RepLicaSeed, ProductInSixtyFourBitsReducedToTheGeneratorsRange) {
  EXPECT_EQ(zx::repLicaSeed(1000003, 1000, 7), 63000);
  EXPECT_EQ(zx::repLicaSeed(-5, 10, 2), 300);
  EXPECT_EQ(zx::repLicaSeed(20, 30, 3), 5400);
}

// The set-up: the geometric ladder in all eight slots, one set-up run per replica chained from
// the state the previous one left, each replica's state, names, unit and start file, and one
// draw of the exchange step's generator per replica.
TEST_F(RepLicaSet, SetUpChainsOneRunPerReplicaUpTheLadder) {
  const std::vector<float> xyz0(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 3 * zx::atomMAX + 1);
  const std::vector<float> vel0(zx::mdatvel.atomVel, zx::mdatvel.atomVel + 3 * zx::atomMAX + 1);
  const std::vector<float> velm0(zx::mdatvel.atomVelm, zx::mdatvel.atomVelm + 3 * zx::atomMAX + 1);
  const std::vector<float> velp0(zx::mdatvel.atomVelp, zx::mdatvel.atomVelp + 3 * zx::atomMAX + 1);
  const zx::Mdrungv run0 = zx::mdrungv;
  const zx::RandomState gen0 = zx::randomState;
  zx::initRepLicaSet();

  for (int i = 1; i <= zx::nRepLicaMAX; ++i)
    EXPECT_NEAR(double(zx::repl012.tempRepL[i]), 300.0 * std::pow(1.1, i - 1),
                2e-6 * double(zx::repl012.tempRepL[i]))
        << i;
  EXPECT_FLOAT_EQ(zx::repl012.tempRepL[4], 399.3f);
  const zx::RandomState after = zx::randomState;
  zx::randomState = gen0;  // seeded by the start velocities: the replay draws three numbers
  float u = 0.0f;
  int seed = 0;
  for (int k = 1; k <= 3; ++k) zx::random(u, seed);
  EXPECT_EQ(zx::randg01.randSeed, seed);
  EXPECT_EQ(zx::randg01.randNumb, u);
  EXPECT_EQ(after.a, zx::randomState.a);
  EXPECT_EQ(after.nUsed, zx::randomState.nUsed);

  EXPECT_EQ(zx::mdrungv.bathMDTemp, zx::repl012.tempRepL[3]);

  // the same three runs by hand, each from where the previous ended
  const int n3 = 3 * frag_.natom;
  std::vector<float> states(zx::repl020.xyzRepL, zx::repl020.xyzRepL + 3 * n3 + 1);
  std::vector<float> vels(zx::repl020.velRepL, zx::repl020.velRepL + 3 * n3 + 1);
  std::copy(xyz0.begin(), xyz0.end(), zx::mdatxyz.atomXYZmd);
  std::copy(vel0.begin(), vel0.end(), zx::mdatvel.atomVel);
  std::copy(velm0.begin(), velm0.end(), zx::mdatvel.atomVelm);
  std::copy(velp0.begin(), velp0.end(), zx::mdatvel.atomVelp);
  zx::mdrungv = run0;
  zx::mdrungv.writeTraFile = 0;
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    zx::mdrungv.nstepTotal = 0;
    zxtest::callMdRun(zx::repl012.tempRepL[r], zx::repl012.tempRepL[r]);
    for (int k = 1; k <= n3; ++k) {
      ASSERT_EQ(states[size_t(n3 * (r - 1) + k)], zx::mdatxyz.atomXYZmd[k]) << k;
      ASSERT_EQ(vels[size_t(n3 * (r - 1) + k)], zx::mdatvel.atomVel[k]) << k;
    }
    EXPECT_EQ(zx::repl010.nTimeStepRepL[r], 20);
  }
  EXPECT_NE(states[1], states[size_t(n3 + 1)]);

  EXPECT_EQ(zx::repl000.mdEngRepLtraf[3], "eMdRepL0003.tra");
  EXPECT_EQ(zx::repl000.mMdRepLPDBf[3], "mMdRepL0003");
  EXPECT_EQ(zx::repl000.kanalmdEngRepLtraf[3], 53);
  EXPECT_EQ(zx::kanal05.kanalPDBtra, 34);
  EXPECT_FALSE(zx::fileExists("mMdRepL0004.0000.pdb"));

  // replica 2's start file: the time and steps of its run, its temperature, 19 energy
  // lines, its coordinates
  const std::vector<std::string> start = zxtest::linesOf(run_.read("mMdRepL0002.0000.pdb"));
  ASSERT_GE(start.size(), 24u);
  EXPECT_EQ(start[0], "REMARK: Md result : MdTime(ps):       0.0200");
  EXPECT_EQ(start[1], "$nstep:          20");
  EXPECT_EQ(start[2], "$ tgT(K):   330.0");
  EXPECT_EQ(start[3], "$ENERGY:   :Kcal");
  EXPECT_EQ(start[9].substr(0, 12), "hBHxYeng128:");
  EXPECT_EQ(start[22].substr(0, 10), "engTotal :");
  EXPECT_EQ(start[23], "REMARK: PDB:");
  const std::vector<std::string> atoms = atomRecords("mMdRepL0002.0000.pdb");
  ASSERT_EQ(int(atoms.size()), frag_.natom);
  for (int i = 1; i <= frag_.natom; ++i)
    for (int c = 1; c <= 3; ++c)
      ASSERT_NEAR(std::stof(atoms[size_t(i - 1)].substr(size_t(22 + 8 * c), 8)),
                  states[size_t(n3 + 3 * i - 3 + c)], 5.01e-4f);
  EXPECT_EQ(start.back(), "END");
  EXPECT_NE(run_.log().find("initRepLica: FINISH!!"), std::string::npos);
}

// After an MD cycle each replica continues from its snapshot of lowest engPOTENT1 (the earlier
// of two equal ones), written to its file; each term's minimum and snapshot are recorded. A
// cycle without snapshots leaves every replica's state, with a warning and no file.
TEST_F(RepLicaSet, NextStateIsTheSnapshotOfLowestEnergy) {
  const int n3 = 3 * frag_.natom, S = 3;
  zx::repl012.nRepLica = 2;
  zx::repl002.nSnapMixMdRun = S;
  zx::repl000.mMdRepLPDBf[1] = "mMdRepL0001";
  zx::repl000.mMdRepLPDBf[2] = "mMdRepL0002";
  const float term2[2][S] = {{5.0f, 2.0f, 2.0f}, {-1.0f, 0.0f, -3.0f}};
  const float term9[2][S] = {{310.0f, 290.0f, 300.0f}, {300.0f, 330.0f, 330.0f}};
  for (int r = 1; r <= 2; ++r) {
    zx::repl050.eTxShiftRepL[r] = 9 * S * (r - 1) + 1;
    zx::repl050.txShiftRepL[r] = n3 * S * (r - 1) + 1;
    for (int s = 1; s <= S; ++s) {
      float* rec = zx::repl042.mdEngRepLsnap + 9 * S * (r - 1) + 9 * (s - 1);
      for (int t = 1; t <= 9; ++t) rec[t] = float(100 * t + 10 * r + s);
      rec[2] = term2[r - 1][s - 1];
      rec[9] = term9[r - 1][s - 1];
      for (int k = 1; k <= n3; ++k) {
        const int at = n3 * S * (r - 1) + n3 * (s - 1) + k;
        zx::repl042.xyzRepLsnap[at] = float(1000 * r + 100 * s) + 0.001f * float(k);
        zx::repl042.velRepLsnap[at] = float(10 * r + s) + 0.001f * float(k);
      }
    }
  }
  int cycle = 3;
  zx::getMinEngRepLTra(cycle);
  const int want[2] = {2, 3};
  for (int r = 1; r <= 2; ++r) {
    SCOPED_TRACE(r);
    const int s = want[r - 1];
    EXPECT_EQ(zx::repl043.iSnapMinRepLEngEterm[r][2], s);
    EXPECT_EQ(zx::repl043.mdEngRepL0MixMin[r][2], term2[r - 1][s - 1]);
    EXPECT_EQ(zx::repl043.iSnapMinRepLEngEterm[r][9], r == 1 ? 2 : 1);
    EXPECT_EQ(zx::repl043.iSnapMinRepLEngEterm[r][5], 1);
    for (int k = 1; k <= n3; ++k) {
      ASSERT_EQ(zx::repl020.xyzRepL[n3 * (r - 1) + k],
                float(1000 * r + 100 * s) + 0.001f * float(k));
      ASSERT_EQ(zx::repl020.velRepL[n3 * (r - 1) + k], float(10 * r + s) + 0.001f * float(k));
    }
  }
  const std::vector<std::string> file = zxtest::linesOf(run_.read("mMdRepL0002.eMin.0003.pdb"));
  ASSERT_GE(file.size(), 13u);
  EXPECT_EQ(file[0], "   REMARK: MdMinEngSnap xyzRepL:      2 nMDcylce:     3");
  EXPECT_EQ(file[1], "$ENERGY:   :Kcal");
  EXPECT_EQ(file[2], "$nRerEngTern: engPOTENT     2");
  EXPECT_EQ(file[10], "engPOTENT1      -3.00000");
  EXPECT_EQ(file[12], "REMARK: PDB:");
  const std::vector<std::string> atoms = atomRecords("mMdRepL0002.eMin.0003.pdb");
  ASSERT_EQ(int(atoms.size()), frag_.natom);
  EXPECT_EQ(atoms[0].substr(30, 8), "2300.001");

  zx::repl002.nSnapMixMdRun = 0;
  const std::vector<float> keep(zx::repl020.xyzRepL, zx::repl020.xyzRepL + 2 * n3 + 1);
  cycle = 4;
  zx::getMinEngRepLTra(cycle);
  EXPECT_TRUE(std::equal(keep.begin(), keep.end(), zx::repl020.xyzRepL));
  EXPECT_FALSE(zx::fileExists("mMdRepL0001.eMin.0004.pdb"));
  EXPECT_NE(run_.log().find("getMinEngRepLTra: WARNING! replica 2 stored no snapshot in MD cycle "
                            "4: it keeps its state, no file is written"),
            std::string::npos);

  // the alternative takes the lowest-energy state of each replica's run
  for (int k = 1; k <= 2 * n3; ++k) zx::repl044.xyzRepLmin[k] = -float(k);
  zx::repl044.mdEngRepLmin[1][2] = -42.0f;
  cycle = 5;
  zx::getMinEngRepLtStep(cycle);
  EXPECT_EQ(zx::repl020.xyzRepL[n3 + 1], -float(n3 + 1));
  EXPECT_EQ(zx::repl043.mdEngRepL0MixMin[1][2], -42.0f);
  EXPECT_EQ(zxtest::linesOf(run_.read("mMdRepL0001.eMin.0005.pdb"))[0],
            "$REMARK: MdMinEngTstep xyzRepL:       1 nMDcylce:     5");
}

// Once replica 1 of the first cycle has fixed the snapshot count S of a run, the runs of all
// replicas must fit the snapshot records of a cycle (728 values): 3 runs of 30 snapshots do
// not, and the cycle stops before replica 2 runs; one run of 81 snapshots is refused before
// its first step.
TEST_F(RepLicaSet, CycleStopsWhenTheSnapshotStoresCannotHoldTheReplicaRuns) {
  zx::repl002.nwtraRepL = 1;
  zx::initRepLicaSet();
  int cycle = 1;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::doMdRepLCycle(cycle); }), zx::exitFatal);
  EXPECT_EQ(zx::repl002.nSnapMixMdRun, 30);
  EXPECT_EQ(zx::repl010.nStepTraRepL[2], 0);
  EXPECT_NE(run_.log().find("doMdRepLCycle: ERROR! snapshot store mdEngRepLsnap holds 728 values "
                            "(replicaEx); nRepLica 3 runs of nSnapMixMdRun 30 snapshots need 810"),
            std::string::npos);
  EXPECT_NE(run_.out().find("Error: doMdRepLCycle: snapshot store mdEngRepLsnap capacity 728"),
            std::string::npos)
      << run_.out();

  zx::repl012.nRepLica = 1;
  zx::repl002.ntimeRepLcyc = 80;
  zx::repl010.nStepTraRepL[1] = 0;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::doMdRepLCycle(cycle); }), zx::exitFatal);
  EXPECT_EQ(zx::repl010.nStepTraRepL[1], 0);
  EXPECT_NE(run_.log().find("mdRunRpL: ERROR! store mdEngRepLsnap of capacity 728 (replicaEx): "
                            "the run would store 729 values from place 1"),
            std::string::npos);
}
