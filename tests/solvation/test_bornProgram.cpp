// Generalized Born with the hydrophobic term through the whole program on ubiquitin: the
// set-up, the single energy, a minimisation step and a few dynamics steps (the long runs of
// 200 iterations and 1 ps are in bench_bornRun).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "records/energyTotals.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"

namespace {

using zxtest::valueAfter;

class GenBornRun : public zxtest::CompletionRunTest {};

TEST_F(GenBornRun, UbiquitinEnergyMinimisationAndDynamics) {
  ZX_RELEASE_BUILD_ONLY();
  const Run r = run(zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb")),
                    "$engCalc\n$engOptim\n$nOptStep 1\n$doZOvu\n$runMDnstep 20\n$shake 1\n"
                    "$initMDTemp 300.0\n$bathMDTemp 300.0\n$SolvGBorn\n");
  ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  int statusGB = 0;
  for (const std::string& l : r.out) statusGB += l.find("run ZephALIX ...         init GenBorn solvation model ..") != std::string::npos;
  EXPECT_EQ(statusGB, 1);
  EXPECT_EQ(zx::option_par.OPT_SolvSAShp, 1);
  EXPECT_EQ(zx::coulpar01.coulEnVar, 4);
  const auto log = runLog();
  const double eGB = valueAfter(log, "eSolvGBp :"), eCav = valueAfter(log, "eSolvCav :");
  const double eStart = valueAfter(log, "ePOTENT  :"), eMin = valueAfter(log, "engOptimization Final: engPotMin:");
  EXPECT_LT(eGB, -300.0);  // about −590 kcal/mol of self terms
  EXPECT_GT(eCav, 150.0);  // 0.038 kcal/(mol·Å²) times about 4800 Å²
  EXPECT_LT(eMin, eStart);
  // After the dynamics: the terms of the last surface, every radius sound.
  double area = 0.0, eSelf = 0.0;
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  for (int i = 1; i <= a.natom; ++i) {
    area += double(zx::sasdat02.atSurfAr[i]);
    eSelf += double(zx::enforcegb01.eSolvGBpAt[i]);
    ASSERT_GT(zx::solgb01.atBornRad[i], 0.5f) << i;
    ASSERT_LT(zx::solgb01.atBornRad[i], 30.0f) << i;
  }
  EXPECT_NEAR(double(zx::enforcehpsol01.eSolvCav), 0.038 * area, 1e-4 * 0.038 * area);
  EXPECT_NEAR(double(zx::enforcegb01.eSolvGBp), eSelf, 1e-3);
  EXPECT_GT(zx::sasdat00.nSAScall, 3);
  EXPECT_TRUE(std::isfinite(zx::enforceft.tempT0));
  EXPECT_GT(zx::enforceft.tempT0, 50.0f);
  EXPECT_LT(zx::enforceft.tempT0, 600.0f);
}

}  // namespace
