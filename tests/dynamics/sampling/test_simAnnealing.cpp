// Simulated annealing on the dipeptide fragment: the stages' step counts and step numbers,
// the linear targets from the previous stage's end, the softness and hb128 weights of a
// stage, the trajectories appended stage after stage, the final file of the last stage,
// the stage averages, the fresh start without plain dynamics, and the stages that store no
// snapshot or ask for no step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/sampling/simAnnealing.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "../../run/runFixture.h"
#include "../../testutil/engTraRecords.h"
#include "../../testutil/testState.h"
#include "../mdFragment.h"
#include "../mdRunFixture.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;

using Table = float[zx::nSAstepMAX + 1][zx::nSAparMX + 1];

// Rows 1.. of a protocol table from the stages given (ntimeMX, tempTg, vwwSC, wfHbBB, wfHbSS).
void fillTable(Table& t, const std::vector<std::vector<float>>& stages) {
  for (size_t s = 0; s < stages.size(); ++s)
    for (size_t p = 0; p < 5; ++p) t[s + 1][p + 1] = stages[s][p];
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool allFinite(const float* a, int n) {
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(a[i])) return false;
  return true;
}

// The dipeptide loaded with its stages linked, in a fresh run folder, and the run
// parameters of a call of ntimeMX steps with output every nwtra steps.
struct DipeptideRun {
  zxtest::RunDir run;
  zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::LinkRunStages link{frag};
  DipeptideRun(int ntimeMX, int nwtra) {
    zxtest::loadFragment(frag);
    zxtest::nameFragment(15, 1);
    zxtest::setRunParameters(ntimeMX, nwtra);
  }
};

TEST(SimAnnealing, SoftnessOfAStage) {
  const struct {
    float v, aSC;
  } cases[] = {{-0.2f, 0.975f}, {0.0f, 0.975f}, {0.5f, 0.8125f}, {1.0f, 0.65f}, {1.7f, 0.65f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(zx::saSoftCore(c.v), c.aSC) << c.v;
}

// After 20 steps of plain dynamics at 300 K, stages of 250.9 steps to 350 K and of 100 steps
// to 200 K: 251 and 101 steps, step numbers from the previous call's step count, the ramps
// 300 -> 350 and 350 -> 200 K over their outer steps, every file continued or rewritten.
TEST(SimAnnealing, TwoStagesAfterPlainDynamics) {
  DipeptideRun d(19, 10);
  const zxtest::RunDir& run = d.run;
  zx::option_par.OPT_mdXYZtra = 1;
  zx::option_par.OPT_doZOvu = 1;
  zx::mdrungv.bathMDTemp = 300.0f;
  zx::initMDStart(300.0f);
  zxtest::callMdRun(300.0f, 300.0f);
  ASSERT_EQ(zx::mdrungv.nstep, 20);
  // Three current hb128 triplets, classes 1, 2, 1.
  zx::hb128_03.nHBbondHxY = 3;
  zx::hb128_04.hb128TypeList[1] = zx::hb128_04.hb128TypeList[3] = 1;
  zx::hb128_04.hb128TypeList[2] = 2;
  zx::hb128_04.hB128WfScaleALL = 1.5f;

  Table t{};
  fillTable(t, {{250.9f, 350.0f, 0.5f, 0.8f, 0.6f}, {100.0f, 200.0f, 1.7f, 1.2f, 0.4f}});
  zx::simAnnealing(2, zx::nSAparMX, t);

  const zx::Mdrungv& g = zx::mdrungv;
  EXPECT_EQ(g.nstep, 101);
  EXPECT_EQ(g.nstepTotal, 20 + 251 + 101);  // the steps of the run go on over the stages
  EXPECT_EQ(g.ntimeMX, 100);
  EXPECT_EQ(g.bathMDTemp, 200.0f);
  EXPECT_EQ(g.NTV, 1);
  EXPECT_FLOAT_EQ(zx::vdwparsc.aSC, 0.65f);
  EXPECT_EQ(zx::enforcewf.fEngWF[10], 1.2f);
  EXPECT_EQ(zx::enforcewf.fEngWF[11], 0.4f);
  EXPECT_FLOAT_EQ(zx::hb128_04.hB128WfList[1], 1.8f);
  EXPECT_FLOAT_EQ(zx::hb128_04.hB128WfList[2], 0.6f);
  EXPECT_FLOAT_EQ(zx::hb128_04.hB128WfList[3], 1.8f);

  const std::vector<std::string> log = linesOf(run.log());
  EXPECT_TRUE(hasLine(log, "   MD step to be done:       250   T1->T2(K):  300.00  350.00"));
  EXPECT_TRUE(hasLine(log, "   MD step to be done:       100   T1->T2(K):  350.00  200.00"));
  EXPECT_TRUE(hasLine(log, "mdRun Finish: StepDone=ntime: 251"));
  EXPECT_TRUE(hasLine(log, "mdRun Finish: StepDone=ntime: 101"));
  EXPECT_TRUE(hasLine(log, "simAnnealing: step: 2 FINISH!"));
  EXPECT_TRUE(hasLine(log, "ff-variable simAnnealing: Finish"));

  // The energy trajectory: the plain call and one call per stage, appended.
  const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(run.read("engMd.tra"));
  ASSERT_EQ(calls.size(), 3u);
  const struct {
    float t1, t2;
    int offset, nOuter, nRec;
  } stages[] = {{300.0f, 350.0f, 20, 250, 25}, {350.0f, 200.0f, 20 + 251, 100, 10}};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s + 1);
    const zxtest::EngTraCall& c = calls[size_t(s + 1)];
    EXPECT_EQ(c.headerTemp, stages[s].t1);
    ASSERT_EQ(int(c.records.size()), stages[s].nRec);
    for (int r = 0; r < stages[s].nRec; ++r) {
      const int n = 10 * (r + 1);  // steps done in the stage; outer step n - 1
      EXPECT_EQ(c.records[size_t(r)].nstep, stages[s].offset + n);
      const float target =
          stages[s].t1 + float(n - 1) * (stages[s].t2 - stages[s].t1) / float(stages[s].nOuter);
      EXPECT_NEAR(c.records[size_t(r)].target, target, 0.051f) << n;
    }
  }
  // The time axis runs on over the plain call and the stages, in the energy records and in
  // both records of the coordinate trajectory.
  int last = 0;
  for (const zxtest::EngTraCall& c : calls)
    for (const zxtest::EngTraRecord& r : c.records) {
      EXPECT_GT(r.nstep, last);
      last = r.nstep;
    }
  EXPECT_EQ(last, 371);
  const std::vector<std::string> xyzLines = linesOf(run.read("xyzMd.tra"));
  for (const char* label : {"$nstep:", "#nstep:"}) {
    std::vector<std::string> steps;
    for (const std::string& l : xyzLines)
      if (l.rfind(label, 0) == 0) steps.push_back(l);
    ASSERT_EQ(steps.size(), 2u + 25u + 10u) << label;
    EXPECT_EQ(steps.back(), std::string(label) + "        371         0.371 (ps)");
  }
  EXPECT_EQ(countOf(run.read("xyzMd.tra"), "$XYZTRA"), 2 + 25 + 10);
  EXPECT_TRUE(zx::fileExists("molMdRes0037.pdb"));
  EXPECT_FALSE(zx::fileExists("molMdRes0038.pdb"));
  EXPECT_TRUE(hasLine(linesOf(run.read("molMdRes0037.pdb")), "$nstep:         371"));

  // The final file is the last stage's.
  const std::vector<std::string> fin = linesOf(run.read("molMdFin.pdb"));
  // its time and its step count are those of the run
  EXPECT_EQ(fin.at(0), "REMARK: Md result Tuvrak03:ntimeMX:        100 MdTime(ps):       0.3720");
  EXPECT_TRUE(hasLine(fin, "$nstep:         372"));
  EXPECT_TRUE(hasLine(fin, "AVERAGE over nSnap:      10"));

  // The stage averages: plain means of the last stage's rows, spreads 0.
  ASSERT_EQ(zx::engtra01.nSnap, 10);
  const zx::Engtra03& a = zx::engtra03;
  const struct {
    int col;
    float mean;
  } means[] = {{11, a.engPOTTraAv}, {5, a.eVDWR1TraAv}, {10, a.eCOULTraAv},
               {14, a.tempT0traAv}, {16, a.eHBHxY128TraAv}, {15, a.eSolvTotAv}};
  for (const auto& m : means) {
    double sum = 0.0;
    for (int s = 1; s <= 10; ++s) sum += double(zx::engtra02.engTra[s][m.col]);
    EXPECT_NEAR(m.mean, sum / 10.0, 1e-5 * std::fabs(sum / 10.0) + 1e-6) << m.col;
  }
  EXPECT_GT(a.tempT0traAv, 0.0f);
  for (float sd : {a.eVDWR1TraSd, a.eCOULTraSd, a.engPOTTraSd, a.eSolvTotSd, a.tempT0traSd,
                   a.eHBHxY128TraSd})
    EXPECT_EQ(sd, 0.0f);
  EXPECT_TRUE(hasLine(log, "Average Eng over nSnapTra: 25"));
  EXPECT_TRUE(hasLine(log, "Average Eng over nSnapTra: 10"));
  std::string lastAv;
  for (const std::string& l : log)
    if (l.rfind("tempT0traAv:", 0) == 0) lastAv = l.substr(12);
  ASSERT_FALSE(lastAv.empty());
  EXPECT_NEAR(std::stof(lastAv), a.tempT0traAv, 1e-4f * a.tempT0traAv);
}

// Without plain dynamics the first stage starts from pdbinfo4 with fresh velocities at
// 50 K and opens the trajectory units itself.
TEST(SimAnnealing, FreshStartAtFiftyKelvinWithoutPlainDynamics) {
  DipeptideRun d(0, 10);
  const zxtest::RunDir& run = d.run;
  const zxtest::MdFragment& frag = d.frag;
  for (int i = 1; i <= 3 * frag.natom; ++i) {
    zx::mdatxyz.atomXYZmd[i] = 100.0f;  // left over from elsewhere
    zx::mdatvel.atomVelm[i] = zx::mdatvel.atomVelp[i] = 50.0f;
  }
  Table t{};
  fillTable(t, {{30.0f, 100.0f, 1.0f, 1.0f, 1.0f}});
  zx::simAnnealing(1, zx::nSAparMX, t);
  const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(run.read("engMd.tra"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].headerTemp, 50.0f);
  ASSERT_EQ(calls[0].records.size(), 3u);
  EXPECT_NEAR(calls[0].records[0].target, 50.0f + 9.0f * 50.0f / 30.0f, 0.051f);
  EXPECT_LT(calls[0].records[0].temperature, 200.0f);  // not the leftover velocities
  EXPECT_EQ(zx::mdrungv.nstepTotal, 31);
  EXPECT_EQ(zx::mdrungv.bathMDTemp, 100.0f);
  EXPECT_NEAR(zx::mdatxyz.atomXYZmd[1], frag.xyz[1], 1.0f);  // from pdbinfo4
  EXPECT_NE(run.log().find("XYZ tra file:"), std::string::npos);
}

// A stage of 0 steps runs the driver's one outer step with its end temperature as target;
// a stage shorter than the output interval stores no snapshot and reports averages of 0.
// Neither leaves a number that is not finite.
TEST(SimAnnealing, StagesWithoutStepsOrSnapshots) {
  const struct {
    int nwtra;
    float steps;
    int nDone, nRec;
  } cases[] = {{1, 0.0f, 1, 1}, {10, 5.0f, 6, 0}, {10, 0.0f, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "nwtra " << c.nwtra << " steps " << c.steps);
    DipeptideRun d(0, c.nwtra);
    const zxtest::RunDir& run = d.run;
    Table t{};
    fillTable(t, {{c.steps, 250.0f, 1.0f, 1.0f, 1.0f}});
    zx::simAnnealing(1, zx::nSAparMX, t);
    EXPECT_EQ(zx::mdrungv.nstep, c.nDone);
    const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(run.read("engMd.tra"));
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(int(calls[0].records.size()), c.nRec);
    if (c.nRec > 0) {
      EXPECT_EQ(calls[0].records[0].target, 250.0f);
    }
    const int n3 = 3 * d.frag.natom;
    EXPECT_TRUE(allFinite(zx::mdatvel.atomVelp, n3));
    EXPECT_TRUE(allFinite(zx::mdatxyz.atomXYZmd, n3));
    EXPECT_EQ(run.read("molMdFin.pdb").find("nan"), std::string::npos);
    const std::string warning =
        "simAnnealing: WARNING! no snapshot stored in this stage (fewer steps than nwtra): its "
        "averages are 0";
    EXPECT_EQ(hasLine(linesOf(run.log()), warning), c.nRec == 0);
    if (c.nRec == 0) {
      EXPECT_EQ(zx::engtra03.engPOTTraAv, 0.0f);
      EXPECT_EQ(zx::engtra03.tempT0traAv, 0.0f);
      EXPECT_TRUE(hasLine(linesOf(run.log()), "Average Eng over nSnapTra: 0"));
    }
  }
}

}  // namespace
