// The files of a run: an output named as an input is refused before it is opened; a failed
// run names what it wrote and what is left from an earlier run; a cut restart file is
// refused; line ends of old editors and a data home with a blank are read right; standard
// output ends with the count of the run log's warnings.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run/program.h"
#include "runFixture.h"
#include "../testutil/pdbText.h"

namespace {

using zxtest::linesOf;
using zxtest::put;
using zxtest::slurp;
using Lines = std::vector<std::string>;

class RunFiles : public zxtest::ProgramRunTest {
 protected:
  struct Run {
    int status;
    Lines out;
  };
  Run run(const std::vector<std::string>& words) {
    zx::resetAllRecords();
    zx::initUnitTable();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = zx::runProgram(words);
    std::fflush(stdout);
    Run r{status, linesOf(testing::internal::GetCapturedStdout())};
    testing::internal::GetCapturedStderr();
    return r;
  }
  // The first "Error:" record that holds `part` ("" when none does).
  static std::string errorWith(const Lines& out, const std::string& part) {
    for (const std::string& l : out)
      if (l.starts_with("Error:") && l.find(part) != std::string::npos) return l;
    return "";
  }
  static bool noTmpFiles() {
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().extension() == ".tmp") return false;
    return true;
  }
};

struct NameCase {
  std::vector<std::string> words;
  std::string par;
  std::string message;  // in an "Error:" record
  std::string input;    // the file that must stay as it was
};

TEST_F(RunFiles, OutputNamedAsAnInputIsRefusedBeforeItIsOpened) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("m.pdb", slurp("molec.pdb"));
  std::filesystem::create_symlink("molec.pdb", "link.pdb");
  const std::vector<NameCase> cases = {
      {{"-c", "molec.pdb", "-o", "molec.pdb"}, "",
       "the run log (-o) molec.pdb is the file molec.pdb of -c (input structure)", "molec.pdb"},
      {{"-o", "ZovuPar.inp"}, "$engCalc\n",
       "the run log (-o) ZovuPar.inp is the file ./ZovuPar.inp of -i (parameter file)",
       "ZovuPar.inp"},
      // one file under two names
      {{"-o", "link.pdb"}, "", "the run log (-o) link.pdb is the file ./molec.pdb", "molec.pdb"},
      {{"-o", "m.pdb"}, "$molecFile m.pdb\n", "is the file m.pdb of $molecFile", "m.pdb"},
      {{}, "$molecFile m.pdb\n$engCalc\n$pdbOptim m.pdb\n",
       "inputMDSApar: the output $pdbOptim m.pdb is the input $molecFile / -c (input "
       "structure) m.pdb",
       "m.pdb"},
      {{"-mn", "x"}, "$doZOvu\n$mdRestart r.pdb\n$pdbMdTra r.pdb\n$pdbMdFin r.pdb\n",
       "the output $pdbMdFin r.pdb is the input $mdRestart r.pdb", "r.pdb"},
  };
  put("r.pdb", "REMARK\n");
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.message);
    put("ZovuPar.inp", c.par);
    const std::string before = slurp(c.input.c_str());
    const Run r = run(c.words);
    EXPECT_EQ(r.status, zx::exitFatal);
    EXPECT_NE(errorWith(r.out, c.message), "") << (r.out.empty() ? "" : r.out.back());
    EXPECT_EQ(slurp(c.input.c_str()), before);
  }
  EXPECT_FALSE(std::filesystem::exists("molAllAtXYZ.pdb"));  // refused before any output
}

// In the folder of a finished run, every name a run may write: a numbered snapshot or an
// output's temporary named as the input, the run log over an earlier output or over a data
// file of the home (read by this run or not), two outputs on one name, a molecule name with a
// blank. Each is refused before anything is written, naming both files; every file stays.
TEST_F(RunFiles, EveryNameTheRunMayWriteIsComparedBeforeAnyWrite) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 5\n$pdbMdTra in.pdb\n");
  ASSERT_EQ(run({}).status, 0);
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 5\n");
  ASSERT_EQ(run({}).status, 0);
  put("molAllAtXYZ.pdb.tmp", slurp("molec.pdb"));
  // A home the user can write to: a copy of the data files.
  std::filesystem::create_directories("myhome/dat");
  std::filesystem::copy(ZEPHALIX_SOURCE_DIR "/dat", "myhome/dat",
                        std::filesystem::copy_options::recursive);
  const zxtest::EnvVar home("ZEPHALIXHOME", "myhome");
  std::filesystem::create_symlink("myhome/dat/qzparBATV.dat", "q.dat");
  std::filesystem::create_symlink("myhome/dat/spc216.amb.dat", "w.dat");
  struct Case {
    std::vector<std::string> words;
    std::string par, message;
  };
  const std::string md = "$doZOvu\n$runMDnstep 9\n$nwtra 5\n";
  std::vector<Case> cases = {
      {{"-c", "molMdRes0002.pdb"}, md,
       "the output $pdbMdTra (snapshots) ./molMdResNNNN.pdb is the input $molecFile / -c "
       "(input structure) molMdRes0002.pdb"},
      {{"-c", "in0001.pdb"}, md + "$pdbMdTra in\n",
       "the output $pdbMdTra (snapshots) inNNNN.pdb is the input"},
      {{"-c", "molAllAtXYZ.pdb.tmp"}, md,
       "the output completed molecule molAllAtXYZ.pdb is the input $molecFile / -c (input "
       "structure) molAllAtXYZ.pdb.tmp"},
      {{"-o", "molAllAtXYZ.pdb"}, md, "the run log (-o) molAllAtXYZ.pdb is a file of the output "
                                      "completed molecule molAllAtXYZ.pdb"},
      {{"-o", "engMd.tra"}, md, "the run log (-o) engMd.tra is a file of the output $engMdTra ./engMd.tra"},
      {{"-o", "molMdRes0001.pdb"}, "", "is a file of the output $pdbMdTra (snapshots) ./molMdResNNNN.pdb"},
      {{"-o", "new.out"}, md + "$engMdTra new.out\n",
       "the outputs -o (run log) new.out and $engMdTra new.out are one file"},
      {{}, md + "$engCalc\n$pdbOptim same.x\n$pdbMdFin same.x\n",
       "the outputs $pdbOptim same.x and $pdbMdFin same.x are one file"},
      // (links in the folder: the keyword values hold 8 characters)
      {{}, md + "$pdbOptim q.dat\n$engCalc\n",
       "the output $pdbOptim q.dat is the input $ffParFile myhome/dat/qzparBATV.dat"},
      {{}, md + "$engMdTra w.dat\n",
       "the output $engMdTra w.dat is the input the data file myhome/dat/spc216.amb.dat"},
      {{"-mn", "wt 1"}, md, "the molecule name (-mn) \"wt 1\" holds a blank at character 3"},
  };
  for (const auto& e : std::filesystem::directory_iterator("myhome/dat")) {
    const std::string f = "myhome/dat/" + e.path().filename().string();
    cases.push_back({{"-o", f}, "", "the run log (-o) " + f + " is the file " + f + " of the data file"});
  }
  // Every file but this run's log, as it was.
  const auto snapshot = [] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
      if (e.is_regular_file() && e.path().filename() != "Tuvrak.out")
        files[e.path().string()] = slurp(e.path().c_str());
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    put("ZovuPar.inp", c.par);
    const std::map<std::string, std::string> before = snapshot();
    const Run r = run(c.words);
    EXPECT_EQ(r.status, zx::exitFatal);
    EXPECT_NE(errorWith(r.out, c.message), "") << (r.out.empty() ? "" : r.out.back());
    for (const auto& [name, text] : before) EXPECT_EQ(slurp(name.c_str()), text) << name;
    EXPECT_FALSE(std::filesystem::exists("wt.Tuvrak.out"));
  }
}

// A write that fails (a full disk: /dev/full as an output) stops with the I/O error and the
// report of the outputs: the earlier run's files are named as earlier.
TEST_F(RunFiles, FullDiskNamesTheEarlierFiles) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n");
  ASSERT_EQ(run({}).status, 0);
  std::filesystem::create_symlink("/dev/full", "full");
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 99\n$nwtra 1\n$engMdTra full\n");
  const Run r = run({});
  EXPECT_EQ(r.status, zx::exitIoError);
  EXPECT_NE(errorWith(r.out, "No space left on device"), "");
  const std::string list = errorWith(r.out, "left from an earlier run");
  EXPECT_NE(list.find("./molMdFin.pdb"), std::string::npos) << r.out.back();
  EXPECT_TRUE(noTmpFiles());
}

// A run that stops on a bad restart file: the message names the file of $mdRestart, the line
// and the counts; one more "Error:" record lists what this run wrote and the dynamics outputs
// of the earlier run that are still there, which are left as they were.
TEST_F(RunFiles, RestartFileRefusedAndOldOutputsNamed) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n");
  ASSERT_EQ(run({}).status, 0);
  const std::string fin = slurp("molMdFin.pdb");
  const Lines lines = linesOf(fin);
  size_t lastAtom = 0;
  int nAtom = 0;
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k].starts_with("ATOM")) lastAtom = k, ++nAtom;
  auto joined = [&](size_t end, const std::string& last) {
    std::string t;
    for (size_t k = 0; k < end; ++k) t += lines[k] + "\n";
    return t + last;
  };
  const std::string n = std::to_string(nAtom);
  struct Case {
    std::string text, message;
  };
  const std::vector<Case> cases = {
      // killed inside the velocities of the last atom
      {joined(lastAtom, lines[lastAtom].substr(0, 70) + "\n"),
       "restart file rst.pdb ($mdRestart) line " + std::to_string(lastAtom + 1) +
           ": ATOM record " + n + " ends in column 70"},
      // killed after the last atom, before its TER and END
      {joined(lastAtom + 1, ""), "no TER or END record after the last ATOM record"},
      {joined(lastAtom - 2, "END\n"), "restart file rst.pdb ($mdRestart): too few atoms: " +
                                          std::to_string(nAtom - 3) + " of " + n},
  };
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n$mdRestart rst.pdb\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    put("rst.pdb", c.text);
    const Run r = run({});
    EXPECT_EQ(r.status, zx::exitFatal);
    EXPECT_NE(errorWith(r.out, c.message), "") << r.out[r.out.size() - 2];
    const std::string list = errorWith(r.out, "outputs written by this run:");
    EXPECT_NE(list.find("molAllAtXYZ.pdb"), std::string::npos) << list;
    const std::string old = list.substr(list.find("left from an earlier run"));
    for (const char* f : {"./engMd.tra", "./molMdRes0001.pdb", "./molMdFin.pdb"})
      EXPECT_NE(old.find(f), std::string::npos) << f << " in " << list;
    EXPECT_EQ(r.out.back(), list);
    EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")),
                                "ERROR! the run stopped: " + list.substr(list.find("outputs"))));
    EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")), "MD RESTART: from rst.pdb !"));
  }
  EXPECT_EQ(slurp("molMdFin.pdb"), fin);  // nothing of the earlier run is deleted
  EXPECT_TRUE(noTmpFiles());
}

// The step count of a restart file: a count that this run's steps would take past the largest
// int, one above it, a negative one, or one out of its columns (one column early or late)
// stops the run naming the line; an I7 count of earlier versions reads as written.
TEST_F(RunFiles, RestartStepCountsOutOfRangeOrColumnsAreRefused) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n");
  ASSERT_EQ(run({}).status, 0);
  const Lines fin = linesOf(slurp("molMdFin.pdb"));
  const auto withStep = [&](const std::string& stepLine) {
    std::string t;
    for (const std::string& l : fin) t += (l.starts_with("$nstep:") ? stepLine : l) + "\n";
    return t;
  };
  struct Case {
    std::string line, message;  // message "": the run goes on
  };
  const std::vector<Case> cases = {
      {"$nstep:  2147483645", "mdRun: the call starts at step 2147483645 (the restart file's "
                              "$nstep:) and runs 10 steps: the step count would pass 2147483647"},
      {"$nstep:  2147483648", "$nstep: line 2: the count 2147483648 is above 2147483647"},
      {"$nstep:  -5", "$nstep: line 2: the count -5 is negative"},
      {"$nstep:1234567890", "the count is not in columns 10 to 19 alone: \"$nstep:1234567890\""},
      {"$nstep:     1234567890", "the count is not in columns 10 to 19 alone"},
      {"$nstep:      10", ""},
  };
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n$mdRestart rst.pdb\n$pdbMdFin next.pdb\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    put("rst.pdb", withStep(c.line));
    const Run r = run({});
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(slurp("next.pdb").find("$nstep:          20"), std::string::npos);
      continue;
    }
    EXPECT_EQ(r.status, zx::exitFatal);
    EXPECT_NE(errorWith(r.out, c.message), "") << (r.out.size() > 1 ? r.out[r.out.size() - 2] : "");
  }
}

// A parameter file with CR-only line ends, a data home with a blank in its name: the run reads
// every line and every data file; standard output ends with the count of the warnings.
TEST_F(RunFiles, OldLineEndsBlankInHomeAndTheWarningCount) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "my home");
  const zxtest::EnvVar home("ZEPHALIXHOME", "my home");
  put("ZovuPar.inp", "$engOptim\r$nOptStep 0\r$nOptStep 5\r");
  const Run r = run({});
  EXPECT_EQ(r.status, 0);
  const Lines log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(zxtest::hasLine(log, "flatcher_Optim: Starts: nOptIterMax: 0"));
  EXPECT_TRUE(zxtest::hasLine(log, "ffParFile :my home/dat/qzparBATV.dat"));
  // The count leaves out the lines that only inform, and says how many.
  int nWarn = 0, nInform = 0;
  for (const std::string& l : log) {
    if (l.find("WARNING!") == std::string::npos) continue;
    if (l.find("WARNING!: resListSeq : are taken from INpdbFile:") != std::string::npos) ++nInform;
    else ++nWarn;
  }
  EXPECT_GE(nWarn, 1);  // $nOptStep given again
  EXPECT_EQ(nInform, 1);
  ASSERT_GE(r.out.size(), 2u);
  EXPECT_EQ(r.out.back(), "Run log ./Tuvrak.out: " + std::to_string(nWarn) + " WARNING! line" +
                              (nWarn == 1 ? "" : "s") + " (and 1 that only informs, not counted)");
  EXPECT_TRUE(r.out[r.out.size() - 2].ends_with(" zephALIX is successivelly finished !"));

  // Unset, the first data file that cannot be opened names the variable.
  const zxtest::EnvVar unset("ZEPHALIXHOME", std::nullopt);
  const Run u = run({});
  EXPECT_EQ(u.status, zx::exitIoError);
  EXPECT_NE(errorWith(u.out, "ZEPHALIXHOME is not set").find("/dat/"), std::string::npos)
      << u.out.back();
  // Set but empty it gives the same names and the same hint.
  const zxtest::EnvVar empty("ZEPHALIXHOME", "");
  const Run e = run({});
  EXPECT_EQ(e.status, zx::exitIoError);
  EXPECT_NE(errorWith(e.out, "ZEPHALIXHOME is empty").find("/dat/"), std::string::npos)
      << e.out.back();
  EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")),
                              "WARNING! inputMDSApar: ZEPHALIXHOME is empty: the data files are "
                              "looked for in /dat/"));
}

// A switched-on definition that selects nothing, or its missing file, stops the run naming the
// file and the record; the one empty case the README allows (no atom-restraint file: the
// backbone is held) runs with one warning.
TEST_F(RunFiles, DefinitionsThatSelectNothingStop) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  struct Case {
    std::string par, file, text, message;  // message "": the run goes on
  };
  const std::vector<Case> cases = {
      {"$harmAt1PosRst 1.0\n", "restrAt1.inp", "RESTAT   1   5PBB QQ\n",
       "initRestr1AtList: ./restrAt1.inp: RESTAT record 1 (residues 1 to 5, selection \"PBB "
       "QQ\") selects no atom of the molecule"},
      {"$harmAt1PosRst 1.0\n", "", "", ""},
      {"$harmMol1PosRst 1.0\n", "", "",
       "defineRestraints: $harmMol1PosRst needs the file ./restrMol1.inp ($harmRes1RsFile), "
       "which does not exist"},
      {"$harmMol1PosRst 1.0\n", "restrMol1.inp", "# none\n",
       "./restrMol1.inp holds no RESTML record: $harmMol1PosRst would restrain nothing"},
      {"$harmRes1PosRst 1.0\n", "", "", "$harmRes1PosRst needs the file ./restrRes1.inp"},
      {"$distRestrA2\n", "distRestrA2.inp", "RESTA\n",
       "./distRestrA2.inp holds no RESTA2 record: $distRestrA2 would restrain nothing"},
      {"$harmAt1PosRst 5.0\n", "restrAt1.inp", "! none\nEND\n",
       "defineRestraints: $harmAt1PosRst with the file ./restrAt1.inp holds no atom: it lists "
       "no atoms; it would restrain nothing"},
      {"$harmAt1PosRst 5.0\n", "restrAt1.inp", "RESTAT   1   5PBB HA\n",
       "$harmAt1PosRst with the file ./restrAt1.inp holds no atom: each of its"},
      {"$harmAt1PosRst 0.0\n", "restrAt1.inp", "RESTAT   1   5PBB\n", "its constant is 0"},
      {"$distRestrA2\n", "distRestrA2.inp", "RESTA2     1    20   5.00   0.00\n",
       "$distRestrA2 with the file ./distRestrA2.inp holds no atom: each of its 1 restraints "
       "has the constant 0"},
      {"$harmMol1PosRst 0.0\n", "restrMol1.inp", "RESTML   1   5\n", "its constant is 0"},
      {"$rigidBodyMd\n", "rigBody.inp", "# none\n",
       "defineRigidBodies: ./rigBody.inp holds no RIGB record: $rigidBodyMd would run as plain "
       "dynamics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.par + c.text);
    for (const char* f : {"restrAt1.inp", "restrMol1.inp", "restrRes1.inp", "distRestrA2.inp",
                          "rigBody.inp"})
      std::filesystem::remove(f);
    if (!c.file.empty()) put(c.file.c_str(), c.text);
    put("ZovuPar.inp", c.par);
    const Run r = run({});
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0);
      int n = 0;
      for (const std::string& l : linesOf(slurp("Tuvrak.out")))
        n += l.find("WARNING!:file (restrAt1.inp)") != std::string::npos;
      EXPECT_EQ(n, 1);
      continue;
    }
    EXPECT_EQ(r.status, zx::exitFatal);
    EXPECT_NE(errorWith(r.out, c.message), "") << (r.out.empty() ? "" : r.out.back());
  }
}

}  // namespace
