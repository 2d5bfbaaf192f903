/*
 * Tests of `readSAprotocol`, which reads an annealing protocol file: a stage count, then one line
 * of five fields per stage, ended early by an END mark. Each case writes `sa.inp`, points
 * `saprot.SAprotocolFile` at it and reads it. It then checks the stop status, the count and the
 * stages stored in `saprot`, and the lines of the log. `saprot`, the unit table and the log are
 * shared records, so a case resets them and opens a fresh log before it reads. The last test
 * checks `checkSAstageCount` alone against a count set directly.
 */
#include <array>

#include "dynamics/sampling/simAnnealing.h"
#include "records/runOptions.h"
#include "run/inputPar.h"
#include "runFixture.h"

namespace {

using namespace zx;
using Stage = std::array<float, 5>;

struct ProtCase {
  const char* name;
  std::string file;
  // The status `stopStatusOf` must return; -1 means `readSAprotocol` returns without stopping.
  int stop;  // -1: none
  int nSAstep, nRead;
  // Stages are checked as read, so a field without a decimal point counts in tenths in the last
  // four places. For example, "300" reads as 30 K and "10" reads as 1.0, while the step count
  // "1000" stays whole.
  std::vector<Stage> stages;  // expected stages 1..n (n may exceed nRead: zeros)
  // When this is empty on a stopped case, the last log line must instead be the "nSAstep .gt.
  // nSAstepMAX!!" record followed by the count. For "END\n2\n" that count is 0.
  std::string error = "";     // last line of the log when it stops ("": no count line)
};

class SAProtocol : public zxtest::RunControlTest {};

TEST_F(SAProtocol, CountsStagesAndChecks) {
  const std::vector<ProtCase> cases = {
      {"count 2, three stage lines: two read",
       "2\n      1000.   300.0    0.5    1.0    1.0\n      2000.   200.0    1.0    0.8    0.6\n"
       "      3000.   100.0    1.0    1.0    1.0\n",
       -1, 2, 2, {{1000, 300, 0.5f, 1, 1}, {2000, 200, 1, 0.8f, 0.6f}, {0, 0, 0, 0, 0}}},
      {"count 3, one stage then an end mark: the rest stays 0",
       "     3\n       500    50.0    1.0    1.0    1.0\nEND\n       600    60.0\n", -1, 3, 1,
       {{500, 50, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"comments skipped, not counted",
       "# protocol\n! two stages\n2\n       100   300.0    1.0    1.0    1.0\n# cool down\n"
       "       200   100.0    1.0    1.0    1.0\n",
       -1, 2, 2, {{100, 300, 1, 1, 1}, {200, 100, 1, 1, 1}}},
      {"no decimal point: tenths in the last four fields, whole in the first",
       "1\n      1000     300     10      5      1\n", -1, 1, 1, {{1000, 30, 1, 0.5f, 0.1f}}},
      {"lower-case end mark", "1\nend\n", -1, 1, 0, {{0, 0, 0, 0, 0}}},
      {"count 0", "0\n", exitFatal, 0, 0, {}, "line 1 of sa.inp: nSAstep (the stage count) = 0"},
      {"count 51", "51\n", exitFatal, 51, 0, {}, "line 1 of sa.inp: nSAstep (the stage count) = 51"},
      {"negative count", "# c\n-2\n", exitFatal, -2, 0, {},
       "line 2 of sa.inp: nSAstep (the stage count) = -2 is outside its range: allowed 1 to "
       "nSAstepMAX = 50"},
      {"negative temperature", "1\n      1000.  -300.0    1.0    1.0    1.0\n", exitFatal, 1, 0,
       {}, "line 2 of sa.inp: tempTg (target temperature) = -300 is outside its range: allowed "
           "0 to 2000 K"},
      {"step count of 1e38", "1\n    1.0e38   300.0    1.0    1.0    1.0\n", exitFatal, 1, 0,
       {}, "line 2 of sa.inp: ntimeMX (steps of the stage) = 1e+38"},
      {"hb128 weight below 0", "1\n      1000.   300.0    1.0   -1.0    1.0\n", exitFatal, 1, 0,
       {}, "line 2 of sa.inp: wfHbBB (hb128 weight, backbone pairs) = -1"},
      {"starts with END: no count", "END\n2\n", exitFatal, 0, 0, {}},
      {"empty file: no count", "", exitFatal, 0, 0, {}},
      {"count 50 is allowed", "50\n", -1, 50, 0, {}},
  };
  for (const ProtCase& c : cases) {
    SCOPED_TRACE(c.name);
    // `saprot` keeps the previous case's count and stages, so every case starts from reset
    // records, a fresh unit table and a log with nothing left from the last case.
    resetAllRecords();
    initUnitTable();
    std::filesystem::remove("log.txt");
    openLog();
    zxtest::put("sa.inp", c.file);
    saprot.SAprotocolFile = "sa.inp";
    // `nSAstep` is compared even when the run stops, because it holds the value the check refused
    // (for example 51 or -2).
    EXPECT_EQ(stopStatusOf([] { readSAprotocol(); }), c.stop);
    EXPECT_EQ(saprot.nSAstep, c.nSAstep);
    const std::vector<std::string> log = logLines();
    if (c.stop != -1) {
      ASSERT_FALSE(log.empty());
      if (c.error.empty())
        EXPECT_EQ(log.back(), "ERROR!!: nSAstep .gt. nSAstepMAX!! " + std::to_string(c.nSAstep));
      else
        EXPECT_NE(log.back().find("readSAprotocol: ERROR! " + c.error), std::string::npos)
            << log.back();
      continue;
    }
    // Whether or not a case stops, every run that goes on must report five fields per stage.
    EXPECT_EQ(saprot.nSAparMX, 5);
    EXPECT_EQ(saprot.nSAstepRead, c.nRead);
    // Stages without a line are named by a warning.
    const std::string missing = "SimAnnProtocol: WARNING! stages " + std::to_string(c.nRead + 1) +
                                " to " + std::to_string(c.nSAstep) + " of " +
                                std::to_string(c.nSAstep) +
                                " have no line: their values are 0 (0 steps, 0 K)";
    // The warning is written only when fewer lines are read than counted. For a count of 3 with
    // one line read, it reads "stages 2 to 3 of 3".
    EXPECT_EQ(zxtest::hasLine(log, missing), c.nRead < c.nSAstep) << missing;
    // `SAprotcol` is indexed from 1 for both stage and field, hence `s + 1` and `p + 1`.
    for (size_t s = 0; s < c.stages.size(); ++s)
      for (int p = 0; p < 5; ++p)
        EXPECT_FLOAT_EQ(saprot.SAprotcol[s + 1][p + 1], c.stages[s][size_t(p)]) << s + 1 << " " << p + 1;
    // The closing listing: one line per stage read after the header.
    auto head = std::find(log.begin(), log.end(), "  ntimeMX, tempTg, vwwSC wfHbBB wfHbSS:");
    ASSERT_NE(head, log.end());
    // The listing after the header holds exactly one line per stage read, so a count of 50 with no
    // lines leaves nothing after it.
    EXPECT_EQ(log.end() - head - 1, c.nRead);
    // The protocol file's unit must be closed once reading ends normally.
    EXPECT_FALSE(unitIsOpen(kanal01.kanalSAprot));
  }
}

// The log echoes each input line as read, then "nSAP=", then the stage reformatted. After "loaded"
// and the count it lists the stage again under the header.
TEST_F(SAProtocol, LogListing) {
  openLog();
  zxtest::put("sa.inp", "# p\n1\n      1000   300.0    0.5    1.0    1.0\n");
  saprot.SAprotocolFile = "sa.inp";
  readSAprotocol();
  const std::vector<std::string> want = {
      "# p",
      "1",
      "nSAP= 1",
      "      1000   300.0    0.5    1.0    1.0",
      "     1000.    300.0    0.5    1.0    1.0",
      "SimAnnProtocol: loaded",
      "nSAstep :  1",
      "  ntimeMX, tempTg, vwwSC wfHbBB wfHbSS:",
      "     1000.    300.0    0.5    1.0    1.0",
  };
  EXPECT_EQ(logLines(), want);
}

TEST_F(SAProtocol, MissingFileOrBadFieldIsIoErrorOnUnit17) {
  openLog();
  // `nullptr` stands for a missing file. The second entry has a field that is not a number.
  const char* files[] = {nullptr, "1\n      1000   hot\n"};
  for (const char* f : files) {
    std::filesystem::remove("sa.inp");
    if (f) zxtest::put("sa.inp", f);
    saprot.SAprotocolFile = "sa.inp";
    testing::internal::CaptureStderr();
    EXPECT_EQ(stopStatusOf([] { readSAprotocol(); }), exitIoError);
    const std::string err = testing::internal::GetCapturedStderr();
    // Both failures end with an I/O error status, and standard error must name unit 17 and the
    // file.
    EXPECT_NE(err.find("unit 17"), std::string::npos) << err;
    EXPECT_NE(err.find("sa.inp"), std::string::npos) << err;
  }
}

TEST_F(SAProtocol, StageCountGuardBeforeAnnealing) {
  openLog();
  saprot.nSAstep = 50;
  // A count of 50 is the largest that passes; one more stops the run with `exitFatal`.
  EXPECT_EQ(stopStatusOf([] { checkSAstageCount(); }), -1);
  saprot.nSAstep = 51;
  testing::internal::CaptureStdout();
  EXPECT_EQ(stopStatusOf([] { checkSAstageCount(); }), exitFatal);
  std::fflush(stdout);
  const std::vector<std::string> out = zxtest::linesOf(testing::internal::GetCapturedStdout());
  EXPECT_EQ(out, (std::vector<std::string>{
                     "Status: 2 run ZephALIX ...         simulated annealing starts ...",
                     "Error: (-sa saProtocol file) has too many stages !"}));
  // The log record from this guard carries no count, unlike the one written by `readSAprotocol`.
  EXPECT_EQ(logLines(), std::vector<std::string>{"ERROR!!: nSAstep .gt. nSAstepMAX!!"});
}

}  // namespace
