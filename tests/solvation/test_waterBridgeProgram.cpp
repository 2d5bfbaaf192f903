// The bridging waters through the whole program on ubiquitin: the set-up with its status
// record and files, the single energy with the bridge term and the hydrophobic term on the
// surface the bridges build, two minimisation steps and 0.5 ps of dynamics with the bridges
// placed anew every 10th outer step; the bridge file after each stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "records/energyTotals.h"
#include "records/sasDataSiz.h"
#include "records/waterBridges.h"
#include "records/xyzPDBinfo.h"

namespace {

// The values after `label` in the lines that start with it, in order.
std::vector<double> valuesAfter(const std::vector<std::string>& lines, const std::string& label) {
  std::vector<double> v;
  for (const std::string& l : lines)
    if (l.compare(0, label.size(), label) == 0) v.push_back(std::stod(l.substr(label.size())));
  return v;
}


class WaterBridgeRun : public zxtest::CompletionRunTest {};

TEST_F(WaterBridgeRun, UbiquitinEnergyMinimisationAndHalfAPicosecond) {
  ZX_RELEASE_BUILD_ONLY();
  const Run r = run(zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb")),
                    "$engCalc\n$engOptim\n$nOptStep 2\n$doZOvu\n$runMDnstep 500\n"
                    "$mdTimeStep 0.001\n$initMDTemp 300.0\n$bathMDTemp 300.0\n$shake 1\n"
                    "$multStepF2 2\n$updateR1PL 10\n$nwtra 100\n$SolvWbrg\n$SolvSAShp\n");
  ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  EXPECT_EQ(zxtest::countLinesStarting(r.out, "Status: 4 run ZephALIX ...         WatBridges is done ..."), 1);
  const std::vector<std::string> log = runLog();
  // The single energy: about 50 bridges binding about −35 kcal/mol, the cavity term of the
  // bridges' surface (0.038 kcal/(mol·Å²) times about 4800 Å²).
  const std::vector<double> eWbr = valuesAfter(log, "eSolvWbr :"), eCav = valuesAfter(log, "eSolvCav :");
  const std::vector<double> ePot = valuesAfter(log, "ePOTENT  :");
  ASSERT_FALSE(eWbr.empty());
  ASSERT_FALSE(eCav.empty());
  EXPECT_LT(eWbr[0], -20.0);
  EXPECT_GT(eWbr[0], -60.0);
  EXPECT_GT(eCav[0], 150.0);
  const std::vector<double> eMin = valuesAfter(log, "engOptimization Final: engPotMin:");
  ASSERT_EQ(eMin.size(), 1u);
  EXPECT_LT(eMin[0], ePot[0]);
  // Placements: at set-up, at every objective call, at the dynamics' outer steps 0, 10, ...
  // (250 outer steps of 2 fs: 25 placements); each with its own surface build.
  const int nPlaced = zxtest::countLinesStarting(log, "solvateSAS03Wbrg: surf_SAS04 call: nSAScall=");
  EXPECT_EQ(nPlaced, zx::sasdat00.nSAScall);
  EXPECT_GT(nPlaced, 1 + 25 + 5);
  // Each placement logs its bridges and their energy (the set-up one that of the single
  // energy, on the same coordinates); no line of the run reads as a stop.
  const std::string placedLabel = "solvateMoL03: bridging waters placed:";
  EXPECT_EQ(zxtest::countLinesStarting(log, placedLabel), nPlaced);
  for (const std::string& l : log)
    if (l.compare(0, placedLabel.size(), placedLabel) == 0) {
      const size_t at = l.find("eSolvWbr(kcal/mol):");
      ASSERT_NE(at, std::string::npos) << l;
      EXPECT_GT(std::stoi(l.substr(placedLabel.size())), 0) << l;
      EXPECT_NEAR(std::stod(l.substr(at + 19)), eWbr[0], 1e-3 * std::fabs(eWbr[0])) << l;
      break;
    }
  for (const std::string& l : log) EXPECT_EQ(l.find("STOP"), std::string::npos) << l;
  // The dynamics ran with the term: its energy in every record of the energy trajectory, a
  // sound temperature at the end, the bridge file of the last placement.
  const std::vector<std::string> tra = zxtest::linesOf(zxtest::slurp("engMd.tra"));
  const std::vector<double> eTra = valuesAfter(tra, "eSolvWbr :");
  ASSERT_EQ(eTra.size(), 5u);
  for (double e : eTra) {
    EXPECT_LT(e, -10.0);
    EXPECT_GT(e, -80.0);
  }
  EXPECT_GT(zx::enforceft.tempT0, 200.0f);
  EXPECT_LT(zx::enforceft.tempT0, 400.0f);
  const int nW = zx::solwbrg01.nWBrgNow;
  EXPECT_GT(nW, 25);
  EXPECT_LT(nW, 90);
  const std::vector<std::string> file = zxtest::linesOf(zxtest::slurp("watBrgSolvXYZ.pdb"));
  EXPECT_EQ(zxtest::countLinesStarting(file, "ATOM  "), 3 * nW);
  double sum[4] = {};
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i)
    for (int k = 1; k <= 3; ++k) sum[k] += double(zx::at3(zx::enforcefwbrg01.watBrgForce, i)[k]);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(sum[k], 0.0, 1e-3) << k;
  std::printf("bridges: %d at the end; eSolvWbr %.3f kcal/mol at the single energy, %.3f ... %.3f "
              "in the dynamics records; %d placements\n",
              nW, eWbr[0], eTra.front(), eTra.back(), nPlaced);
}

}  // namespace
