/*
 * Tests of getArgLine, which turns the command-line words given to setCommandLineWords into the
 * file-name records, opens the run log under the run-output name, and stops the run on a word it
 * cannot take. Each case first resets all records and the unit table so it starts from the default
 * names, then sets its words, captures standard output and calls getArgLine. Calls that may stop
 * are run through stopStatusOf, which yields the stop status, or -1 when the call returns.
 * Successful runs are checked through the records and the first lines of the run log; stopping
 * runs are checked through the status and the captured output.
 */
#include "run/argLine.h"

#include "run/program.h"
#include "runFixture.h"

namespace {

using zxtest::linesOf;

// One row of the flag table: a name for the trace, the words to parse, and the names getArgLine
// must leave in the records.
struct ArgCase {
  const char* name;
  std::vector<std::string> words;
  // Expected names (trimmed); empty entries: the default.
  std::string inProtcol = "./ZovuPar.inp", inPDB = "./molec.pdb", moveRes = "./moveRes.inp",
              saProtocol = "./SAprotocol.inp", restrA1 = "./restrAt1.inp",
              restrA2 = "./distRestrA2.inp", molName = "", runOut = "./Tuvrak.out",
              errorFile = "./Tuvrak.err";
  // Letters of the molecule name that getArgLine counts; they stop at the first blank, so "a b"
  // gives 1 and the output names take the prefix "a.".
  int nMolNameLett = 0;
};

// Gives these tests the run-control fixture's set-up unchanged.
class ArgLine : public zxtest::RunControlTest {};

// With -mn and no -o or -er, the run log and error names become the name plus "." plus the default
// base, e.g. abc.Tuvrak.out; an explicit -o or -er wins wherever it stands, before or after -mn.
TEST_F(ArgLine, FlagsAndPrefix) {
  const std::vector<ArgCase> cases = {
      {.name = "no words", .words = {}},
      {.name = "each flag",
       .words = {"-i", "p.inp", "-c", "m.pdb", "-mv", "mv.inp", "-sa", "sa.inp", "-r", "r.inp",
                 "-d", "d.inp", "-o", "run.out", "-er", "run.err"},
       .inProtcol = "p.inp", .inPDB = "m.pdb", .moveRes = "mv.inp", .saProtocol = "sa.inp",
       .restrA1 = "r.inp", .restrA2 = "d.inp", .runOut = "run.out", .errorFile = "run.err"},
      {.name = "molecule name", .words = {"-mn", "abc"}, .molName = "abc",
       .runOut = "abc.Tuvrak.out", .errorFile = "abc.Tuvrak.err", .nMolNameLett = 3},
      {.name = "molecule name with -o and -er",
       .words = {"-o", "x.out", "-mn", "abc", "-er", "y.err"}, .molName = "abc",
       .runOut = "x.out", .errorFile = "y.err", .nMolNameLett = 3},
      {.name = "blank inside the molecule name", .words = {"-mn", "a b"}, .molName = "a b",
       .runOut = "a.Tuvrak.out", .errorFile = "a.Tuvrak.err", .nMolNameLett = 1},
  };
  for (const ArgCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both resets are needed per case: without them a name or an open unit left by the previous
    // case would be read back here.
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::setCommandLineWords(c.words);
    testing::internal::CaptureStdout();
    zx::getArgLine();
    // Flushes C stdio so anything getArgLine printed reaches the capture before it is read.
    std::fflush(stdout);
    const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
    EXPECT_EQ(zx::filedat04.inProtcol.str(), c.inProtcol);
    EXPECT_EQ(zx::filedat02.inPDB.str(), c.inPDB);
    EXPECT_EQ(zx::filedat04.moveRes.str(), c.moveRes);
    EXPECT_EQ(zx::filedat04.saProtocol.str(), c.saProtocol);
    EXPECT_EQ(zx::filedat05.inRestrainA1.str(), c.restrA1);
    EXPECT_EQ(zx::filedat05.inRestrainA2.str(), c.restrA2);
    EXPECT_EQ(zx::filedat08.molName.str(), c.molName);
    EXPECT_EQ(zx::filedat08.nMolNameLett, c.nMolNameLett);
    EXPECT_EQ(zx::outfile01.runOutFile.str(), c.runOut);
    EXPECT_EQ(zx::outfile01.errorFile.str(), c.errorFile);
    // A successful parse prints nothing on standard output; its report goes only to the run log.
    EXPECT_TRUE(out.empty());
    // The run log is open under its name, never the error file.
    const std::vector<std::string> log = logLines(c.runOut);
    ASSERT_FALSE(log.empty());
    // The first log line tells whether any word was given; the defaults text is compared exactly
    // as the program writes it.
    EXPECT_EQ(log[0], c.words.empty() ? "ArgLine: ALL defalt fileNames are taken:"
                                      : "User defined fileNames are taken:");
    // The error file is only named here, never created by a successful parse.
    EXPECT_FALSE(std::filesystem::exists(c.errorFile));
  }
}

// A word that is no flag, or a flag without its value, stops the run before the run log
// opens: the usage line, then the error record, on standard output.
TEST_F(ArgLine, UnknownFlagOrMissingValueStops) {
  // Each case pairs the words with the tail of the expected error record. A stray third word after
  // a complete flag is an unknown flag, and a flag followed by another flag counts as a flag
  // without its value.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-C", "other.pdb"}, "unknown flag: -C"},
      {{"-ii", "v"}, "unknown flag: -ii"},  // flags are compared whole
      {{"-c", "m.pdb", "file.pdb"}, "unknown flag: file.pdb"},
      {{"-c"}, "flag without its value: -c"},
      {{"-i", "-c", "m.pdb"}, "flag without its value: -i"},
  };
  for (const auto& [words, message] : cases) {
    SCOPED_TRACE(message);
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::setCommandLineWords(words);
    testing::internal::CaptureStdout();
    EXPECT_EQ(stopStatusOf([] { zx::getArgLine(); }), zx::exitFatal);
    std::fflush(stdout);
    const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
    // Exactly two lines: the usage line, then the error record, since the run log is not open yet.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].rfind("     usage: zephalix -i inProtcol", 0), 0u) << out[0];
    EXPECT_EQ(out[1], "Error: getArgLine: " + message);
    // The default run log must not exist, which shows the stop comes before the log is opened.
    EXPECT_FALSE(std::filesystem::exists("Tuvrak.out"));
  }
}

// Checks the whole report getArgLine writes for -c and -mn: each name after a fixed-width label,
// the log itself under the prefixed name abc.Tuvrak.out, and a closing line of stars.
TEST_F(ArgLine, NameReport) {
  zx::setCommandLineWords({"-c", "m.pdb", "-mn", "abc"});
  zx::getArgLine();
  const std::vector<std::string> log = logLines("abc.Tuvrak.out");
  const std::vector<std::string> want = {
      "User defined fileNames are taken:",
      "",
      "      job file name are taken:",
      "     usage: zephalix -i inProtcol  -c inPDB -mv moveRes  -r inRestrainA1 -d inRestrainA2 "
      "-sa saProtocol  -mn molName -o runOutFile -er errorFile",
      "     inProtcol      =./ZovuPar.inp",
      "     inPDB          =m.pdb",
      "     moveRes        =./moveRes.inp",
      "     inRestrainA1   =./restrAt1.inp",
      "     inRestrainA2   =./distRestrA2.inp",
      "     saProtocol     =./SAprotocol.inp",
      "     molName        =abc",
      "     runOutFile     =abc.Tuvrak.out",
      "     errorFile      =abc.Tuvrak.err",
      "* * * * * * * * * * * * * * * * * * * * * * * * *",
  };
  EXPECT_EQ(log, want);
}

// A value longer than it can be kept would name another file: refused, naming the capacity
// (80 characters; the parameter file's name is used with 60).
TEST_F(ArgLine, ValueLongerThanItsCapacityIsRefused) {
  // Each row is a flag, the total length of its value and whether it must be refused: -c and -o
  // hold 80 characters, -i holds 60.
  const struct {
    const char* flag;
    size_t length;
    bool refused;
  } cases[] = {{"-c", 80, false}, {"-c", 81, true}, {"-i", 60, false}, {"-i", 61, true}, {"-o", 81, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + std::to_string(c.length));
    zx::resetAllRecords();
    zx::initUnitTable();  // the status records are not set yet
    // The value is exactly c.length characters long: for 81, 77 'q' plus ".pdb".
    const std::string value = std::string(c.length - 4, 'q') + ".pdb";
    zx::setCommandLineWords({c.flag, value});
    testing::internal::CaptureStdout();
    const int status = stopStatusOf([] { zx::getArgLine(); });
    std::fflush(stdout);
    const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
    // Closes any unit an accepted value opened, such as the run log, so the next case can open its
    // own.
    zx::closeAllUnits();
    if (!c.refused) {
      // An accepted value lets getArgLine return, so stopStatusOf gives -1 and nothing is printed.
      EXPECT_EQ(status, -1);
      EXPECT_TRUE(out.empty());
      continue;
    }
    EXPECT_EQ(status, zx::exitFatal);
    ASSERT_EQ(out.size(), 1u) << out.back();
    // For -c with 81 characters this reads "the -c value has 81 characters, more than its capacity
    // of 80: " followed by the value; the capacity is 60 only for -i.
    EXPECT_EQ(out[0], "Error: getArgLine: the " + std::string(c.flag) + " value has " + std::to_string(c.length) +
                          " characters, more than its capacity of " + (c.flag == std::string("-i") ? "60" : "80") +
                          ": " + value);
  }
}

// --help and --version answer on standard output and run nothing (no run log); with any
// other word beside them they are flags like others, and unknown.
TEST_F(ArgLine, HelpAndVersionAnswerWithoutARun) {
  // Words to pass to runProgram and the texts that must appear somewhere in what it prints.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> wanted;  // texts the output holds
  };
  // Sets ZEPHALIXHOME to the source directory so the help's data-home and README lines can be
  // matched with that path.
  const zxtest::EnvVar home("ZEPHALIXHOME", ZEPHALIX_SOURCE_DIR);
  const Case cases[] = {
      {{"--help"},
       {"usage: zephalix [-i parFile] [-c molec.pdb]", "  -i   parFile      keyword parameter file (./ZovuPar.inp)",
        "  -mn  molName      molecule name", "  -er  errorFile", "  --version",
        std::string("Data home: ZEPHALIXHOME = ") + ZEPHALIX_SOURCE_DIR + ", the data files are read from " +
            ZEPHALIX_SOURCE_DIR + "/dat/",
        std::string("README: ") + ZEPHALIX_SOURCE_DIR + "/README.md"}},
      {{"-h"}, {"usage: zephalix", "  -sa  SAprotocol   annealing protocol"}},
      {{"--version"}, {std::string("zephalix ") + zx::programVersion + " (built with "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    zx::resetAllRecords();
    testing::internal::CaptureStdout();
    // runProgram answers these words with exitNormal and starts no run: no status report is
    // printed and no run log is created.
    EXPECT_EQ(zx::runProgram(c.words), zx::exitNormal);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const std::string& w : c.wanted) EXPECT_NE(out.find(w), std::string::npos) << w << "\n" << out;
    EXPECT_EQ(out.find("Status:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Tuvrak.out"));
  }
  // The help names an unset or empty data home as such.
  for (const std::optional<std::string>& v : {std::optional<std::string>(), std::optional<std::string>("")}) {
    // Runs the help once with the variable unset and once set to the empty string; each is named
    // in the data-home line, and the data path falls back to /dat/.
    const zxtest::EnvVar unset("ZEPHALIXHOME", v);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zx::runProgram({"--help"}), zx::exitNormal);
    std::fflush(stdout);
    const std::string state = v.has_value() ? "empty" : "not set";
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Data home: ZEPHALIXHOME is " + state + ", so the data files are looked for in /dat/"),
              std::string::npos);
  }
  // Beside other words --help is no flag of a run.
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::setCommandLineWords({"--help", "-c", "m.pdb"});
  testing::internal::CaptureStdout();
  // Next to another flag, --help goes through getArgLine like any word and stops the run as an
  // unknown flag.
  EXPECT_EQ(stopStatusOf([] { zx::getArgLine(); }), zx::exitFatal);
  std::fflush(stdout);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error: getArgLine: unknown flag: --help"),
            std::string::npos);
}

// A run-log name in a directory that does not exist makes opening unit 10 fail; the stop is
// exitIoError, and standard error names both the unit and the path.
TEST_F(ArgLine, RunLogThatCannotBeCreatedIsAnIoError) {
  zx::setCommandLineWords({"-o", "no/such/dir/run.out"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(stopStatusOf([] { zx::getArgLine(); }), zx::exitIoError);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("unit 10"), std::string::npos) << err;
  EXPECT_NE(err.find("no/such/dir/run.out"), std::string::npos) << err;
}

}  // namespace
