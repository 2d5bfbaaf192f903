#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/vdwPair.h"
#include "energyTestSupport.h"

namespace {

// ε = 0.1 kcal/mol, rm = 4 Å: A = ε·rm¹², B = 2ε·rm⁶.
const float ljA = 1677721.6f, ljB = 819.2f;

struct LjCase {
  const char* what;
  float A, B, rsc, r;
  double e, g;  // hand-computed at r
};

const LjCase ljCases[] = {
    {"at the minimum", ljA, ljB, 3.2f, 4.0f, -0.1, 0.0},
    {"repulsive side", ljA, ljB, 3.2f, 3.5f, 0.0508443884, -0.26807815},
    {"attractive side", ljA, ljB, 3.2f, 5.0f, -0.0455568523, 0.00928437712},
    {"inside the core", ljA, ljB, 3.2f, 2.0f, 5.52400015, -1.25826773},
    {"on top of each other", ljA, ljB, 3.2f, 0.0f, 13.5769136, -1.25826773},
    {"zero radius falls back to 1.2 A", 0.0f, 500.0f, 0.0f, 0.0f, -1172.14292, 697.704118},
};

TEST(VdwPair, HandValues) {
  for (const LjCase& c : ljCases) {
    SCOPED_TRACE(c.what);
    float rij[4], d2, e, f[4];
    zxtest::alongAxis(c.r, rij, d2);
    zx::vdwenforceijsc(d2, c.r, rij, c.A, c.B, c.rsc, e, f);
    EXPECT_NEAR(e, c.e, 3e-6 * std::fabs(c.e) + 1e-7);
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(f[k], c.g * double(rij[k]), 3e-6 * std::fabs(c.g) * 4.0 + 1e-7);
  }
}

TEST(VdwPair, OwnRadiusRules) {
  // B = 0: 1.2 Å. Pure repulsion A/r¹² continued from 1.2 Å.
  EXPECT_EQ(zx::vdwSoftCoreRadius(1.0e5f, 0.0f), 1.2f);
  float rij[4], d2, e, f[4];
  zxtest::alongAxis(1.0f, rij, d2);
  zx::vdwenforceij(d2, 1.0f, rij, 1.0e5f, 0.0f, e, f);
  EXPECT_NEAR(e, 33646.9964, 0.05);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(f[k], -93463.879 * double(rij[k]), 0.2);
  // A = 1e6, B = 1e3: 0.5·2000^0.16667 (the literal exponent, not 1/6).
  const float rs = zx::vdwSoftCoreRadius(1.0e6f, 1.0e3f);
  EXPECT_NEAR(rs, 1.7748133, 2e-7);
  EXPECT_GT(std::fabs(rs - 1.77476833f), 3e-5f);
  for (float r : {0.0f, 1.0f, 1.7f, 2.5f}) {
    float e1, f1[4];
    zxtest::alongAxis(r, rij, d2);
    zx::vdwenforceij(d2, r, rij, 1.0e6f, 1.0e3f, e, f);
    zx::vdwenforceijsc(d2, r, rij, 1.0e6f, 1.0e3f, rs, e1, f1);
    EXPECT_EQ(e, e1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f[k], f1[k]);
  }
  // A = 0 would give a zero radius: the fallback keeps r = 0 finite.
  zxtest::alongAxis(0.0f, rij, d2);
  zx::vdwenforceij(0.0f, 0.0f, rij, 0.0f, 500.0f, e, f);
  EXPECT_NEAR(e, -1172.14292, 1e-3);
}

TEST(VdwPair, RepulsiveForcePointsFromJToI) {
  float rij[4], d2, e, f[4];
  zxtest::alongAxis(3.5f, rij, d2);
  zx::vdwenforceijsc(d2, 3.5f, rij, ljA, ljB, 3.2f, e, f);
  EXPECT_LT(f[1] * rij[1] + f[2] * rij[2] + f[3] * rij[3], 0.0f);
}

TEST(VdwPair, CoreBorderIsContinuous) {
  const float rs = 3.2f;
  float rij[4], d2, eAt, fAt[4], eIn, fIn[4], eOut, fOut[4];
  zxtest::alongAxis(rs, rij, d2);
  zx::vdwenforceijsc(d2, rs, rij, ljA, ljB, rs, eAt, fAt);
  EXPECT_NEAR(eAt, 0.69225207, 2e-6);  // r = rsc takes the core branch: the exact E(rsc)
  zxtest::alongAxis(rs * 1.0001f, rij, d2);
  zx::vdwenforceijsc(d2, rs * 1.0001f, rij, ljA, ljB, rs, eOut, fOut);
  zxtest::alongAxis(rs * 0.9999f, rij, d2);
  zx::vdwenforceijsc(d2, rs * 0.9999f, rij, ljA, ljB, rs, eIn, fIn);
  // Steps of 1e-4·rsc change E by about dE/dr·step, with dE/dr = g·rsc = −4.03 kcal/(mol·Å).
  const double tol = 2.0 * 4.03 * 3.2e-4;
  EXPECT_NEAR(eOut, eAt, tol);
  EXPECT_NEAR(eIn, eAt, tol);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(fOut[k], fIn[k], 2e-3 * std::fabs(double(fIn[k])));
}

// CB and CD1 of ILE 3 of ubiquitin (1UBQ), 2.6 Å apart, and CB of ILE 3 with CB of PHE 4
// (3.9 Å), moved near the origin.
TEST(VdwPair, ForceIsMinusGradientOnRealPairs) {
  const std::vector<std::vector<float>> pairs = {
      {0, 0, 0, 0, 27.967f - 26.344f, 28.087f - 29.050f, 10.417f - 8.645f},
      {0, 0, 0, 0, 25.695f - 26.344f, 34.498f - 29.050f, 8.946f - 8.645f}};
  for (const auto& x0 : pairs) {
    auto pair = [&](const std::vector<float>& x, float* f) {
      float rij[4], d2 = 0.0f, e;
      for (int k = 1; k <= 3; ++k) {
        rij[k] = zx::at3(x.data(), 2)[k] - zx::at3(x.data(), 1)[k];
        d2 += rij[k] * rij[k];
      }
      zx::vdwenforceijsc(d2, std::sqrt(d2), rij, ljA, ljB, 0.5f, e, f);
      return e;
    };
    float f[4];
    pair(x0, f);
    zxtest::expectForceIsMinusGradient(
        [&](const std::vector<float>& x) {
          float g[4];
          return pair(x, g);
        },
        x0, {0.0f, f[1], f[2], f[3], -f[1], -f[2], -f[3]});
  }
}

}  // namespace
