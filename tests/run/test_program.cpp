#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "math/simdSet.h"
#include "records/energyTotals.h"
#include "records/runOptions.h"
#include "run/program.h"
#include "runFixture.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;
using zxtest::put;
using Lines = std::vector<std::string>;

const Lines statusOfEmptyRun = {
    "Status: 1 run ZephALIX ...",
    "Input: ./molec.pdb: 36 residues in 1 chain read; HETATM residues left out: none; chain breaks made: none",
    "Status: 2 run ZephALIX ...         made molec topology ...",
    "Status: 3 run ZephALIX ...         made solvated molec topology ..",
    "Status: 4 run ZephALIX ...         init ForceField parameters ..",
    "Status: 5 run ZephALIX ...         zephALIX is successivelly finished !",
    // the sequence read from the input, which only informs
    "Run log ./Tuvrak.out: 0 WARNING! lines (and 1 that only informs, not counted)",
};

class MainProgram : public zxtest::ProgramRunTest {
 protected:
  struct Run {
    int status;
    Lines out, log;
  };
  Run runInProcess(const std::vector<std::string>& words, const std::string& logName = "Tuvrak.out") {
    testing::internal::CaptureStdout();
    const int status = zx::runProgram(words);
    std::fflush(stdout);
    Run r{status, linesOf(testing::internal::GetCapturedStdout()), {}};
    r.log = linesOf(slurp(logName.c_str()));
    return r;
  }
  // Runs the built program in this folder; returns its exit status, stdout and stderr.
  int runBinary(const std::string& args, std::string& out, std::string& err) {
    const std::string cmd = std::string(ZEPHALIX_BINARY) + " " + args + " >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    out = slurp("out.txt");
    err = slurp("err.txt");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

// The lines of the run summary in a run log.
Lines summaryOf(const Lines& log) {
  const std::string rule = "* * * * * * * * * * * * * * * * * * * * * * *";
  auto b = std::find(log.begin(), log.end(), rule);
  auto e = std::find(b, log.end(), "inputMDSApar: Done!:");
  if (b == log.end() || e == log.end()) return {};
  // data-file names without the data home of the test run
  Lines s(b, e + 1);
  const std::string home = "home";
  for (std::string& l : s)
    if (size_t at = l.find(home + "/dat/"); at != std::string::npos) l.erase(at, home.size());
  return s;
}

TEST_F(MainProgram, EmptyParameterFile) {
  put("ZovuPar.inp", "");
  const Run r = runInProcess({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(zxtest::withoutSummary(r.out), statusOfEmptyRun);
  ASSERT_GE(r.log.size(), 4u);
  EXPECT_EQ(r.log[0], "ArgLine: ALL defalt fileNames are taken:");
  EXPECT_EQ(r.log[1], "ZephALIX (by Qorvandelmire): START:");
  EXPECT_EQ(r.log[2], "");
  EXPECT_EQ(r.log[3], "inputMDSApar:");
  EXPECT_EQ(r.log.back(), " zephALIX is successivelly finished !");
  const Lines golden =
      linesOf(slurp(ZEPHALIX_SOURCE_DIR "/tests/data/run/summaryEmpty.txt"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(summaryOf(r.log), golden);
}

TEST_F(MainProgram, SummaryOfAnnealingRun) {
  put("ZovuPar.inp", "$VOVO\n$NTV 0\n$SolvateExWat 5.0\n");
  put("SAprotocol.inp", "2\n      1000   300.0\n      2000   100.0\n");
  const Lines s = summaryOf(runInProcess({}).log);
  EXPECT_TRUE(zxtest::hasLine(s, "MD enesemble            :NEV: const Energy"));
  EXPECT_FALSE(zxtest::hasLine(s, "MD bathTemperature(K)   : 50"));
  EXPECT_TRUE(zxtest::hasLine(s, "ExplicitWaterShell      : 5"));
  EXPECT_TRUE(zxtest::hasLine(s, "SAprotocolFile          :./SAprotocol.inp"));
  EXPECT_TRUE(zxtest::hasLine(s, "nSAstep                 : 2"));
  EXPECT_TRUE(zxtest::hasLine(s, "ntimeMX, tempTg(K)                :  1000 300"));
  EXPECT_TRUE(zxtest::hasLine(s, "ntimeMX, tempTg(K)                :  2000 100"));
}

TEST_F(MainProgram, ResetBringsBackTheStartState) {
  put("ZovuPar.inp", "");
  const Run first = runInProcess({});
  // A run that changes many records, including the protocol and the run-log name.
  put("other.inp", "$VOVO\n$NTV 0\n$MoveRes\n$coulEnVar 1\n");
  put("SAprotocol.inp", "3\n      1000   300.0    0.5    1.0    1.0\n");
  put("moveRes.inp", "MOVRES   5   9\n");
  const Run other = runInProcess({"-i", "other.inp", "-mn", "xy"}, "xy.Tuvrak.out");
  // Annealing without the plain dynamics: the protocol is read, no stage runs.
  EXPECT_EQ(other.status, 0);
  EXPECT_TRUE(zxtest::hasLine(other.log, "SimAnnProtocol: loaded"));
  EXPECT_FALSE(zxtest::hasLine(other.log, "simAnnealing: Start"));
  EXPECT_NE(summaryOf(other.log), summaryOf(first.log));
  zx::resetAllRecords();
  EXPECT_EQ(zx::option_par.OPT_VOVO, 0);
  EXPECT_EQ(zx::option_par.OPT_fullProtMD, 0);
  EXPECT_EQ(zx::saprot.nSAstep, 0);
  EXPECT_FLOAT_EQ(zx::saprot.SAprotcol[1][1], 0.0f);
  EXPECT_TRUE(zx::filedat08.molName.isBlank());
  EXPECT_EQ(zx::status00.statusCount, 0);
  const Run again = runInProcess({});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(zxtest::withoutClock(again.out), zxtest::withoutClock(first.out));
  EXPECT_EQ(again.log, first.log);
}

// The data home may be as long as the system allows: dat/ copied under a path of more than
// 1100 characters (folders of 180, as a file system takes them) serves the job that opens
// every data file (the residue library, the name and hydrogen tables, the water box, the
// force field, the Gaussian-shell tables) as the short home does, line for line.
TEST_F(MainProgram, LongDataHomeRunsAsTheShortOne) {
  put("ZovuPar.inp", "$SolvGS\n$SolvateExWat 5.0\n$engCalc\n");
  const Run shortHome = runInProcess({});
  std::string home = std::filesystem::current_path().string();
  while (home.size() < 1100) home += "/" + std::string(180, 'd');
  std::filesystem::create_directories(home);
  std::filesystem::copy(ZEPHALIX_SOURCE_DIR "/dat", home + "/dat",
                        std::filesystem::copy_options::recursive);
  const zxtest::EnvVar env("ZEPHALIXHOME", home);
  zx::resetAllRecords();
  const Run longHome = runInProcess({});
  EXPECT_EQ(longHome.status, 0);
  EXPECT_EQ(zxtest::withoutClock(longHome.out), zxtest::withoutClock(shortHome.out));
  EXPECT_TRUE(zxtest::hasLine(longHome.out, "Status: 6 run ZephALIX ...         init Gauss Shell "
                                            "solvation model .."));
  EXPECT_TRUE(zxtest::hasLine(longHome.log, "hInfoFile:" + home + "/dat/h_add.dat"));
  // The two logs differ only in the name of the home.
  const auto shortNames = [&](Lines log) {
    for (std::string& l : log) {
      if (l.starts_with("HOMEQZ_dir = ")) l = "HOMEQZ_dir";
      for (size_t at; (at = l.find(home)) != std::string::npos;) l.replace(at, home.size(), "home");
    }
    return log;
  };
  EXPECT_EQ(shortNames(longHome.log), shortNames(shortHome.log));
}

// A run ends on standard output with its summary, before the closing status record: what was
// built, the two energies as the run log has them, the dynamics run with the temperature of
// its last record, the clocks and the files written, the restart file named as such.
TEST_F(MainProgram, ClosingSummaryOnStandardOutput) {
  put("ZovuPar.inp", "$engCalc\n$engOptim\n$nOptStep 2\n$doZOvu\n$runMDnstep 19\n$nwtra 10\n"
                     "$initMDTemp 100.0\n");
  const Run r = runInProcess({});
  ASSERT_EQ(r.status, 0);
  Lines summary;
  for (const std::string& l : r.out)
    if (l.rfind("Summary:", 0) == 0) summary.push_back(l);
  ASSERT_GE(r.out.size(), summary.size() + 2);
  EXPECT_EQ(r.out[r.out.size() - 3], summary.back());  // then the closing record, the count
  EXPECT_TRUE(r.out[r.out.size() - 2].ends_with(" zephALIX is successivelly finished !"));
  // The energies are those of the run log's reports, the temperature that of the last record.
  const auto lastValue = [&](const std::string& label) {
    double v = 0.0;
    for (const std::string& l : r.log)
      if (l.rfind(label, 0) == 0) v = std::stod(l.substr(label.size()));
    return v;
  };
  double ePotFirst = 0.0;
  for (const std::string& l : r.log)
    if (l.rfind("ePOTENT  :", 0) == 0) {
      ePotFirst = std::stod(l.substr(10));
      break;
    }
  char want[3][128];
  std::snprintf(want[0], sizeof want[0], "Summary: energy of the start structure (ePOTENT) %.2f kcal/mol",
                ePotFirst);
  std::snprintf(want[1], sizeof want[1], "Summary: energy of the minimised structure (ePOTENT) %.2f kcal/mol",
                lastValue("engOptimization Final: engPotMin:"));
  std::snprintf(want[2], sizeof want[2], "Summary: dynamics: 20 steps run (0.020 ps), last temperature %.1f K",
                double(zx::enforceft.tempT0));
  const Lines expected = {
      "Summary: 596 atoms in 36 residues built", want[0], want[1]};
  ASSERT_GE(summary.size(), 9u);
  EXPECT_EQ(Lines(summary.begin(), summary.begin() + 3), expected);
  EXPECT_EQ(summary[3].rfind(want[2], 0), 0u) << summary[3];
  EXPECT_NE(summary[3].find(" ns/day by the wall clock"), std::string::npos);
  EXPECT_EQ(summary[4].rfind("Summary: time: ", 0), 0u);
  EXPECT_EQ(summary[5], "Summary: files written:");
  EXPECT_TRUE(zxtest::hasLine(summary, "Summary:   ./Tuvrak.out  run log"));
  EXPECT_TRUE(zxtest::hasLine(summary, "Summary:   ./molMdRes0001.pdb ... ./molMdRes0002.pdb (2)  snapshots ($pdbMdTra)"));
  EXPECT_EQ(summary.back(), "Summary:   ./molMdFin.pdb  the restart file ($pdbMdFin): copy it to "
                            "mdXYZVin.pdb and give $mdRestart to go on");
  // A progress line beside each minimiser iteration and each snapshot.
  EXPECT_EQ(zxtest::countLinesStarting(r.out, "flatcher_Optim: iteration "), 2);
  EXPECT_EQ(zxtest::countLinesStarting(r.out, "mdRun: step "), 2);
}

TEST_F(MainProgram, ExitStatusOfTheProgram) {
  std::string out, err;
  // Missing parameter file: I/O error naming unit 15 and the file, no closing record.
  EXPECT_EQ(runBinary("", out, err), zx::exitIoError);
  EXPECT_NE(err.find("unit 15"), std::string::npos) << err;
  EXPECT_NE(err.find("./ZovuPar.inp"), std::string::npos) << err;
  EXPECT_EQ(out.find("successivelly finished"), std::string::npos);
  // Empty parameter file: banner, summary, the status records, exit 0.
  put("ZovuPar.inp", "");
  EXPECT_EQ(runBinary("", out, err), zx::exitNormal);
  EXPECT_EQ(zxtest::withoutSummary(linesOf(out)), statusOfEmptyRun);
  EXPECT_FALSE(summaryOf(linesOf(slurp("Tuvrak.out"))).empty());
  // A protocol without a count: the log message, a stop with the fatal status, no closing
  // record; an error record naming the file ends standard output.
  put("ZovuPar.inp", "$VOVO\n");
  put("SAprotocol.inp", "END\n");
  EXPECT_EQ(runBinary("", out, err), zx::exitFatal);
  EXPECT_EQ(linesOf(out), (Lines{"Status: 1 run ZephALIX ...",
                                 "Error: readSAprotocol: ./SAprotocol.inp has no stage-count line"}));
  EXPECT_EQ(linesOf(slurp("Tuvrak.out")).back(), "ERROR!!: nSAstep .gt. nSAstepMAX!! 0");
}

// A ZEPHALIX_SIMD that names no set this processor runs stops the run at its start: exit 1,
// the "Error:" record naming the variable, its value and the sets the processor runs, and no
// file written (not even the run log).
TEST_F(MainProgram, KernelSetRefusedAtStart) {
  put("ZovuPar.inp", "");
  const auto files = [] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.insert(entry.path().filename().string());
    names.erase("out.txt");
    names.erase("err.txt");
    return names;
  };
  const std::set<std::string> before = files();
  std::string sets;
  for (const auto& [w, name] : {std::pair{16, "avx512"}, std::pair{8, "avx2"}, std::pair{4, "sse2"}})
    if (zx::simdRuns(w)) sets += std::string(" ") + name;
  std::vector<std::string> requests = {"neon", "AVX2"};
  if (!zx::simdRuns(16)) requests.push_back("avx512");
  if (!zx::simdRuns(8)) requests.push_back("avx2");
  for (const std::string& request : requests) {
    SCOPED_TRACE(request);
    zxtest::EnvVar simd("ZEPHALIX_SIMD", request);
    std::string out, err;
    EXPECT_EQ(runBinary("-mn ab", out, err), zx::exitFatal);
    const Lines lines = linesOf(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0].rfind("Error: ZEPHALIX_SIMD=" + request + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - sets.size() - 5), "runs:" + sets) << lines[0];
    EXPECT_EQ(files(), before);
  }
}

}  // namespace
