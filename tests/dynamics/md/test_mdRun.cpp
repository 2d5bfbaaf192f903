#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdStepClock.h"
#include "dynamics/integrator/mdUnits.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/mainProgram.h"
#include "io/stop.h"
#include "../mdFragment.h"
#include "../mdRunFixture.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

struct RoundCase {
  int ntimeMX, F2, F3, R1, R2, nwtra;
  int expF2, expF3, expR1, expR2, expNwtra, expOuter, expSteps;
};

// Intervals rounded to whole outer steps for a table of step counts and levels; the driver
// runs (nOuterStep + 1) outer steps and writes the rounded values back.
TEST(MdRun, RoundsTheIntervalsToWholeOuterStepsAndRunsOneOuterStepMore) {
  const RoundCase cases[] = {
      {100, 1, 1, 10, 20, 10, 1, 1, 10, 20, 10, 100, 101},
      {100, 2, 6, 20, 20, 100, 2, 6, 18, 18, 96, 16, 102},
      {100, 2, 3, 20, 50, 10, 2, 2, 20, 40, 10, 50, 102},
      {30, 3, 9, 2, 1, 1, 3, 9, 9, 9, 9, 3, 36},     // intervals below one outer step
      {5, 2, 8, 10, 10, 10, 2, 8, 8, 8, 8, 0, 8},    // less than one outer step
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},       // no step asked for
      {10, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 10, 11},    // zero intervals raised to 1
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ntimeMX " << c.ntimeMX << " F2 " << c.F2 << " F3 " << c.F3);
    int r1 = c.R1, r2 = c.R2, f2 = c.F2, f3 = c.F3, nw = c.nwtra;
    const zx::MdLevels lv = zx::mdRoundIntervals(c.ntimeMX, r1, r2, 1, f2, f3, nw);
    EXPECT_EQ(f2, c.expF2);
    EXPECT_EQ(f3, c.expF3);
    EXPECT_EQ(r1, c.expR1);
    EXPECT_EQ(r2, c.expR2);
    EXPECT_EQ(nw, c.expNwtra);
    EXPECT_EQ(lv.nOuterStep, c.expOuter);

    zxtest::RunDir run;
    const zxtest::MdFragment frag = zxtest::freeAtoms(3, {12.0f});
    zxtest::LinkRunStages link(frag);
    zxtest::loadFragment(frag);
    zxtest::nameFragment(3, 1);
    zxtest::setRunParameters(c.ntimeMX, c.nwtra);
    zx::Mdrungv& g = zx::mdrungv;
    g.ntimeF2 = c.F2;
    g.ntimeF3 = c.F3;
    g.updateR1PL = c.R1;
    g.updateR2PL = c.R2;
    g.nstepTotal = 7;
    zx::initMDStart(0.0f);
    zxtest::callMdRun(0.0f, 0.0f);
    EXPECT_EQ(g.nstep, c.expSteps);
    EXPECT_EQ(g.nstepTotal, 7 + c.expSteps);
    EXPECT_EQ(g.ntimeF2, c.expF2);
    EXPECT_EQ(g.ntimeF3, c.expF3);
    EXPECT_EQ(g.updateR1PL, c.expR1);
    EXPECT_EQ(g.updateR2PL, c.expR2);
    EXPECT_EQ(g.nwtra, c.expNwtra);
    EXPECT_EQ(zx::engtra01.nSnap, c.expSteps / c.expNwtra);
    EXPECT_NE(run.log().find("mdRun Finish: StepDone=ntime: " + std::to_string(c.expSteps)),
              std::string::npos);
    // The call ends with its own pace: processor and wall time per step and ns/day.
    std::string log = run.log();
    while (!log.empty() && log.back() == '\n') log.pop_back();
    const std::string last = log.substr(log.rfind('\n') + 1);
    double ms = -1.0, nsDay = -1.0, wallMs = -1.0, wallNsDay = -1.0;
    EXPECT_EQ(std::sscanf(last.c_str(),
                          "mdRun: CPU time per step (ms): %lf ns/day: %lf wall time per step (ms): "
                          "%lf ns/day: %lf",
                          &ms, &nsDay, &wallMs, &wallNsDay),
              4)
        << last;
    for (double v : {ms, nsDay, wallMs, wallNsDay}) EXPECT_GE(v, 0.0);
    // Each snapshot's status record on standard output has the progress line after it: the
    // step of the call's total, the run's time (the offset of 7 steps counted), T, ePOTENT,
    // the wall rate and the time left.
    std::istringstream out(run.out());
    std::vector<std::string> progress;
    bool afterSnap = false;
    for (std::string l; std::getline(out, l);) {
      if (afterSnap) progress.push_back(l);
      afterSnap = l.find(" mdSnap : ") != std::string::npos;
    }
    ASSERT_EQ(int(progress.size()), c.expSteps / c.expNwtra);
    for (size_t k = 0; k < progress.size(); ++k) {
      const int n = int(k + 1) * c.expNwtra;
      long long done = 0, total = 0;
      double ps = -1.0, T = -1.0, ePot = 0.0, rate = -1.0;
      char left[32] = "";
      EXPECT_EQ(std::sscanf(progress[k].c_str(),
                            "mdRun: step %lld/%lld  %lf ps  T %lf K  ePOTENT %lf kcal/mol  %lf "
                            "ns/day (wall)  left %31s",
                            &done, &total, &ps, &T, &ePot, &rate, left),
                7)
          << progress[k];
      EXPECT_EQ(done, n);
      EXPECT_EQ(total, c.expSteps);
      EXPECT_NEAR(ps, 0.001 * (7 + n), 5e-4);
      EXPECT_GE(T, 0.0);
      EXPECT_GE(rate, 0.0);
      EXPECT_EQ(std::string(left) == "-", false) << progress[k];
    }
  }
}

// ns/day = steps · dt · 86400 s / (1000 ps/ns · processor seconds); nothing timed gives 0.
TEST(MdRun, NanosecondsPerDayOfTheStepTime) {
  struct Case {
    int nstep;
    float dt;
    double seconds, nsDay;
  };
  const Case cases[] = {{1000, 0.001f, 1.0, 86.4}, {500, 0.002f, 2.0, 43.2}, {0, 0.001f, 1.0, 0.0},
                        {10, 0.001f, 0.0, 0.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(zx::nsPerDay(c.nstep, c.dt, c.seconds), c.nsDay, 1e-6 * c.nsDay + 1e-12) << c.nstep;
  zxtest::RunDir run;
  zx::writeStepCpuTime("mdRun", 2000, 0.001f, 3.0, 6.0);
  EXPECT_NE(run.log().find("mdRun: CPU time per step (ms):      1.5000 ns/day:      57.600 "
                           "wall time per step (ms):      3.0000 ns/day:      28.800"),
            std::string::npos)
      << run.log();
}

TEST(MdRun, TargetRampAndCouplingFactorBounds) {
  EXPECT_EQ(zx::mdTargetTemp(100.0f, 300.0f, 0, 100), 100.0f);
  EXPECT_EQ(zx::mdTargetTemp(100.0f, 300.0f, 100, 100), 300.0f);
  EXPECT_EQ(zx::mdTargetTemp(100.0f, 300.0f, 25, 100), 150.0f);
  EXPECT_EQ(zx::mdTargetTemp(100.0f, 300.0f, 0, 0), 300.0f);  // one outer step: the end value

  zxtest::RunDir run;
  EXPECT_FLOAT_EQ(zx::mdCouplingFactor(0.001f, 0.1f, 330.0f, 300.0f),
                  std::sqrt(1.0f + 0.01f * (1.1f - 1.0f)));
  EXPECT_EQ(run.log().find("WARNING"), std::string::npos);
  EXPECT_EQ(zx::mdCouplingFactor(0.2f, 0.1f, 0.0f, 300.0f), 0.0f);  // radicand −1
  EXPECT_NE(run.log().find("mdRun: WARNING! coupling radicand -1 bounded to 0"), std::string::npos);
  EXPECT_EQ(zx::mdCouplingFactor(0.001f, 0.1f, 300.0f, 0.0f), 1.0f);  // nothing moves
  EXPECT_NE(run.log().find("mdRun: WARNING! temperature 0 K: velocities are not scaled"),
            std::string::npos);
}

// Free atoms keep their velocities within an outer step, so the coupling alone changes them:
// the driver's velocities equal the recurrence T_k = 1.2028·Σ m v²/nDOF,
// λ_k = sqrt(1 + (dt3/τ)(target_k/T_k − 1)), v := λ_k·v, computed here in the same order,
// and the temperature relaxes towards the ramp as T_{k+1} = T_k + (dt3/τ)(target_k − T_k).
TEST(MdRun, CouplingReproducesTheRecurrenceOnFreeAtoms) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::freeAtoms(8, {12.0f, 1.008f, 16.0f});
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(4, 1);
  zxtest::setRunParameters(40, 10);
  zx::mdrungv.ntimeF2 = 2;
  zx::mdrungv.ntimeF3 = 4;  // outer step of 4 fs
  zx::initMDStart(200.0f);

  const int n = frag.natom, nDOF = zx::moveatom.nAtFreedomDg;
  std::vector<float> v(zx::mdatvel.atomVelp, zx::mdatvel.atomVelp + 3 * n + 1);
  const float dt3 = 0.004f, tau = 0.1f, tStart = 200.0f, tEnd = 400.0f;
  double tModel = 200.0;
  float lastT = 0.0f;
  for (int k = 0; k <= 10; ++k) {
    const float target = tStart + float(k) * (tEnd - tStart) / 10.0f;
    float S = 0.0f;
    for (int i = 1; i <= n; ++i)
      for (int c = 1; c <= 3; ++c) {
        const float u = (at3(v.data(), i)[c] + at3(v.data(), i)[c]) * 0.5f;
        S += frag.mass[size_t(i)] * u * u;
      }
    lastT = S * zx::tempFac / float(nDOF);
    EXPECT_NEAR(lastT, tModel, 1e-3 * tModel) << "outer step " << k;
    const float lambda = std::sqrt(1.0f + (dt3 / tau) * (target / lastT - 1.0f));
    for (int i = 1; i <= 3 * n; ++i) v[size_t(i)] = lambda * v[size_t(i)];
    tModel += double(dt3 / tau) * (double(target) - tModel);
  }
  zxtest::callMdRun(tStart, tEnd);
  ASSERT_EQ(zx::mdrungv.nstep, 44);
  for (int i = 1; i <= 3 * n; ++i) {
    EXPECT_EQ(zx::mdatvel.atomVelp[i], v[size_t(i)]) << i;
    EXPECT_EQ(zx::mdatvel.atomVelm[i], v[size_t(i)]) << i;
  }
  EXPECT_EQ(zx::enforceft.tempT0, lastT);  // measured before the last scaling
}

// The dipeptide starts at 50 K in a 300 K bath; after 3 ps the mean temperature of the
// last picosecond is within 10% of the bath.
TEST(MdRun, CouplingBringsADipeptideToTheBathTemperature) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(15, 1);
  zxtest::setRunParameters(2999, 100);
  zx::mdrungv.bathMDTau = 0.1f;
  zx::initMDStart(50.0f);
  zxtest::callMdRun(300.0f, 300.0f);
  ASSERT_EQ(zx::engtra01.nSnap, 30);
  double mean = 0.0;
  for (int s = 21; s <= 30; ++s) mean += double(zx::engtra02.engTra[s][14]) / 10.0;
  EXPECT_NEAR(mean, 300.0, 30.0);
  EXPECT_LT(zx::engtra02.engTra[1][14], 250.0f);  // it did start cold
}

// mean := mean + (x − mean)/n, var := (1 − 1/n)·var + ((n − 1)/(n + 1)²)·(x − mean)², in
// single precision, over a series with a trend and noise; n = 1 gives the value and 0.
TEST(MdRun, RunningMeanAndSpreadFollowTheRecurrence) {
  float mean = 0.0f, sd = 0.0f, refMean = 0.0f, refVar = 0.0f;
  zx::runningMeanSd(1, -12.5f, mean, sd);
  EXPECT_EQ(mean, -12.5f);
  EXPECT_EQ(sd, 0.0f);
  mean = sd = 0.0f;
  for (int n = 1; n <= 200; ++n) {
    const float x = -350.0f + 0.1f * float(n) + 7.0f * std::sin(0.7f * float(n));
    zx::runningMeanSd(n, x, mean, sd);
    refMean = refMean + (x - refMean) / float(n);
    refVar = (1.0f - 1.0f / float(n)) * refVar +
             (float(n - 1) / float((n + 1) * (n + 1))) * (x - refMean) * (x - refMean);
    ASSERT_NEAR(mean, refMean, 1e-5f * std::fabs(refMean));
    ASSERT_NEAR(sd, std::sqrt(refVar), 1e-4f * std::sqrt(refVar) + 1e-6f);
  }
}

// The statistics of a call are those of the stored rows of engTra.
TEST(MdRun, StoreHoldsEachSnapshotAndItsStatistics) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(15, 1);
  zxtest::setRunParameters(59, 10);
  zx::initMDStart(300.0f);
  zxtest::callMdRun(300.0f, 300.0f);
  const int nSnap = zx::engtra01.nSnap;
  ASSERT_EQ(nSnap, 6);
  float mT = 0, sT = 0, mP = 0, sP = 0;
  for (int s = 1; s <= nSnap; ++s) {
    zx::runningMeanSd(s, zx::engtra02.engTra[s][14], mT, sT);
    zx::runningMeanSd(s, zx::engtra02.engTra[s][11], mP, sP);
  }
  EXPECT_EQ(zx::engtra03.tempT0traAv, mT);
  EXPECT_EQ(zx::engtra03.tempT0traSd, sT);
  EXPECT_EQ(zx::engtra03.engPOTTraAv, mP);
  EXPECT_EQ(zx::engtra03.engPOTTraSd, sP);
  EXPECT_GT(sT, 0.0f);
  // the last snapshot holds the final coordinates and energies
  const int len = 3 * frag.natom;
  EXPECT_TRUE(std::equal(zx::mdatxyz.atomXYZmd + 1, zx::mdatxyz.atomXYZmd + 1 + len,
                         zx::xyztra04.snapXYZ + len * (nSnap - 1) + 1));
  EXPECT_EQ(zx::engtra02.engTra[nSnap][11], zx::enforceft.ePOTENT);
  EXPECT_EQ(zx::engtra02.engTra[nSnap][1], zx::enforcef1.eVbondDef);
  EXPECT_EQ(zx::engtra02.engTra[nSnap][12], zx::enforceft.kinEng);
}

// eSolvTot is the weighted solvation total wherever it is read, also after an output step that
// stored the unweighted sum in its snapshot row: the final file shows what the records show.
const float* constShell(const float*, float& e) {
  static std::vector<float> zero(3 * zx::atomMAX + 1, 0.0f);
  e = -8.0f;
  return zero.data();
}

TEST(MdRun, SolvationTotalIsWeightedAlsoAfterAStoredSnapshot) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::freeAtoms(3, {12.0f});
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(3, 1);
  zxtest::setRunParameters(9, 10);  // 10 steps, the last one an output step
  zx::initMDStart(10.0f);
  zx::MdRunStages st = zx::mdRunStages();
  st.slowTerms[zx::tSolvGS] = constShell;
  const zx::MdRunStages before = zx::setMdRunStages(st);
  zx::option_par.OPT_SolvGS = 1;
  zx::enforcewf.fEngWF[9] = 0.5f;
  zxtest::callMdRun(10.0f, 10.0f);
  zx::setMdRunStages(before);
  ASSERT_EQ(zx::engtra01.nSnap, 1);
  EXPECT_EQ(zx::engtra02.engTra[1][15], -8.0f);  // the unweighted sum
  EXPECT_EQ(zx::engtra03.eSolvTotAv, -8.0f);
  EXPECT_EQ(zx::enforcef03.eSolvTot, -4.0f);
  const std::string fin = run.read("molMdFin.pdb");
  EXPECT_NE(fin.find("eSolvTot :      -4.00000\n"), std::string::npos) << fin;
  EXPECT_NE(run.read("molMdRes0001.pdb").find("eSolvTot :      -4.00000\n"),
            std::string::npos);
}

// More output steps than the store holds are refused before the first step.
TEST(MdRun, RefusesMoreSnapshotsThanTheStoreHoldsBeforeStarting) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::freeAtoms(2, {12.0f});
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(2, 1);
  zxtest::setRunParameters(1000, 1);  // 1001 steps, one snapshot each
  zx::initMDStart(10.0f);
  try {
    zxtest::callMdRun(10.0f, 10.0f);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_NE(s.status, 0);
  }
  EXPECT_EQ(zx::mdrungv.nstep, 0);
  EXPECT_NE(run.log().find("ERROR: mdRun: nstepTraMAX is SMALL (engXYZtra)!"), std::string::npos);
  EXPECT_NE(run.out().find("Error:"), std::string::npos);
  EXPECT_FALSE(zx::fileExists("./molMdRes0001.pdb"));

  zxtest::setRunParameters(999, 1);  // 1000 snapshots fit
  zx::mdrungv.writeTraFile = 0;      // and without output any length runs
  zx::mdrungv.ntimeMX = 5000;
  zxtest::callMdRun(10.0f, 10.0f);
  EXPECT_EQ(zx::mdrungv.nstep, 5001);
  EXPECT_EQ(zx::engtra01.nSnap, 0);
}

// With the whole protein moving, the centre-of-mass velocity removed at the end of an outer
// step is gone from the velocities the next step starts from, with coupling on or off.
TEST(MdRun, CentreOfMassVelocityRemovalReachesTheNextStep) {
  for (int ntv : {0, 1}) {
    SCOPED_TRACE(ntv);
    zxtest::RunDir run;
    const zxtest::MdFragment frag = zxtest::freeAtoms(6, {12.0f, 16.0f});
    zxtest::LinkRunStages link(frag);
    zxtest::loadFragment(frag);
    zxtest::nameFragment(3, 2);
    zxtest::setRunParameters(9, 10);
    zx::mdrungv.NTV = ntv;
    zx::option_par.OPT_fullProtMD = 1;
    zx::initMDStart(300.0f);
    for (int i = 1; i <= frag.natom; ++i) at3(zx::mdatvel.atomVelm, i)[1] += 1.0f;  // drift
    std::copy(zx::mdatvel.atomVelm, zx::mdatvel.atomVelm + 3 * frag.natom + 1,
              zx::mdatvel.atomVelp);
    zxtest::callMdRun(300.0f, 300.0f);
    for (int c = 1; c <= 3; ++c) {
      double pm = 0.0, pp = 0.0;
      for (int i = 1; i <= frag.natom; ++i) {
        pm += double(frag.mass[size_t(i)]) * double(at3(zx::mdatvel.atomVelm, i)[c]);
        pp += double(frag.mass[size_t(i)]) * double(at3(zx::mdatvel.atomVelp, i)[c]);
      }
      EXPECT_NEAR(pm, 0.0, 1e-4);
      EXPECT_NEAR(pp, 0.0, 1e-4);
    }
  }
}

// The dynamics stage of the run sequence: start, one call with the run parameters (the
// parameter file's start temperature as the ramp's start), coordinates back into pdbinfo4.
TEST(MdRun, DynamicsStageOfTheRunSequence) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::LinkRunStages link(frag);
  zxtest::loadFragment(frag);
  zxtest::nameFragment(15, 1);
  zxtest::setRunParameters(19, 10);
  zx::enforceft.tempT0 = 280.0f;
  zx::mdrungv.bathMDTemp = 300.0f;
  zx::status00.statusCount = 4;
  zx::runDynamicsStage();
  EXPECT_EQ(zx::mdrungv.nstep, 20);
  EXPECT_EQ(zx::mdrungv.nstepTotal, 20);
  const int n3 = 3 * frag.natom;
  EXPECT_TRUE(std::equal(zx::mdatxyz.atomXYZmd + 1, zx::mdatxyz.atomXYZmd + 1 + n3,
                         zx::pdbinfo4.atomXYZ + 1));
  EXPECT_FALSE(std::equal(frag.xyz.begin() + 1, frag.xyz.end(), zx::pdbinfo4.atomXYZ + 1));
  const std::string out = run.out();
  const size_t start = out.find("Status: 7 run ZephALIX ...         start molDyn run ...\n");
  ASSERT_NE(start, std::string::npos) << out;  // statusIncMD = 3 after 4
  EXPECT_NE(out.find("Status: 10 run ZephALIX ...         eqvilibration zOvu is done ...\n", start),
            std::string::npos);
  EXPECT_NE(run.read("engMd.tra").find("#NTV ansamble TempTarget(K):    280.00"),
            std::string::npos);
  EXPECT_TRUE(zx::fileExists("molMdFin.pdb"));
}

}  // namespace
