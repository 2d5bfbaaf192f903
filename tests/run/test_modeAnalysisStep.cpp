// The mode-analysis step of the run sequence: it runs whenever its switch is on, also
// without dynamics, where there is no snapshot to analyse.
#include "run/program.h"
#include "runFixture.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;

class ModeAnalysisStep : public zxtest::ProgramRunTest {};

TEST_F(ModeAnalysisStep, RunsWithoutDynamicsAndIsSkippedWithoutSnapshots) {
  zxtest::put("ZovuPar.inp", "$VOVO\n$EssModeAnalys CA\n");
  zxtest::put("SAprotocol.inp", "1\n       100   300.0    1.0    1.0    1.0\n");
  testing::internal::CaptureStdout();
  const int status = zx::runProgram({});
  std::fflush(stdout);
  const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out[out.size() - 2].find("zephALIX is successivelly finished !"), std::string::npos);
  const std::vector<std::string> log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(hasLine(log, "Do EssModeAnalysis on:CA"));
  EXPECT_TRUE(hasLine(log, "start Essential mdModeAnalys01"));
  EXPECT_TRUE(hasLine(log, "mdModeAnalys01: WARNING! no snapshot stored by the last dynamics "
                           "call: the analysis is skipped"));
  EXPECT_TRUE(hasLine(log, "END mdModeAnalys01"));
  EXPECT_FALSE(hasLine(log, "simAnnealing: Start"));
}

}  // namespace
