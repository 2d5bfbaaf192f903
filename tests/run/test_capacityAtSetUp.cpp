// A run that will overrun a store of its dynamics or analysis stages stops at set-up, before
// its first energy evaluation, with the stage's own message, the capacity and the count it
// would need: the snapshots of the plain dynamics call and of an annealing stage, the
// numbered snapshot files of all calls, the atoms of the mode analysis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../testutil/pdbText.h"
#include "io/stop.h"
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
       "in the molecule",
       "getAtomListByName: ERROR!: extracAtList too long: natomExListMX: 550 atoms of the "
       "selected names: 564",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zx::resetAllRecords();
    zx::initUnitTable();
    if (c.haemoglobinChainA)
      zxtest::put("molec.pdb", zxtest::atomsOfChain(zxtest::withoutHetatm(zxtest::pdbText("2hhb.pdb")), 'A'));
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

}  // namespace
