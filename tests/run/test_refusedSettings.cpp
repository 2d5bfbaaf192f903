// The program on settings that cannot work: each stops with its exit status and a message
// that names what is wrong; mistyped or repeated keywords are warned about; the values
// next to them that work are still taken.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/stop.h"
#include "run/program.h"
#include "runFixture.h"
#include "../testutil/pdbText.h"

namespace {

using zxtest::linesOf;
using zxtest::put;
using zxtest::slurp;

const std::string shortDynamics = "$doZOvu\n$runMDnstep 9\n$nwtra 10\n";

// The final structure of a short run with two atom records swapped, as the restart file.
void swappedRestartFile() {
  put("ZovuPar.inp", shortDynamics);
  testing::internal::CaptureStdout();
  ASSERT_EQ(zx::runProgram({}), 0);
  testing::internal::GetCapturedStdout();
  std::string text;
  std::vector<std::string> lines = linesOf(slurp("molMdFin.pdb"));
  int nAtom = 0;
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k].compare(0, 4, "ATOM") == 0 && ++nAtom == 5) std::swap(lines[k], lines[k + 1]);
  for (const std::string& l : lines) text += l + "\n";
  put("mdXYZVin.pdb", text);
}

struct SettingCase {
  std::string par;                    // the parameter file
  int status;                         // exit status
  std::string message;                // in the last line of standard output (status 1), on
                                      // standard error (status 2) or on the run log (status 0)
  std::vector<std::string> words = {};  // command line
  std::function<void()> setUp = nullptr;
};

class RefusedSettings : public zxtest::ProgramRunTest {};

TEST_F(RefusedSettings, EachStopsWithItsStatusAndMessage) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));  // MET 41 to GLN 45
  const std::string range = " is outside its range: allowed ";
  const std::string outer = "one outer time step of at most the run's 9 time steps";
  const std::string longMolName(42, 'm');
  const std::vector<SettingCase> cases = {
      // Values that make the run meaningless stop at reading.
      {"$epsConstR 0.0\n", 1, "$epsConstR = 0" + range + "1 to 100"},
      {"$epsConstR -2.0\n", 1, "$epsConstR = -2" + range + "1 to 100"},
      {"$mdTimeStep 0.0\n", 1, "$mdTimeStep = 0" + range + "> 0 ps"},
      {"$runMDnstep -10\n", 1, "$runMDnstep = -10" + range + "0 to 100000000 time steps"},
      {"$engOptim\n$nOptStep -1\n", 1, "$nOptStep = -1" + range + "0 to 100000 iterations"},
      {"$initMDTemp -5.0\n", 1, "$initMDTemp = -5" + range + "0 to 2000 K"},
      {"$initMDTemp 1.0e9\n", 1, "$initMDTemp = 1e+09" + range + "0 to 2000 K"},
      {"$bathMDTemp -5.0\n", 1, "$bathMDTemp = -5" + range + "0 to 2000 K with the temperature"},
      {"$nwtra 0\n", 1, "$nwtra = 0" + range + "> 0 time steps"},
      {"$updateR1PL 0\n", 1, "$updateR1PL = 0" + range + "> 0 time steps"},
      {"$updateR2PL -20\n", 1, "$updateR2PL = -20" + range + "> 0 time steps"},
      {"$shake -1\n", 1, "$shake = -1" + range + "0 to 2"},
      {"$shake 5\n", 1, "$shake = 5" + range + "0 to 2"},
      {"$NTV 7\n", 1, "$NTV = 7" + range + "0 to 1"},
      {"$multStepF2 0\n", 1, "$multStepF2 = 0" + range + "1 to 100"},
      {"$multStepF3 -2\n", 1, "$multStepF3 = -2" + range + "1 to 100"},
      {"$rcutC  5.0\n", 1, "$rcutC = 5" + range + "6 to 50 A"},
      {"$rcutV  12.0\n$rcutC  10.0\n", 1, "$rcutC = 10" + range + "at least $rcutV, 12 A"},
      {"$aSoftCore -1.0\n", 1, "$aSoftCore = -1" + range + "0 to 1"},
      {"$harmAt1PosRst -2.0\n", 1, "$harmAt1PosRst = -2" + range + "0 to 1000 kcal/(mol*A^2)"},
      {"$compactForce 1.0e30\n", 1, "$compactForce = 1e+30" + range + "0 to 1000"},
      {"$SolvateExWat -5.0\n", 1, "$SolvateExWat = -5" + range + "0 to 20 A (below 3.3 A"},
      {"$SolvateExWat 25.0\n", 1, "$SolvateExWat = 25" + range + "0 to 20 A"},
      {"$hydrPHsolv 10000.0\n", 1, "$hydrPHsolv = 10000" + range + "0 to 10"},
      {"$molAtIntLig 1.0e30\n", 1, "$molAtIntLig = 1e+30" + range + "3 to 50 A"},
      {"$molAtIntLig 1e30\n", 1, "$molAtIntLig 1e30 reads as 1e+27 A: write it with its decimal point"},
      {"$coulEnVar 7\n", 1, "$coulEnVar = 7" + range + "0 to 4"},
      {"$coulEnVar 4\n", 1, "$coulEnVar = 4" + range + "4 only with generalized Born"},
      {"$SolvSAShp\n", 1, "$SolvSAShp = 1" + range + "1 only with generalized Born ($SolvGBorn) or bridging"},
      // A value that begins in the column before its field.
      {"$rcutV 9.0\n", 1,
       "read_keyw: the value 9.0 of $rcutV begins in column 8, which is not read: it must "
       "start in column 9"},
      {"$rcutC 14.0\n", 1, "the value 14.0 of $rcutC begins in column 8"},
      {"$rcutC  -14.0\n", 1, "$rcutC = -14" + range + "6 to 50 A"},
      {shortDynamics + "$multStepF2 20\n", 1, "$multStepF2 = 20" + range + outer},
      {shortDynamics + "$multStepF2 2\n$multStepF3 12\n", 1,
       "$multStepF3 = 12" + range + outer},
      {"$doLigDock 1\n", 1, "$doLigDock = 1" + range + "1 only with a ligand ($LigRes)"},
      // Values longer than their field are not cut.
      {"$runMDnstep 1000000000\n", 1,
       "read_keyw: the number of $runMDnstep is longer than its field of 9 characters: "
       "1000000000"},
      {"$molecFile ./peptide.pdb\n", 1,
       "read_keyw: the file name of $molecFile is longer than its field of 8 characters: "
       "./peptide.pdb"},
      {"$pdbMdFin /tmp/fin.pdb\n", 1,
       "read_keyw: the file name of $pdbMdFin is longer than its field of 8 characters: "
       "/tmp/fin.pdb: copy or link the file to a name that fits in the field and give that name"},
      // The restart file under its own name: the way to the default name.
      {"$mdRestart molMdFin.pdb\n", 1,
       "read_keyw: the file name of $mdRestart is longer than its field of 8 characters: "
       "molMdFin.pdb: copy it to mdXYZVin.pdb (cp molMdFin.pdb mdXYZVin.pdb) and give "
       "$mdRestart alone, which reads ./mdXYZVin.pdb"},
      {"", 1,
       "getArgLine: the molecule name (-mn) of 42 characters makes the output name "
       "<molName>.coIonSheLXYZin.pdb longer than its 60 characters: allowed at most 41",
       {"-mn", longMolName}},
      // An unknown flag, a flag without its value.
      {"", 1, "getArgLine: unknown flag: -C", {"-C", "other.pdb"}},
      {"", 1, "getArgLine: flag without its value: -c", {"-c"}},
      // A restart file of another atom order.
      {shortDynamics + "$mdRestart\n", 1,
       "restart file ./mdXYZVin.pdb ($mdRestart) line 48: ATOM record 5 is HA MET 1, the "
       "molecule has CA MET 1",
       {}, swappedRestartFile},
      // A failed write of the energy trajectory is an I/O error.
      {shortDynamics, 2, "I/O error on unit 32, file \"./engMd.tra\": write failed", {},
       [] { std::filesystem::create_symlink("/dev/full", "engMd.tra"); }},
      // A mistyped keyword and a real without its point stop, naming what was meant.
      {"$nwtar 10\n", 1,
       "inputMDSApar: line 1 of ./ZovuPar.inp matches no keyword: $nwtar 10 (nearest: $nwtra)"},
      {"$SolvGB\n", 1, "matches no keyword: $SolvGB (nearest: $SolvGBorn, $SolvGS)"},
      {"$engoptim\n", 1, "matches no keyword: $engoptim (nearest: $engOptim)"},
      {"$initMDTemp 300\n", 1, "inputMDSApar: $initMDTemp 300 reads as 0.3 K: write 300.0"},
      // Repeated keywords and settings that count only with another: warned about, the run
      // goes on.
      {"$molAtIntLig 5.0\n", 0,
       "WARNING! inputMDSApar: $molAtIntLig counts only with $LigRes: no ligand-neighbourhood "
       "file is written"},
      {"$EssModeAnalys\n", 0,
       "WARNING! inputMDSApar: $EssModeAnalys counts only with annealing ($VOVO): no mode "
       "analysis is done"},
      {"$ffAtype ff.dat\n", 0,
       "WARNING! inputMDSApar: $ffAtype names a file that the run does not read: the atom "
       "types and charges come from the residue library"},
      {"$NTV 0\n$NTV 1\n", 0,
       "WARNING! inputMDSApar: $NTV is given again on line 2 of ./ZovuPar.inp: the first, on "
       "line 1, is used"},
      // Next to them the values that work: 0 iterations, model 3, a 41-character name.
      {"$engOptim\n$nOptStep 0\n$coulEnVar 3\n$rcutV  9.0\n$bathMDTemp -5.0\n$NTV 0\n", 0,
       "flatcher_Optim: Starts: nOptIterMax: 0"},
      {shortDynamics + "$multStepF2 3\n$multStepF3 9\n", 0,
       " mdRun:MTS: dt1,dt2,dt3(ps): 0.0010 0.0030 0.0090"},
      {"", 0, "ArgLine: ALL defalt fileNames are taken:"},
      {"", 0, "     molName        =" + std::string(41, 'm'), {"-mn", std::string(41, 'm')}},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.par + " " + (c.words.empty() ? "" : c.words[0]));
    for (const char* f : {"engMd.tra", "mdXYZVin.pdb", "Tuvrak.out"}) std::filesystem::remove(f);
    zx::resetAllRecords();
    zx::initUnitTable();
    if (c.setUp) c.setUp();
    zx::resetAllRecords();
    zx::initUnitTable();
    put("ZovuPar.inp", c.par);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = zx::runProgram(c.words);
    std::fflush(stdout);
    const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    if (c.status == zx::exitFatal) {
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out.back().rfind("Error:", 0), 0u) << out.back();
      // the stage's record; after it, when the run wrote outputs, the record that lists them
      std::string errors;
      for (const std::string& l : out)
        if (l.starts_with("Error:")) errors += l + "\n";
      EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    } else if (c.status == zx::exitIoError) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out.back(), "Error: " + err.substr(err.find("I/O error"), err.size() - 1 -
                                                       err.find("I/O error")));
    } else {
      const std::string logName =
          c.words.empty() ? "Tuvrak.out" : c.words[1] + ".Tuvrak.out";
      EXPECT_TRUE(zxtest::hasLine(linesOf(slurp(logName.c_str())), c.message));
      ASSERT_GE(out.size(), 2u);
      EXPECT_EQ(out[out.size() - 2], "Status: " + std::to_string(zx::status00.statusCount) +
                                " run ZephALIX ...         zephALIX is successivelly finished !");
      EXPECT_TRUE(out.back().starts_with("Run log ")) << out.back();
    }
  }
}

}  // namespace
