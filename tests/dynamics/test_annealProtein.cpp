// The annealing example (examples/annealing/: ubiquitin, 0.5 ps of dynamics, then stages to
// 400 K, to 300 K with soft cores and to 100 K) through the whole program: every stage runs
// its steps and its temperature follows the stage's ramp. One run for all the checks: it
// is the longest run of the suite (half a minute in the release build). The sanitizer build,
// some twenty times slower, leaves it out: the dipeptide tests take the annealing through
// the same code there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "../testutil/engTraRecords.h"
#include "records/engXYZtra.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;

class AnnealProtein : public zxtest::ProgramRunTest {
 protected:
  // Runs the program on the example's input files, as the example runs it.
  int runExample(std::vector<std::string>& out) {
    const std::string ex = ZEPHALIX_SOURCE_DIR "/examples/";
    zxtest::put("1ubq.pdb", slurp((ex + "ubiquitin/1ubq.pdb").c_str()));
    zxtest::put("ZovuPar.inp", slurp((ex + "annealing/ZovuPar.inp").c_str()));
    zxtest::put("SAprotocol.inp", slurp((ex + "annealing/SAprotocol.inp").c_str()));
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({"-c", "1ubq.pdb", "-i", "ZovuPar.inp"});
    std::fflush(stdout);
    out = linesOf(testing::internal::GetCapturedStdout());
    return status;
  }
};

// Over the last 20 % of the records of each stage the mean temperature is within 15 K of
// the mean target of the same records (the coupling's lag behind the ramp is about 7 K).
TEST_F(AnnealProtein, ExampleStagesFollowTheirRamps) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the annealing example runs in the release build";
#endif
  std::vector<std::string> out;
  ASSERT_EQ(runExample(out), 0);
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(hasLine(out, "Status: " + std::to_string(zx::status00.statusCount - 1) +
                               " run ZephALIX ...         simulated annealing is done ..."));
  EXPECT_NE(out.back().find(" zephALIX is successivelly finished !"), std::string::npos);

  // 250 steps of 2 fs in outer steps of two, then stages of 1750, 1750 and 3500 steps.
  const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(slurp("engMd.tra"));
  ASSERT_EQ(calls.size(), 4u);
  const struct {
    float t1, t2;
    size_t nRec;
  } stages[] = {{300.0f, 400.0f, 35}, {400.0f, 300.0f, 35}, {300.0f, 100.0f, 70}};
  for (int s = 0; s < 3; ++s) {
    const std::vector<zxtest::EngTraRecord>& r = calls[size_t(s + 1)].records;
    EXPECT_EQ(calls[size_t(s + 1)].headerTemp, stages[s].t1);
    ASSERT_EQ(r.size(), stages[s].nRec);
    EXPECT_NEAR(r.back().target, stages[s].t2, 0.5f);
    const size_t k = std::max<size_t>(1, size_t(std::lround(0.2 * double(r.size()))));
    double meanT = 0.0, meanTarget = 0.0;
    for (size_t i = r.size() - k; i < r.size(); ++i) {
      meanT += double(r[i].temperature) / double(k);
      meanTarget += double(r[i].target) / double(k);
    }
    std::printf("annealing stage %d (%.0f -> %.0f K): last %zu records: mean T %.1f K, mean "
                "target %.1f K, difference %.1f K\n",
                s + 1, double(stages[s].t1), double(stages[s].t2), k, meanT, meanTarget,
                meanT - meanTarget);
    EXPECT_NEAR(meanT, meanTarget, 15.0) << "stage " << s + 1;
  }

  // The files of the last stage, and the snapshots numbered on through all calls.
  EXPECT_EQ(zx::mdrungv.nstepTotal, 1752 + 3502);
  EXPECT_EQ(zx::engtra01.nSnap, 70);
  EXPECT_EQ(zx::filedat10.nRecPdb, 5 + 35 + 35 + 70);
  EXPECT_TRUE(zx::fileExists("molMdRes0145.pdb"));
  const std::vector<std::string> fin = linesOf(slurp("molMdFin.pdb"));
  EXPECT_TRUE(hasLine(fin, "$nstep:     5254"));
  EXPECT_TRUE(hasLine(fin, "AVERAGE over nSnap:      70"));
  const int n3 = 3 * zx::pdbinfo3a.natom;
  EXPECT_TRUE(std::equal(zx::mdatxyz.atomXYZmd + 1, zx::mdatxyz.atomXYZmd + 1 + n3,
                         zx::pdbinfo4.atomXYZ + 1));
}

}  // namespace
