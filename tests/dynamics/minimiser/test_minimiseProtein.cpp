// The minimisation stage on ubiquitin (1UBQ completed with our hydrogens, every atom moving)
// through the whole program: the energy falls at every iteration, the largest gradient
// component falls, and the energy file named by "pdbOptim" and the H-bond table are written
// with the minimised structure. A few iterations only: each costs a line search of about a
// dozen full evaluations (bench_flatcherOptim runs the 100 iterations of the cap).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../run/runFixture.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "energy/engOptFunct.h"
#include "records/defgeom.h"
#include "records/minimiser.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;
using zxtest::valueAfter;
using Lines = std::vector<std::string>;

// The minimiser's own evaluations (the start point, one per iteration, the final one), not
// the points of its line searches, which get fletcherWork.gfn as their gradient.
struct Iterate {
  float e, gMax;
  int writeFlag;
};
std::vector<Iterate> iterates;
int nVar = 0;

void recordingObjective(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  zx::engOptFunct(x, f, g, reportFlag, writeFlag);
  if (g == zx::fletcherWork.gfn) return;
  float gMax = 0.0f;
  for (int k = 1; k <= nVar; ++k) gMax = std::fmax(gMax, std::fabs(g[k]));
  iterates.push_back({f, gMax, writeFlag});
}

class ProteinMinimisation : public zxtest::ProgramRunTest {
 protected:
  // Runs the program on 1UBQ with the parameter file `par`, the minimiser's evaluations
  // recorded in `iterates`; returns the exit status and the standard output.
  int runRecorded(const std::string& par, Lines& out) {
    zxtest::put("in.pdb", slurp(ZEPHALIX_SOURCE_DIR "/tests/data/pdb/1ubq.pdb"));
    zxtest::put("ZovuPar.inp", par);
    iterates.clear();
    nVar = 3 * 1231;
    zx::setOptObjective(recordingObjective);
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({"-c", "in.pdb"});
    out = linesOf(testing::internal::GetCapturedStdout());
    return status;
  }
  void TearDown() override {
    zx::setOptObjective(zx::engOptFunct);
    ProgramRunTest::TearDown();
  }
};

TEST_F(ProteinMinimisation, EnergyAndLargestForceFallAndTheResultIsWritten) {
  const int nIter = 2;
  Lines out;
  const int status = runRecorded(
      "$engOptim\n$nOptStep " + std::to_string(nIter) + "\n$pdbOptim ubqo.pdb\n", out);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(zx::moveatom.nmoveatom, 1231);

  // Status records of the stage, one per iteration.
  EXPECT_TRUE(hasLine(out, "Status: 5 run ZephALIX ...         start energyOptimization ..."));
  for (int it = 1; it <= nIter; ++it)
    EXPECT_TRUE(hasLine(out, "Status: " + std::to_string(5 + it) +
                                 " run ZephALIX ...         engOptimization step =  " +
                                 std::to_string(it) + " is done ..."));
  EXPECT_TRUE(hasLine(out, "Status: " + std::to_string(6 + nIter) +
                               " run ZephALIX ...         energyOpimization is done ..."));

  // The start, one evaluation per iteration, and the final one (the only one that writes).
  ASSERT_EQ(iterates.size(), size_t(nIter + 2));
  for (int it = 1; it <= nIter; ++it) {
    EXPECT_LT(iterates[size_t(it)].e, iterates[size_t(it - 1)].e) << "iteration " << it;
    EXPECT_EQ(iterates[size_t(it)].writeFlag, 0);
  }
  const Iterate &start = iterates.front(), &end = iterates.back();
  EXPECT_EQ(end.writeFlag, 1);
  EXPECT_EQ(end.e, iterates[size_t(nIter)].e);  // at the point of the last iteration
  EXPECT_NEAR(start.e, 643.7f, 0.1f);            // the single energy of the deposited structure
  EXPECT_LT(end.e, start.e - 500.0f);
  // Conjugate gradients do not make the largest component fall at every iteration (over
  // 100 iterations it rises at some); over the first ones it falls well.
  EXPECT_LT(end.gMax, 0.6f * start.gMax);

  // The run log: the stop at the iteration limit and the energy of the last line search.
  const Lines log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(hasLine(log, "fletcher-rprmn maximum OptSteps exceeded"));
  EXPECT_TRUE(hasLine(log, "fletcher OptSt=  " + std::to_string(nIter + 1)));
  EXPECT_NEAR(valueAfter(log, "engOptimization Final: engPotMin:"), end.e, 1e-3 * std::fabs(double(end.e)));

  // The energy file under the name given by "pdbOptim", with the minimised structure, which
  // the run also keeps as its working coordinates.
  EXPECT_FALSE(std::filesystem::exists("molEnOpt.pdb"));
  const Lines file = linesOf(slurp("ubqo.pdb"));
  EXPECT_NEAR(valueAfter(file, "ePOTENT  :"), end.e, 1e-3);
  EXPECT_NEAR(valueAfter(file, "atForceMX:"), end.gMax, 1e-3);
  const Lines input = linesOf(slurp("in.pdb"));
  int nAtom = 0;
  double moved = 0.0;
  for (const std::string& l : file) {
    if (l.compare(0, 6, "ATOM  ") != 0) continue;
    const int i = std::stoi(l.substr(7, 4));
    ASSERT_EQ(i, ++nAtom);
    for (int c = 1; c <= 3; ++c) {
      const double x = std::stod(l.substr(size_t(30 + 8 * (c - 1)), 8));
      EXPECT_NEAR(x, zx::at3(zx::pdbinfo4.atomXYZ, i)[c], 6e-4) << "atom " << i;
      const double x0 = zx::at3(zx::pdbinfo5.atomXYZstart, i)[c];
      moved += (x - x0) * (x - x0);
    }
  }
  EXPECT_EQ(nAtom, 1231);
  EXPECT_GT(std::sqrt(moved / nAtom), 0.02);  // rms displacement from the start, Å
  EXPECT_TRUE(hasLine(file, "END    1231"));
  EXPECT_TRUE(std::filesystem::exists("mdHb128Efin.res"));
}

// With SHAKE set for the dynamics, the minimiser still sees every bond: the start energy is
// that of the whole force field, no hydrogen comes near its heavy atom, and the dynamics
// keep their SHAKE mode.
TEST_F(ProteinMinimisation, EveryBondKeepsItsTermWhenTheDynamicsUseShake) {
  Lines out;
  const int status = runRecorded("$shake 1\n$engOptim\n$nOptStep 2\n", out);
  ASSERT_EQ(status, 0);
  ASSERT_GE(iterates.size(), 2u);
  EXPECT_NEAR(iterates.front().e, 643.7f, 0.1f);
  EXPECT_EQ(zx::shake01.shake, 1);
  const zx::Defgeom12& b = zx::defgeom12;
  float shortest = 1e9f;
  for (int k = b.nbond12nH + 1; k <= b.nbond12; ++k) {
    const float* xi = zx::at3(zx::pdbinfo4.atomXYZ, b.bond12List12[2 * k - 1]);
    const float* xj = zx::at3(zx::pdbinfo4.atomXYZ, b.bond12List12[2 * k]);
    float d2 = 0.0f;
    for (int c = 1; c <= 3; ++c) d2 += (xi[c] - xj[c]) * (xi[c] - xj[c]);
    shortest = std::fmin(shortest, std::sqrt(d2));
  }
  EXPECT_GT(shortest, 0.9f);
}

}  // namespace
