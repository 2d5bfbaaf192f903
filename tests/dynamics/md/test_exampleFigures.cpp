// The figures the READMEs of examples/ubiquitin and examples/restrained give, checked on a
// run of each example as `make run` and `make run-restrained` run it (a few seconds each in
// the release build; the sanitizer build leaves them out). Figures of the dynamics depend on
// the trajectory, and so on the kernel set of the processor: the READMEs give them as the
// ranges checked here. The annealing example has its own test (test_annealProtein.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../testutil/engTraRecords.h"
#include "../exampleRun.h"

namespace {

using zxtest::countLinesStarting;
using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;
using zxtest::valueAfter;

// The coordinates of atom `atom` (columns 7-11) of a PDB file the program wrote.
std::vector<double> atomXYZ(const std::vector<std::string>& pdb, int atom) {
  for (const std::string& l : pdb)
    if (l.rfind("ATOM", 0) == 0 && std::stoi(l.substr(6, 5)) == atom)
      return {std::stod(l.substr(30, 8)), std::stod(l.substr(38, 8)), std::stod(l.substr(46, 8))};
  ADD_FAILURE() << "no atom " << atom;
  return {0.0, 0.0, 0.0};
}

double distance(const std::vector<std::string>& pdb, int a, int b) {
  const std::vector<double> x = atomXYZ(pdb, a), y = atomXYZ(pdb, b);
  return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) +
                   (x[2] - y[2]) * (x[2] - y[2]));
}

class ExampleFigures : public zxtest::ExampleRunTest {};

// examples/ubiquitin: 1231 atoms, 20 minimisation iterations, 1000 steps run as 501 outer
// steps of 2 (1002 steps), a record every 100 steps; the minimised molecule cools in the first
// 0.1 ps and the coupling brings it back towards the 300 K bath.
TEST_F(ExampleFigures, UbiquitinExample) {
  ZX_RELEASE_BUILD_ONLY();
  std::vector<std::string> out;
  ASSERT_EQ(runExample("ubiquitin", out), 0);
  EXPECT_EQ(countLinesStarting(linesOf(slurp("molAllAtXYZ.pdb")), "ATOM"), 1231);
  const double eMin = valueAfter(linesOf(slurp("Tuvrak.out")), "engOptimization Final: engPotMin:");
  std::printf("ubiquitin example: minimised energy %.3f kcal/mol\n", eMin);
  EXPECT_NEAR(eMin, -409.5, 1.0);

  const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(slurp("engMd.tra"));
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<zxtest::EngTraRecord>& r = calls[0].records;
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r.front().nstep, 100);
  EXPECT_EQ(r.back().nstep, 1000);
  std::printf("ubiquitin example: %.1f K at 0.1 ps, %.1f K at 1 ps\n", double(r.front().temperature),
              double(r.back().temperature));
  EXPECT_GT(r.front().temperature, 150.0f);
  EXPECT_LT(r.front().temperature, 195.0f);
  EXPECT_GT(r.back().temperature, 265.0f);
  EXPECT_LT(r.back().temperature, 305.0f);
  const std::vector<std::string> fin = linesOf(slurp("molMdFin.pdb"));
  EXPECT_TRUE(hasLine(fin, "$nstep:        1002"));
  EXPECT_TRUE(hasLine(fin, "AVERAGE over nSnap:      10"));
  EXPECT_TRUE(zx::fileExists("molMdRes0010.pdb"));
}

// examples/restrained: the three stretched CA-CA pairs give about 80 kcal/mol of distance
// restraints at the start; the minimisation under the restraints brings them close to their
// reference distances (11.5, 9.5 and 6.0 A) and pulls the backbone a little off its X-ray
// positions; in the dynamics the pairs stay near their references.
TEST_F(ExampleFigures, RestrainedExample) {
  ZX_RELEASE_BUILD_ONLY();
  std::vector<std::string> out;
  ASSERT_EQ(runExample("restrained", out), 0);
  const std::vector<std::string> log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(hasLine(log, "nRestr1atom : 280"));
  // The first "$ENERGY:" block of the log is the single energy.
  EXPECT_EQ(valueAfter(log, "eRstH1At :"), 0.0);
  EXPECT_NEAR(valueAfter(log, "eRstH2At :"), 79.7, 0.5);

  const std::vector<std::string> opt = linesOf(slurp("molEnOpt.pdb"));
  const double rst1 = valueAfter(opt, "eRstH1At :"), rst2 = valueAfter(opt, "eRstH2At :");
  std::printf("restrained example: minimised eRstH1At %.2f, eRstH2At %.2f kcal/mol\n", rst1, rst2);
  EXPECT_GT(rst1, 14.0);
  EXPECT_LT(rst1, 21.0);
  EXPECT_GT(rst2, 1.5);
  EXPECT_LT(rst2, 4.0);
  const struct {
    int i, j;
    double d0, minimised;
  } pairs[] = {{1226, 624, 11.5, 11.28}, {1195, 583, 9.5, 9.87}, {1152, 658, 6.0, 6.26}};
  for (const auto& p : pairs) EXPECT_NEAR(distance(opt, p.i, p.j), p.minimised, 0.1) << p.i;

  for (int s = 1; s <= 5; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "molMdRes%04d.pdb", s);
    const std::vector<std::string> snap = linesOf(slurp(name));
    for (const auto& p : pairs) EXPECT_NEAR(distance(snap, p.i, p.j), p.d0, 0.6) << name << " " << p.i;
  }
}

}  // namespace
