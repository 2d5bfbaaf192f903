// The replica dynamics driver on the dipeptide: the step loop it shares with mdRun, its result
// stores and lowest-energy state, its energy trajectory and the final file of replica 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdOutput.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/sampling/mdRunRepL.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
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

// The dipeptide's fast forces with their energy shown as 1/4 bond and 3/4 torsion energy, so
// that the replica driver's engPOTENT1 (the potential less the bond, angle and improper terms)
// follows the fragment's energy.
void (*fragmentFast)(const float*, float&, float*, float&, float*, bool) = nullptr;
void splitEnergy(const float* xyz, float& eRst, float* restr, float& ePotF1, float* f1,
                 bool energies) {
  fragmentFast(xyz, eRst, restr, ePotF1, f1, energies);
  zx::enforcef1.eVbondDef = 0.25f * ePotF1;
  zx::enforcef1.eTorsDef = 0.75f * ePotF1;
}

// The state a dynamics call starts from.
struct MdState {
  std::vector<float> xyz, vel, velm, velp;
  zx::Mdrungv run;
  static std::vector<float> of(const float* a) { return {a, a + 3 * zx::atomMAX + 1}; }
  MdState()
      : xyz(of(zx::mdatxyz.atomXYZmd)), vel(of(zx::mdatvel.atomVel)),
        velm(of(zx::mdatvel.atomVelm)), velp(of(zx::mdatvel.atomVelp)), run(zx::mdrungv) {}
  void restore() const {
    std::copy(xyz.begin(), xyz.end(), zx::mdatxyz.atomXYZmd);
    std::copy(vel.begin(), vel.end(), zx::mdatvel.atomVel);
    std::copy(velm.begin(), velm.end(), zx::mdatvel.atomVelm);
    std::copy(velp.begin(), velp.end(), zx::mdatvel.atomVelp);
    zx::mdrungv = run;
  }
};

class MdRunRepL : public testing::Test {
 protected:
  void SetUp() override {
    zx::MdStartStages s = zx::mdStartStages();
    fragmentFast = s.fastForces;
    s.fastForces = splitEnergy;
    zx::setMdStartStages(s);
    zxtest::loadFragment(frag_);
    zxtest::nameFragment(15, 1);
    zxtest::setRunParameters(59, 10);
    zx::initMDStart(300.0f);
    names_[0].set("mMdRepL0001");
    names_[1].set("eMdRepL0001.tra");
  }

  // Replica 1's places in the records as the first MD cycle gives them.
  zx::MdRunRepLArgs args() {
    zx::Repl042& snap = zx::repl042;
    return zx::MdRunRepLArgs{
        nRec_,
        nTra_,
        {zx::repl031.mdEngRepLtra, zx::nRepLtraMX, 1, "mdEngRepLtra"},
        zx::repl031.mdEngRepLav,
        {zx::repl040.mdEngRepL1tra, 9 * zx::nMDsnapRepLMAX, 1, "mdEngRepL1tra"},
        zx::repl040.mdEngRepL1av,
        first_,
        {snap.xyzRepLsnap, zx::nRepLsnapXYZMX, 1, "xyzRepLsnap"},
        {snap.velRepLsnap, zx::nRepLsnapXYZMX, 1, "velRepLsnap"},
        {snap.mdEngRepLsnap, zx::nRepLsnapEngMX, engPlace_, "mdEngRepLsnap"},
        zx::repl044.xyzRepLmin,
        zx::repl044.velRepLmin,
        zx::repl044.mdEngRepLmin[1],
        names_[0],
        names_[1],
        51};
  }

  void callRepL() {
    zx::Mdrungv& g = zx::mdrungv;
    float t0 = 300.0f, t1 = 300.0f;
    zx::MdRunRepLArgs a = args();
    zx::mdRunRepL(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1,
                  g.ntimeF2, g.ntimeF3, g.mdTimeStep, t0, t1, g.bathMDTau, g.NTV, g.openTraFile,
                  g.writeTraFile, g.nwtra, g.closeTraFile, a);
  }

  zxtest::RunDir run_;
  zxtest::MdFragment frag_ = zxtest::leuSerFragment();
  zxtest::LinkRunStages link_{frag_};
  int nRec_ = 0, nTra_ = 0, first_ = 1, engPlace_ = 1;
  zx::Text<60> names_[2];
};

int count(const std::vector<std::string>& lines, const std::string& what) {
  return int(std::count(lines.begin(), lines.end(), what));
}

}  // namespace

// From the same state with the same parameters the replica driver makes the very steps of
// mdRun (no slow forces here): the same coordinates and velocities, the same snapshot rows
// (but for eGeoDef, which leaves out the torsions), and it leaves engtra01.nSnap alone.
TEST_F(MdRunRepL, MakesTheStepsOfMdRun) {
  const MdState start;
  zxtest::callMdRun(300.0f, 300.0f);
  const MdState plain;
  const std::vector<float> rows(&zx::engtra02.engTra[0][0], &zx::engtra02.engTra[7][0]);
  start.restore();
  zx::engtra01.nSnap = 99;
  callRepL();
  const int n3 = 3 * frag_.natom;
  for (int k = 1; k <= n3; ++k) {
    ASSERT_EQ(zx::mdatxyz.atomXYZmd[k], plain.xyz[size_t(k)]) << k;
    ASSERT_EQ(zx::mdatvel.atomVel[k], plain.vel[size_t(k)]) << k;
    ASSERT_EQ(zx::mdatvel.atomVelp[k], plain.velp[size_t(k)]) << k;
  }
  EXPECT_EQ(zx::engtra01.nSnap, 99);
  for (int s = 1; s <= 6; ++s)
    for (int c = 1; c <= zx::nEngTraCol; ++c) {
      const float want = rows[size_t(s * (zx::nEngTraCol + 1) + c)];
      const float got = zx::engtra02.engTra[s][c];
      if (c == 9) EXPECT_EQ(got, zx::engtra02.engTra[s][1]) << s;  // the bond share alone
      else EXPECT_EQ(got, want) << "snapshot " << s << " column " << c;
    }
  const std::string log = run_.log();
  EXPECT_NE(log.find("mdRunRpL start: ntimeMX: 59"), std::string::npos);
  EXPECT_NE(log.find("mdRunRpL:MTS: dt1,dt2,dt3(ps)0.0010 0.0010 0.0010"), std::string::npos);
  EXPECT_NE(log.find("mdRunRpL: tstep: 10"), std::string::npos);
  EXPECT_NE(log.find("mdRunRpL Finish: StepDone=ntime: 60"), std::string::npos);
}

// With a snapshot at every step: each stored record is the state of its snapshot, the
// lowest-energy state is the first snapshot of lowest engPOTENT1, the averaged record holds
// the running means of the records.
TEST_F(MdRunRepL, StoresTheSnapshotsAndTheLowestEnergyState) {
  zx::mdrungv.nwtra = 1;
  callRepL();
  ASSERT_EQ(nTra_, 60);
  EXPECT_EQ(nRec_, 60);
  const int n3 = 3 * frag_.natom;
  int sMin = 0;
  float m1 = 0, s1 = 0, m3 = 0, s3 = 0, m9 = 0, s9 = 0;
  for (int s = 1; s <= 60; ++s) {
    SCOPED_TRACE(s);
    const float* rec = zx::repl042.mdEngRepLsnap + 9 * (s - 1);  // rec[1..9]
    const float* row = zx::engtra02.engTra[s];
    EXPECT_EQ(rec[1], row[11]);                     // ePOTENT
    EXPECT_EQ(rec[2], row[11] - row[1] - row[2] - row[3]);  // less bond, angle, improper
    EXPECT_EQ(rec[3], row[1] + row[2] + row[3]);    // eGeoDef with the weights 1
    EXPECT_EQ(rec[9], row[14]);                     // temperature
    EXPECT_TRUE(std::equal(rec + 1, rec + 10, zx::repl031.mdEngRepLtra + 9 * (s - 1) + 1));
    EXPECT_TRUE(std::equal(rec + 1, rec + 10, zx::repl040.mdEngRepL1tra + 9 * (s - 1) + 1));
    EXPECT_TRUE(std::equal(zx::repl042.xyzRepLsnap + n3 * (s - 1) + 1,
                           zx::repl042.xyzRepLsnap + n3 * s + 1,
                           zx::xyztra04.snapXYZ + n3 * (s - 1) + 1));
    if (sMin == 0 || rec[2] < zx::repl042.mdEngRepLsnap[9 * (sMin - 1) + 2]) sMin = s;
    zx::runningMeanSd(s, rec[1], m1, s1);
    zx::runningMeanSd(s, rec[3], m3, s3);
    zx::runningMeanSd(s, rec[9], m9, s9);
  }
  EXPECT_GT(sMin, 1);
  const float* best = zx::repl042.mdEngRepLsnap + 9 * (sMin - 1);
  for (int t = 1; t <= 9; ++t) EXPECT_EQ(zx::repl044.mdEngRepLmin[1][t], best[t]) << t;
  for (int k = 1; k <= n3; ++k) {
    ASSERT_EQ(zx::repl044.xyzRepLmin[k], zx::repl042.xyzRepLsnap[n3 * (sMin - 1) + k]);
    ASSERT_EQ(zx::repl044.velRepLmin[k], zx::repl042.velRepLsnap[n3 * (sMin - 1) + k]);
  }
  EXPECT_NE(run_.log().find("nTimeStepEmin : " + std::to_string(sMin) + "\n"), std::string::npos);
  const float* av = zx::repl031.mdEngRepLav;
  EXPECT_EQ(av[1], m1);
  EXPECT_EQ(av[2], m1 - m3);
  EXPECT_EQ(av[3], m3);
  EXPECT_EQ(av[9], m9);
  EXPECT_TRUE(std::equal(av + 1, av + 10, zx::repl040.mdEngRepL1av + 1));
}

// The replica's energy trajectory: one record of 21 lines per snapshot, continued over calls
// while its unit stays open; after the last MD cycle closed it, a later cycle appends to it
// with a warning where an earlier one rewrites it. Replica 1's final file is named with its
// last snapshot number and restarts the run; the other replicas write none.
TEST_F(MdRunRepL, EnergyTrajectoryAndFinalFile) {
  zxtest::setRunParameters(29, 10);
  callRepL();
  EXPECT_EQ(zx::kanal05.kanalEngtra, 51);
  EXPECT_EQ(zx::kanal05.kanalPDBfin, 43);
  std::vector<std::string> tra = zxtest::linesOf(run_.read("eMdRepL0001.tra"));
  EXPECT_EQ(count(tra, "$END"), 3);
  const std::vector<std::string> record = {
      "$ENERGY:",   "#nstep:         10       0.010 (ps)  tgT(K):   300.0"};
  const char* const labels[] = {"eVbondDef:", "eVangDef :", "eImpDef  :", "eTorsDef :",
                                "engVDWR1 :", "engHb128 :", "engCOULR1:", "engCOULR2:",
                                "restr1Eng:", "eRstHW1RS:", "eRstHW1ML:", "eRstA2Eng:",
                                "eCompcEng:", "eGeoDef  :", "engCOUL  :", "engSolv  :",
                                "engPOTENT:", "kinEng   :", "Temp(K)  :", "lambTR   :",
                                "engTotal :"};
  ASSERT_GE(tra.size(), 26u);
  EXPECT_EQ(tra[1], "#NTV ansamble TempTarget(K):    300.00");
  EXPECT_EQ(tra[2], record[0]);
  EXPECT_EQ(tra[3], record[1]);
  for (int l = 0; l < 21; ++l) EXPECT_EQ(tra[size_t(4 + l)].substr(0, 10), labels[l]) << l;
  EXPECT_EQ(tra[25], "$END");

  const int n = frag_.natom;
  std::vector<float> x(size_t(3 * zx::atomMAX + 1)), v(x);
  int nRecRead = -1, nstepRead = -1;
  zx::readPDBxyzV01("./molMdFin.0001.0003.pdb", n, x.data(), v.data(), nRecRead, nstepRead);
  EXPECT_EQ(nRecRead, 3);
  EXPECT_EQ(nstepRead, 30);
  for (int k = 1; k <= 3 * n; ++k) {
    ASSERT_NEAR(x[size_t(k)], zx::mdatxyz.atomXYZmd[k], 5.01e-4f) << k;
    ASSERT_NEAR(v[size_t(k)], zx::mdatvel.atomVelm[k], 5.01e-4f) << k;  // as mdRun's file
  }

  first_ = 0;  // a later replica, the unit still open
  zx::mdrungv.closeTraFile = 1;
  callRepL();
  tra = zxtest::linesOf(run_.read("eMdRepL0001.tra"));
  EXPECT_EQ(count(tra, "$END"), 6);
  EXPECT_FALSE(zx::fileExists("./molMdFin.0001.0006.pdb"));
  EXPECT_FALSE(zx::unitIsOpen(51));

  zx::repl002.nMdCycleLast = 2;
  for (const int cycle : {3, 2}) {
    SCOPED_TRACE(cycle);
    zx::repl002.nMDsimCycle = cycle;
    callRepL();
    tra = zxtest::linesOf(run_.read("eMdRepL0001.tra"));
    const bool past = cycle == 3;
    EXPECT_EQ(count(tra, "$END"), past ? 9 : 3);
    if (past) {
      EXPECT_NE(run_.log().find("mdRunRpL: WARNING! MD cycle 3 runs past the last cycle "
                                "nMdCycleLast 2: energy trajectory eMdRepL0001.tra is appended to"),
                std::string::npos);
    }
  }
}

// A run whose snapshots would not fit a store from its place is refused before its first step.
TEST_F(MdRunRepL, RefusesARunThatOverfillsAStore) {
  engPlace_ = zx::nRepLsnapEngMX - 9 * 6 + 2;  // room for 53 values, 6 snapshots need 54
  EXPECT_EQ(zxtest::stopStatusOf([&] { callRepL(); }), zx::exitFatal);
  EXPECT_EQ(zx::mdrungv.nstep, 0);
  EXPECT_NE(run_.log().find("mdRunRpL: ERROR! store mdEngRepLsnap of capacity 728 (replicaEx): "
                            "the run would store 54 values from place 676"),
            std::string::npos)
      << run_.log();
  EXPECT_NE(run_.out().find("Error:"), std::string::npos);
}

namespace {

int otherSlowCalls = 0;
std::vector<float> shellForce;
const float* shell(const float*, float& e) {
  e = 5.0f;
  return shellForce.data();
}
const float* wall(const float*, float& e) {
  e = 2.0f;
  return shellForce.data();
}
const float* otherSlow(const float*, float& e) {
  ++otherSlowCalls;
  e = 1000.0f;
  return shellForce.data();
}
void otherSet(const float*) { ++otherSlowCalls; }

}  // namespace

// The replica runs evaluate of the slow terms only the Gaussian shell and the compactness wall:
// with the generalized-Born, water-bridge and hydrophobic switches on as well, those terms are
// never called; the slow force is the shell's plus the wall's, the potential energy holds the
// shell's energy, the restraint sum the wall's, and "engSolv" is the shell's energy alone.
TEST_F(MdRunRepL, SlowLevelIsTheGaussianShellAndTheWallOnly) {
  shellForce.assign(size_t(3 * zx::atomMAX + 1), 0.0f);
  for (int k = 1; k <= 3 * frag_.natom; ++k) shellForce[size_t(k)] = 0.01f * float(k % 3);
  zx::MdRunStages st = zx::mdRunStages();
  st.slowTerms[zx::tSolvGS] = shell;
  st.slowTerms[zx::tCompact] = wall;
  for (int id : {zx::tBornPolz, zx::tWatBrg, zx::tHpSol}) {
    st.slowTerms[id] = otherSlow;
    st.slowSetUps[id] = otherSet;
  }
  zx::setMdRunStages(st);
  zx::OptionPar& o = zx::option_par;
  o.OPT_SolvGS = o.OPT_CompactForce = o.OPT_SolvGBorn = o.OPT_SolvWbrg = o.OPT_SolvSAShp = 1;
  otherSlowCalls = 0;
  callRepL();
  EXPECT_EQ(otherSlowCalls, 0);
  for (int k = 1; k <= 3 * frag_.natom; ++k)
    ASSERT_EQ(zx::enforcef03.atomForceF3[k], 2.0f * shellForce[size_t(k)]) << k;
  const float* rec = zx::repl042.mdEngRepLsnap;  // the first snapshot
  const float* row = zx::engtra02.engTra[1];
  EXPECT_EQ(rec[7], 5.0f);
  EXPECT_EQ(rec[8], 2.0f);
  EXPECT_EQ(row[15], 5.0f);
  EXPECT_FLOAT_EQ(rec[1], row[1] + row[4] + 5.0f);  // bond and torsion shares and the shell
  const std::vector<std::string> tra = zxtest::linesOf(run_.read("eMdRepL0001.tra"));
  EXPECT_EQ(count(tra, "engSolv  :       5.00000"), 6);
  EXPECT_EQ(count(tra, "eCompcEng:       2.00000"), 6);
}
