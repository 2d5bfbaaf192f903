/*
 * Checks the angle kernel vangldefenf against hand values, straight triplets, a zero arm and
 * finite differences on the fragment's real angles, then the loop allAtVangEforce and its ligand
 * twin allAtVangEforceLig. Parameters come in pairs (K, cos θ0) and coordinates in triples, both
 * read from index 1, so every array keeps an unused slot 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/angleTerm.h"
#include "energyTestSupport.h"
#include "leuFragment.h"

namespace {

// K = 100 kcal/mol, cos θ0 = −1/3 (θ0 = 109.47°).
const float angPar[3] = {0.0f, 100.0f, -1.0f / 3.0f};

// Vertex at (0.2, −0.1, 0.3), arm 1 of 1.5 Å along x, arm 3 of 1.2 Å at angle θ in the xy plane.
void angleAt(float theta, float* x1, float* x2, float* x3) {
  const float v[4] = {0.0f, 0.2f, -0.1f, 0.3f};
  const float a[4] = {0.0f, 1.0f, 0.0f, 0.0f}, b[4] = {0.0f, std::cos(theta), std::sin(theta), 0.0f};
  for (int k = 1; k <= 3; ++k) {
    x2[k] = v[k];
    x1[k] = v[k] + 1.5f * a[k];
    x3[k] = v[k] + 1.2f * b[k];
  }
}

// The expected values fit E = K/2·(cos θ − cos θ0)²: at 90°, E = 50·(0 + 1/3)² = 5.5556, and F1 =
// −K·(cos θ − cos θ0)/1.5 along y = −33.333/1.5 = −22.222.
struct AngleCase {
  const char* what;
  float theta;
  double e;
  double f1[3], f3[3];  // hand-computed forces on the outer atoms
};

TEST(AngleKernel, HandValues) {
  const float deg = 3.14159265f / 180.0f;
  // At 180° the energy is largest, yet the forces vanish, because the gradient of cos θ is zero
  // for a straight triplet.
  const AngleCase cases[] = {
      {"at θ0", std::acos(-1.0f / 3.0f), 0.0, {0, 0, 0}, {0, 0, 0}},
      {"90°", 90.0f * deg, 5.5555556, {0, -22.2222222, 0}, {-27.7777778, 0, 0}},
      {"120°", 120.0f * deg, 1.3888889, {0, 9.62250449, 0}, {10.4166667, 6.01407280, 0}},
      {"straight", 180.0f * deg, 22.2222222, {0, 0, 0}, {0, 0, 0}},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.what);
    float x1[4], x2[4], x3[4], e, f1[4], f2[4], f3[4];
    angleAt(c.theta, x1, x2, x3);
    zx::vangldefenf(x1, x2, x3, angPar, e, f1, f2, f3);
    EXPECT_NEAR(e, c.e, 2e-6 * c.e + 2e-6);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(f1[k], c.f1[k - 1], 2e-5);
      EXPECT_NEAR(f3[k], c.f3[k - 1], 2e-5);
      // Atom 2 takes minus the sum of the outer forces, so the three forces add up to zero.
      EXPECT_NEAR(f2[k], -double(f1[k]) - double(f3[k]), 1e-6);
    }
  }
}

TEST(AngleKernel, StraightTripletsInAnyDirectionStayFinite) {
  // The cosine of a straight triplet may round past −1; clamped, E never exceeds K/2·(1 + cos θ0)².
  const float eMax = 0.5f * 100.0f * (-1.0f + 1.0f / 3.0f) * (-1.0f + 1.0f / 3.0f);
  for (int n = 1; n <= 200; ++n) {
    const float t = 0.37f * float(n), s = 0.23f * float(n);
    // Unit vectors in 200 spread directions; x1 and x3 lie on opposite sides of x2 along u, so
    // every triplet is straight.
    const float u[4] = {0.0f, std::cos(t) * std::cos(s), std::sin(t) * std::cos(s), std::sin(s)};
    float x1[4], x2[4] = {0.0f, 1.1f, -2.3f, 0.7f}, x3[4], e, f1[4], f2[4], f3[4];
    for (int k = 1; k <= 3; ++k) {
      x1[k] = x2[k] + 1.53f * u[k];
      x3[k] = x2[k] - 1.09f * u[k];
    }
    zx::vangldefenf(x1, x2, x3, angPar, e, f1, f2, f3);
    EXPECT_LE(e, eMax);
    EXPECT_NEAR(e, eMax, 1e-4);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(std::isfinite(f1[k]) && std::isfinite(f2[k]) && std::isfinite(f3[k]));
      // A straight triplet has no angle gradient, so the outer forces must stay near zero even
      // when the cosine rounds.
      EXPECT_LT(std::fabs(f1[k]) + std::fabs(f3[k]), 1e-2f);
    }
  }
}

TEST(AngleKernel, ZeroArmWarnsAndGivesNothing) {
  zxtest::OutputCapture out;
  const float x1[4] = {0.0f, 1.0f, 2.0f, 3.0f}, x3[4] = {0.0f, 1.0f, 2.0f, 4.5f};
  // e starts at 7 so that the check shows the kernel writes 0 instead of leaving e as it was.
  float e = 7.0f, f1[4], f2[4], f3[4];
  // Passing x1 as both atom 1 and atom 2 makes the first arm zero long; the second arm is 4.5 − 3
  // = 1.5 Å, the two lengths the warning prints.
  zx::vangldefenf(x1, x1, x3, angPar, e, f1, f2, f3);
  EXPECT_EQ(e, 0.0f);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(f1[k] == 0.0f && f2[k] == 0.0f && f3[k] == 0.0f);
  const std::vector<std::string> expected = {
      zx::freeRec("vangdefenforce: WARNING! dij,dkj = zero:", 0.0f, 1.5f),
      zx::freeRec("atom1:", 1.0f, 2.0f, 3.0f), zx::freeRec("atom2:", 1.0f, 2.0f, 3.0f),
      zx::freeRec("atom3:", 1.0f, 2.0f, 4.5f)};
  EXPECT_EQ(out.log(), expected);
}

TEST(AngleKernel, ForceIsMinusGradientOnRealAngles) {
  zxtest::LeuFragment frag;
  for (int a = 1; a <= frag.nangle; ++a) {
    SCOPED_TRACE(a);
    std::vector<float> f;
    zxtest::checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) {
          float e, f1[4], f2[4], f3[4];
          zx::vangldefenf(zx::at3(y.data(), 1), zx::at3(y.data(), 2), zx::at3(y.data(), 3),
                          frag.angPar + 2 * a - 2, e, f1, f2, f3);
          g = {0.0f, f1[1], f1[2], f1[3], f2[1], f2[2], f2[3], f3[1], f3[2], f3[3]};
          return e;
        },
        zxtest::termAtoms(frag, frag.angle + 3 * a - 3, 3), f);
  }
}

TEST(AngleLoop, SumsTheFragmentAndItsLigandTwin) {
  zxtest::LeuFragment frag;
  zxtest::TermForces plain(frag.natom);
  const float e = zxtest::checkTermLoop(
      frag,
      [&](const std::vector<float>& x, float* f) {
        float ea;
        zx::allAtVangEforce(x.data(), frag.natom, frag.angle, frag.nangle, frag.angPar, ea, f);
        return ea;
      },
      plain);

  // One flag per angle after slot 0, marking angles 1 and 11; with switch 0 the twin must ignore
  // them and match the plain loop bit for bit.
  int flag[1 + zxtest::LeuFragment::nangle] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  zxtest::TermForces twin(frag.natom), sub(frag.natom);
  float eTwin, eSub;
  zx::allAtVangEforceLig(frag.xyz.data(), 0, flag, frag.natom, frag.angle, frag.nangle,
                         frag.angPar, eTwin, twin.f.data());
  EXPECT_EQ(eTwin, e);
  EXPECT_EQ(twin.f, plain.f);
  // Switch on: angles 1 and 11 only.
  const int subList[1 + 6] = {0, 1, 2, 3, 3, 4, 9};
  // subList and subPar restate the two flagged angles (atoms 1-2-3 and 3-4-9) as a two-angle list,
  // so the plain loop gives what the twin should select.
  const float subPar[1 + 4] = {0, 100.f, -0.5f, 130.f, -0.5f};
  zx::allAtVangEforceLig(frag.xyz.data(), 1, flag, frag.natom, frag.angle, frag.nangle,
                         frag.angPar, eTwin, twin.f.data());
  zx::allAtVangEforce(frag.xyz.data(), frag.natom, subList, 2, subPar, eSub, sub.f.data());
  EXPECT_EQ(eTwin, eSub);
  // twin.f still held the switch-0 forces, so equality with the fresh sub relies on the call
  // writing its slots afresh.
  EXPECT_EQ(twin.f, sub.f);
}

}  // namespace
