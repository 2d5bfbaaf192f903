// The Gaussian-shell solvation on ubiquitin (1UBQ completed by the program, 1231 atoms)
// through the program with "$SolvGS": every heavy atom typed, the energy report, the force
// of each heavy atom with its hydrogens against central differences of the energy, a short
// minimisation and a short dynamics run with the term at the slow level.
//
// The central differences sum the per-atom energies in double: the atoms a displacement does
// not reach give bit-identical float values, so the difference carries the rounding of the
// few terms that change only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "energy/engOptFunct.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/minimiser.h"
#include "records/mdDynamics.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/solvGS.h"
#include "solvation/solvGSParam.h"
#include "solvation/solventEnForces.h"

namespace {

using zxtest::valueAfter;

using namespace zx;
using Lines = std::vector<std::string>;

bool heavy(int i) { return pdbinfo2.atomName[i].at(1) != 'H'; }

// The term at xyz as the sum of its per-atom energies, in double.
double solvEnergyAt(const float* xyz) {
  static float f[3 * atomMAX + 1], sEn[atomMAX + 1];
  float e = 0.0f;
  solventEnForcesAt(xyz, false, e, sEn, f);
  double sum = 0.0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) sum += double(sEn[i]) - double(solvatgs01.solvPar[i][2]);
  return sum;
}

class SolvGSProtein : public zxtest::CompletionRunTest {};

TEST_F(SolvGSProtein, EnergyReportAndGroupForcesOnUbiquitin) {
  const Run r = run(zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb")), "$SolvGS\n$engCalc\n");
  ASSERT_EQ(r.status, 0);
  const std::string status = "Status: 5 run ZephALIX ...         ";
  EXPECT_TRUE(zxtest::hasLine(r.out, status + "init Gauss Shell solvation model .."));
  const Lines log = runLog();
  for (const std::string& l : log)
    EXPECT_EQ(l.find("is not found in solvAtmDatFile"), std::string::npos) << l;
  EXPECT_TRUE(zxtest::hasLine(log, "initSolvatGSmod: Mod:ihydrPhSolv: 1"));
  const int natom = pdbinfo3a.natom;
  // Every heavy atom has its row and partners; their energies sum to the term's.
  double eSum = 0.0, dGrefSum = 0.0;
  int nHeavy = 0;
  for (int i = 1; i <= natom; ++i) {
    if (!heavy(i)) continue;
    ASSERT_GT(solvGSAtomRow(i), 0) << i;
    ASSERT_GT(pairls.nnbPairLS[i], 0) << i;
    ++nHeavy;
    eSum += double(enforcesolgs.sEn[i]);
    dGrefSum += double(solvatgs01.solvPar[i][2]);
  }
  EXPECT_EQ(nHeavy, 602);
  const double eReport = valueAfter(log, "eSolvGS  :");
  EXPECT_NEAR(eReport, double(enforcesolgs.eSolvGS), 1e-4);
  EXPECT_NEAR(eSum, double(enforcesolgs.eSolvGS), 1e-3);
  EXPECT_NEAR(valueAfter(log, "eSolvTot :"), eReport, 1e-4);
  // With the hydrophobic term the exposed limit of the carbons is raised; burial lowers it.
  EXPECT_LT(eReport, 0.0);
  EXPECT_GT(dGrefSum, eReport);

  // Of every atom type the molecule has, the heavy atom with the largest force on it and its
  // hydrogens: that force against the central difference of the energy along it and along
  // the three axes, with respect to the atom's position.
  std::vector<float> xyz(pdbinfoopt.atomXYZopt, pdbinfoopt.atomXYZopt + 3 * natom + 1);
  static float f[3 * atomMAX + 1], sEn[atomMAX + 1];
  float e0 = 0.0f;
  solventEnForcesAt(xyz.data(), false, e0, sEn, f);
  EXPECT_EQ(e0, enforcesolgs.eSolvGS);
  auto groupForce = [&](int a, double* fg) {
    const Pair1234& p = pair1234;
    for (int c = 1; c <= 3; ++c) fg[c] = double(at3(f, a)[c]);
    for (int k = p.startPairL12[a]; k < p.startPairL12[a] + p.nPairL12[a]; ++k)
      if (!heavy(p.pair12List[k]))
        for (int c = 1; c <= 3; ++c) fg[c] += double(at3(f, p.pair12List[k])[c]);
    return std::sqrt(fg[1] * fg[1] + fg[2] * fg[2] + fg[3] * fg[3]);
  };
  std::map<int, int> strongest;  // row -> atom
  for (int a = 1; a <= natom; ++a) {
    if (!heavy(a)) continue;
    double fa[4], fb[4];
    int& b = strongest[solvGSAtomRow(a)];
    if (b == 0 || groupForce(a, fa) > groupForce(b, fb)) b = a;
  }
  const double h = 0.01;  // Å
  double worst = 0.0;
  for (const auto& [row, a] : strongest) {
    SCOPED_TRACE(solvGSRowType(row).str() + " " + std::string(pdbinfo2.resName[a].view()) + " " +
                 pdbinfo2.atomName[a].str() + " (atom " + std::to_string(a) + ")");
    double fg[4];
    const double fNorm = groupForce(a, fg);
    const double dirs[4][4] = {{0.0, fg[1] / fNorm, fg[2] / fNorm, fg[3] / fNorm},
                               {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    for (int d = 0; d < 4; ++d) {
      std::vector<float> xp = xyz, xm = xyz;
      double step = 0.0, slope = 0.0;
      for (int c = 1; c <= 3; ++c) {
        const size_t k = size_t(3 * a - 3 + c);
        xp[k] = float(double(xyz[k]) + h * dirs[d][c]);
        xm[k] = float(double(xyz[k]) - h * dirs[d][c]);
        step += (double(xp[k]) - double(xm[k])) * dirs[d][c];
        slope += fg[c] * dirs[d][c];
      }
      const double fd = -(solvEnergyAt(xp.data()) - solvEnergyAt(xm.data())) / step;
      EXPECT_NEAR(slope, fd, 2e-3 * fNorm + 2e-4) << "direction " << d;
      if (d == 0) worst = std::fmax(worst, std::fabs(slope - fd) / fNorm);
    }
  }
  EXPECT_GE(strongest.size(), 15u);
  std::printf("ubiquitin Gaussian shell: %zu atom types, worst relative error of the group force "
              "along itself %.2e\n", strongest.size(), worst);
}

// The minimiser's own iterates (start, one per iteration, the final one).
std::vector<float> iterates;
void recordingObjective(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  engOptFunct(x, f, g, reportFlag, writeFlag);
  if (g != fletcherWork.gfn) iterates.push_back(f);
}

// With the term on, the minimiser's energy falls at every iteration; dynamics from the
// minimised structure (the term at the slow level, every second medium step) keep finite
// energies and a temperature near the bath (bench_solvGSProtein runs 200 iterations and
// 1 ps and watches the largest force).
TEST_F(SolvGSProtein, MinimisationFallsAndDynamicsStayStable) {
  ZX_RELEASE_BUILD_ONLY();
  const int nIter = 10;
  iterates.clear();
  setOptObjective(recordingObjective);
  completeUbiquitin("$SolvGS\n$engOptim\n$nOptStep " + std::to_string(nIter) +
                    "\n$mdTimeStep 0.001\n$runMDnstep 200\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
                    "$shake 1\n$multStepF2 2\n$multStepF3 2\n$updateR1PL 10\n$nwtra 100\n");
  setOptObjective(engOptFunct);
  ASSERT_EQ(iterates.size(), size_t(nIter + 2));
  for (int it = 1; it <= nIter; ++it) EXPECT_LT(iterates[size_t(it)], iterates[size_t(it - 1)]) << it;
  EXPECT_LT(enforcesolgs.eSolvGS, 0.0f);

  const MdStartStages saved = mdStartStages();
  const MdRunStages savedRun = mdRunStages();
  linkSystemForceStages();
  openUnit(kanal00.kanalRunOut, "md.log", "replace");
  Mdrungv& g = mdrungv;
  testing::internal::CaptureStdout();
  initMDStart(enforceft.tempT0);
  mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
        g.ntimeF3, g.mdTimeStep, enforceft.tempT0, g.bathMDTemp, g.bathMDTau, g.NTV,
        g.openTraFile, g.writeTraFile, g.nwtra, g.closeTraFile);
  testing::internal::GetCapturedStdout();
  setMdStartStages(saved);
  setMdRunStages(savedRun);
  ASSERT_EQ(engtra01.nSnap, 2);
  for (int s = 1; s <= 2; ++s) {
    EXPECT_LT(engtra02.engTra[s][15], -10.0f) << s;  // the solvation sum of the slow level
    EXPECT_TRUE(std::isfinite(engtra02.engTra[s][11])) << s;
    EXPECT_GT(engtra02.engTra[s][14], 150.0f) << s;
    EXPECT_LT(engtra02.engTra[s][14], 400.0f) << s;
  }
  EXPECT_EQ(mdslow01.eSolvGS, enforcesolgs.eSolvGS);
}

}  // namespace
