// The bridging-water term on waters set by hand: the energy against the pair formula in
// double precision (weights, the 0.8 scale, the 9 Å cut-off), the forces against central
// differences of the energy less their mean, the forces summing to zero; a bridge whose dot
// is no longer on the surface, an owner without neighbours, and the capacity of the atoms
// about one water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "../solvation/bridgeFixture.h"
#include "../testutil/testState.h"
#include "energy/waterBridgeTerm.h"

namespace {

// Solute atoms 1-5 (atom 5 beyond 9 Å of both waters), bridge 1 on dot 1 (owner 1, binding
// −5, weight 0.5), bridge 2 on dot 2 (owner 3, binding −10, weight 0.75).
const std::vector<zxtest::HandAtom> solute = {{0.0f, 0.0f, 0.0f, -0.6f},
                                              {1.3f, 0.4f, -0.2f, 0.35f, "C   "},
                                              {4.1f, 2.2f, 0.3f, -0.45f, "N   "},
                                              {2.5f, -1.8f, 1.6f, 0.25f, "C   "},
                                              {14.0f, 0.0f, 0.0f, 1.0f, "N   "}};
const float waters[2][3][3] = {{{0.2f, 0.1f, 3.3f}, {0.8f, 0.3f, 2.6f}, {-0.5f, 0.0f, 2.7f}},
                               {{4.4f, 2.0f, 3.4f}, {3.9f, 2.6f, 2.8f}, {4.6f, 1.5f, 2.7f}}};
const float binding[2] = {-5.0f, -10.0f};
const float epsR = 3.33f;

void setBridges() {
  zxtest::handSurface(solute, {{0.1f, 0.1f, 3.0f, 1, 2, 0, 0, -2}, {4.2f, 2.2f, 3.0f, 3, 4, 0, 0, -2}});
  zx::coulpar01.epsConstR = epsR;
  zx::solwbrg01.nWBrgNow = 2;
  const float q[3] = {-0.834f, 0.417f, 0.417f};
  for (int w = 1; w <= 2; ++w) {
    zx::solwbrg01.ideFMX[w] = w;
    zx::solwbrg02.wBrgEpotQ[w] = binding[w - 1];
    for (int a = 0; a < 3; ++a) {
      zx::solwbrg03.wMolQ[3 * (w - 1) + a + 1] = q[a];
      for (int k = 0; k < 3; ++k) zx::at3(zx::solwbrg03.wMolXYZ, 3 * (w - 1) + a + 1)[k + 1] = waters[w - 1][a][k];
    }
  }
}

// The energy of the bridges in double precision: 0.8·Σ w·332·qa·qj·S(r)/(ε·r), r < 9 Å.
double bridgeEnergy(const float* xyz) {
  double e = 0;
  for (int w = 0; w < 2; ++w) {
    const double weight = 1.0 - 2.5 / std::fabs(double(binding[w]));
    for (int a = 0; a < 3; ++a)
      for (int j = 1; j <= 5; ++j) {
        double r2 = 0;
        for (int k = 0; k < 3; ++k) {
          const double d = double(zx::at3(xyz, j)[k + 1]) - double(waters[w][a][k]);
          r2 += d * d;
        }
        const double r = std::sqrt(r2);
        if (!(r < 9.0)) continue;
        const double qa = zx::solwbrg03.wMolQ[3 * w + a + 1], qj = solute[size_t(j - 1)].q;
        e += weight * 332.0 * qa * qj * (1.0 / r + (r2 / 81.0 - 3.0) / 18.0) / (double(epsR) * r);
      }
  }
  return 0.8 * e;
}

TEST(WaterBridgeTerm, EnergyAndForcesAgainstTheFormulaAndDifferences) {
  zxtest::TempRunLog log;
  setBridges();
  static float f[3 * zx::atomMAX + 1];
  f[3 * zx::atomMAX] = 9.0f;
  float e = 0;
  zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f);
  EXPECT_EQ(f[3 * zx::atomMAX], 0.0f);  // cleared over the whole capacity
  EXPECT_FLOAT_EQ(zx::solwbrg02.wBrgWeight[1], 0.5f);
  EXPECT_FLOAT_EQ(zx::solwbrg02.wBrgWeight[2], 0.75f);
  const double eRef = bridgeEnergy(zx::pdbinfo4.atomXYZ);
  EXPECT_LT(eRef, -1.0);
  EXPECT_NEAR(e, eRef, 1e-5 * std::fabs(eRef));
  // Central differences of the energy with the waters fixed; the term removes the mean force.
  const float h = 0.005f;
  double grad[6][4] = {}, mean[4] = {};
  for (int j = 1; j <= 5; ++j)
    for (int k = 1; k <= 3; ++k) {
      float& x = zx::at3(zx::pdbinfo4.atomXYZ, j)[k];
      const float x0 = x;
      x = x0 + h;
      const double ep = bridgeEnergy(zx::pdbinfo4.atomXYZ);
      x = x0 - h;
      const double em = bridgeEnergy(zx::pdbinfo4.atomXYZ);
      x = x0;
      grad[j][k] = (ep - em) / (2.0 * double(h));
      mean[k] += grad[j][k] / 5.0;
    }
  double sum[4] = {}, fmax = 0;
  for (int j = 1; j <= 5; ++j)
    for (int k = 1; k <= 3; ++k) {
      const double fj = zx::at3(f, j)[k];
      EXPECT_NEAR(fj, -grad[j][k] + mean[k], 1e-3 * std::fabs(grad[j][k]) + 2e-4) << j << " " << k;
      sum[k] += fj;
      fmax = std::max(fmax, std::fabs(fj));
    }
  EXPECT_GT(fmax, 0.5);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(sum[k], 0.0, 1e-6 * fmax) << k;
  // Atom 5, beyond 9 Å of the waters, carries only its share of the mean correction.
  EXPECT_EQ(grad[5][1], 0.0);
  EXPECT_NE(zx::at3(f, 5)[1], 0.0f);
}

// A bridge whose dot lies beyond the surface's dots is skipped with a warning, one whose
// owner has no neighbour adds nothing, and the other bridge keeps its energy.
TEST(WaterBridgeTerm, BridgesThatCannotActAreSkipped) {
  zxtest::TempRunLog log;
  setBridges();
  static float f[3 * zx::atomMAX + 1];
  float eBoth = 0, e = 0;
  zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, eBoth, f);
  zx::solwbrg01.ideFMX[2] = 3;  // the surface holds 2 dots
  zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f);
  EXPECT_NE(log.text().find("WARNING! getWatBrgForceSAS03: bridge 2 stands on dot 3 beyond the 2"
                            " dots of the current surface: skipped"),
            std::string::npos)
      << log.text();
  float eFirst = e;
  zx::solwbrg01.ideFMX[2] = 2;
  zx::nbpsas0301.nnbPairLSAS03[3] = 0;  // the owner of bridge 2 without neighbours
  zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f);
  EXPECT_EQ(e, eFirst);
  EXPECT_NE(eFirst, eBoth);
  zx::solwbrg01.nWBrgNow = 0;  // no bridge: nothing at all
  zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f);
  EXPECT_EQ(e, 0.0f);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(f[i], 0.0f);
}

// The owner and its neighbours may number natInListMAX; one more stops the run.
TEST(WaterBridgeTerm, AtomsAboutOneWater) {
  zxtest::RunDir dir;
  setBridges();
  zx::solwbrg01.nWBrgNow = 1;
  static float f[3 * zx::atomMAX + 1];
  float e = 0;
  zx::Nbpsas0301& nb = zx::nbpsas0301;
  nb.startnbPairLSAS03[1] = 100;
  for (int k = 100; k < 100 + zx::natInListMAX; ++k) zx::nbpsas0302.nbPairListSAS03[k] = 2;
  nb.nnbPairLSAS03[1] = zx::natInListMAX - 1;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f); }), -1);
  nb.nnbPairLSAS03[1] = zx::natInListMAX;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::getWatBrgForceSAS03(zx::pdbinfo4.atomXYZ, e, f); }), 1);
  EXPECT_EQ(zxtest::linesOf(dir.log()).back(), "ERROR!:natInListMAX low! getWatBrgSAS03Force");
  EXPECT_EQ(zxtest::linesOf(dir.out()).back(),
            "Error: natInListMAX is low! (MAX number of WatBridges)  in getWatBrgSAS03Force");
}

}  // namespace
