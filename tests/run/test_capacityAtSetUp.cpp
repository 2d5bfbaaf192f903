// A run that will overrun a store of its dynamics or analysis stages stops at set-up, before
// its first energy evaluation, with the stage's own message, the capacity and the count it
// would need: the snapshots of the plain dynamics call and of an annealing stage, the
// numbered snapshot files of all calls, the atoms of the mode analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "../testutil/pdbText.h"
#include "io/stop.h"
#include "records/pairLists.h"
#include "run/program.h"
#include "runFixture.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;

class CapacityAtSetUp : public zxtest::ProgramRunTest {};

// A protocol of n stages of `steps` steps each.
std::string protocol(const std::vector<int>& steps) {
  std::string p = std::to_string(steps.size()) + "\n";
  for (int s : steps) {
    const std::string n = std::to_string(s);
    p += std::string(10 - n.size(), ' ') + n + "   300.0    1.0    1.0    1.0\n";
  }
  return p;
}

TEST_F(CapacityAtSetUp, RunStopsBeforeItsFirstEnergyNamingCapacityAndCount) {
  struct Case {
    const char* what;
    std::string par, saProtocol, error, logLine;
    bool haemoglobinChainA = false;
    bool haemoglobin = false;  // the four chains
  };
  const std::string energyFirst = "$engCalc\n$engOptim\n$nOptStep 5\n$doZOvu\n";
  const std::vector<Case> cases = {
      {"plain dynamics", energyFirst + "$runMDnstep 2000\n$nwtra 1\n", "",
       "Error: mdRun: $runMDnstep 2000 runs 2001 time steps: $nwtra 1 stores 2001 snapshots, "
       "more than the 1000 the snapshot store holds (nstepTraMAX, engXYZtra): set $nwtra to at "
       "least 2",
       "checkDynamicsCapacities: the dynamics run (runMDnstep)"},
      {"annealing stage", energyFirst + "$runMDnstep 100\n$nwtra 10\n$VOVO\n",
       protocol({100, 100, 20000}),
       "Error: mdRun: annealing stage 3 (20000 steps) runs 20001 time steps: $nwtra 10 stores "
       "2000 snapshots, more than the 1000 the snapshot store holds (nstepTraMAX, engXYZtra): "
       "set $nwtra to at least 20",
       "checkDynamicsCapacities: annealing stage 3 of 3"},
      {"numbered snapshot files", energyFirst + "$runMDnstep 999\n$nwtra 1\n$VOVO\n",
       protocol(std::vector<int>(9, 999)),
       "Error: mdRun: nRecPdb 10000 numbered files, more than the four digits of their names "
       "hold (9999)",
       "mdRun: numbered files needed: 10000"},
      {"mode-analysis atoms", energyFirst + "$runMDnstep 100\n$nwtra 10\n$VOVO\n$EssModeAnalys PBB\n",
       protocol({100}),
       "Error: getAtomListByName: more than 550 atoms of the selected names (natomExListMX): 564 "
       "in the molecule ($EssModeAnalys PBB, the backbone atoms N, CA, C, O); the CA mode "
       "($EssModeAnalys without PBB) takes its 141 CA atoms, which fit",
       "getAtomListByName: ERROR!: extracAtList too long: natomExListMX: 550 atoms of the "
       "selected names: 564",
       true},
      {"mode-analysis CA atoms", energyFirst + "$runMDnstep 100\n$nwtra 10\n$VOVO\n$EssModeAnalys CA\n",
       protocol({100}),
       "Error: getAtomListByName: more than 550 atoms of the selected names (natomExListMX): 574 "
       "in the molecule (the CA atoms): the analysis takes at most 550 CA atoms, so this "
       "molecule cannot be analysed whole",
       "getAtomListByName: ERROR!: extracAtList too long: natomExListMX: 550 atoms of the "
       "selected names: 574",
       false, true},
  };
  // A tripwire: should a set-up check miss, the dynamics fail at their start, on the first
  // record of the energy trajectory (exit 2), in place of a run of up to 10 000 steps and
  // snapshot files that fails only at its end.
  std::filesystem::create_symlink("/dev/full", "engMd.tra");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zx::resetAllRecords();
    zx::initUnitTable();
    if (c.haemoglobinChainA)
      zxtest::put("molec.pdb", zxtest::atomsOfChain(zxtest::withoutHetatm(zxtest::pdbText("2hhb.pdb")), 'A'));
    if (c.haemoglobin) zxtest::put("molec.pdb", zxtest::withoutHetatm(zxtest::pdbText("2hhb.pdb")));
    zxtest::put("ZovuPar.inp", c.par);
    if (!c.saProtocol.empty()) zxtest::put("SAprotocol.inp", c.saProtocol);
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({});
    std::fflush(stdout);
    const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
    const std::vector<std::string> log = linesOf(slurp("Tuvrak.out"));
    EXPECT_EQ(status, zx::exitFatal);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), c.error);
    EXPECT_TRUE(zxtest::hasLine(log, c.logLine));
    for (const char* stage : {"engCalculation: OPT_engCalc: Starts:", "mdRun start: ntimeMX:"})
      EXPECT_EQ(zxtest::countLinesStarting(log, stage), 0) << stage;
  }
}

// Cut-offs whose lists pass a capacity on chains A and B of 2HHB (4 400 atoms) stop at
// set-up with the count, the capacity and the largest value of the cut-off that fits; at
// that value the run goes on, and the lists it builds hold what the set-up counted.
TEST_F(CapacityAtSetUp, PairListsPastTheirCapacityStopBeforeTheFirstEnergy) {
  struct Case {
    const char* what;
    std::string par, error, setting;
  };
  const std::vector<Case> cases = {
      {"C list", "$engCalc\n$rcutV  8.0\n$rcutC  50.0\n",
       "Error: nonbondListVCS: the C pair list (Coulomb zone R2) of the moving atoms needs ", "$rcutC"},
      {"V list", "$engCalc\n$rcutV  30.0\n$rcutC  30.0\n",
       "Error: nonbondListVCS: the V pair list (zone R1 and hb128) of the moving atoms needs ", "$rcutV"},
  };
  const std::string dimer = zxtest::keepLines(zxtest::withoutHetatm(zxtest::pdbText("2hhb.pdb")), [](const std::string& l) {
    return l.compare(0, 4, "ATOM") == 0 && l.size() > 21 && (l[21] == 'A' || l[21] == 'B');
  }) + "END\n";
  auto runWith = [&](const std::string& par, std::vector<std::string>& out, std::vector<std::string>& log) {
    zx::resetAllRecords();
    zx::initUnitTable();
    zxtest::put("molec.pdb", dimer);
    zxtest::put("ZovuPar.inp", par);
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({});
    std::fflush(stdout);
    out = linesOf(testing::internal::GetCapturedStdout());
    log = linesOf(slurp("Tuvrak.out"));
    return status;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> out, log;
    EXPECT_EQ(runWith(c.par, out, log), zx::exitFatal);
    // the stage's own Error: record (a list of the outputs left from the run before may follow)
    const auto stop = std::find_if(out.begin(), out.end(),
                                   [&](const std::string& l) { return l.rfind(c.error, 0) == 0; });
    ASSERT_NE(stop, out.end()) << (out.empty() ? std::string() : out.back());
    const std::string& e = *stop;
    const std::string lower = ": lower " + c.setting + " to ";
    const size_t at = e.find(lower);
    ASSERT_NE(at, std::string::npos) << e;
    EXPECT_NE(e.find(c.setting == "$rcutC" ? "(nnbpLCMAX)" : "(nnbpLVMAX)"), std::string::npos) << e;
    EXPECT_EQ(zxtest::countLinesStarting(log, "engCalculation: OPT_engCalc: Starts:"), 0);
    const std::string fit = e.substr(at + lower.size(), e.find(' ', at + lower.size()) - at - lower.size());
    // The advised value runs, and its list holds the entries counted at set-up.
    std::string par = c.par;
    const size_t k = par.find(c.setting + "  ");
    par.replace(k, par.find('\n', k) - k, c.setting + "  " + fit);
    if (c.setting == "$rcutV") par.replace(par.find("$rcutC  30.0"), 12, "$rcutC  " + fit);
    ASSERT_EQ(runWith(par, out, log), 0) << par << out.back();
    const std::string counted = zx::freeRec("checkPairListCapacities: moving atoms: V, C, S entries needed:",
                                            zx::pairlvdw.nnbPsV, zx::paircl.nnbPsC, 0);
    bool found = false;
    for (const std::string& l : log) found = found || l.rfind(counted, 0) == 0;
    EXPECT_TRUE(found) << counted;
    EXPECT_LE(c.setting == "$rcutC" ? zx::paircl.nnbPsC : zx::pairlvdw.nnbPsV,
              c.setting == "$rcutC" ? zx::nnbpLCMAX : zx::nnbpLVMAX);
  }
}

}  // namespace
