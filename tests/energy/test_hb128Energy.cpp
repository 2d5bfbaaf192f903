#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/hb128Energy.h"
#include "energyTestSupport.h"

namespace {

// Rmin = 1.9 Å, Em = 2.0 kcal/mol: A = Em·Rmin¹², B = 2·Em·Rmin⁶; cos θ0 = −1, w = 0.018.
const float hbRmin = 1.9f, hbEm = 2.0f;
const float hbA = 2.0f * 2213.314919f, hbB = 4.0f * 47.045881f;
const float hbPar[7] = {0.0f, hbA, hbB, hbRmin, hbEm, -1.0f, 0.018f};

// Positions (Y, H, X): H at the origin, X 1.01 Å away along −x, Y at distance d with the
// angle Y-H-X equal to θ; a 1-based (3, 3) array, slot 0 unused.
std::vector<float> tripletAt(float d, float thetaDeg) {
  const float t = thetaDeg * 3.14159265f / 180.0f;
  return {0.0f, -d * std::cos(t), d * std::sin(t), 0.0f, 0.0f, 0.0f, 0.0f, -1.01f, 0.0f, 0.0f};
}

float hb128(const std::vector<float>& x, std::vector<float>& f) {
  float e, fY[4], fH[4], fX[4];
  zx::getHb128angEforce(zx::at3(x.data(), 1), zx::at3(x.data(), 2), zx::at3(x.data(), 3), hbPar,
                        e, fY, fH, fX);
  f = {0.0f, fY[1], fY[2], fY[3], fH[1], fH[2], fH[3], fX[1], fX[2], fX[3]};
  return e;
}

TEST(Hb128Kernel, AngularFactor) {
  const double expected[3][2] = {{160, 0.817050443}, {150, 0.3689193}, {140, 0.0477945057}};
  for (const auto& c : expected) {
    float f, df;
    const float cosT = std::cos(float(c[0]) * 3.14159265f / 180.0f);
    zx::eHb128AngleDep(cosT + 1.0f, 0.018f, f, df);
    EXPECT_NEAR(f, c[1], 2e-6 + 2e-5 * c[1]) << c[0];
    EXPECT_NEAR(df, -2.0 * (double(cosT) + 1.0) / 0.018 * c[1], 1e-4) << c[0];
  }
  float f, df;
  zx::eHb128AngleDep(0.0f, 0.018f, f, df);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(df, 0.0f);
}

TEST(Hb128Kernel, OptimumStraightAndBent) {
  std::vector<float> f;
  // Straight at Rmin: the bottom of the well, −Em, no force.
  EXPECT_NEAR(hb128(tripletAt(hbRmin, 180.0f), f), -2.0, 1e-6);
  for (size_t k = 1; k < f.size(); ++k) EXPECT_NEAR(f[k], 0.0f, 1e-6);
  // Straight at 2.5 Å: the radial term alone, pulling Y towards H; no force on X.
  EXPECT_NEAR(hb128(tripletAt(2.5f, 180.0f), f), -0.696533189, 2e-6);
  EXPECT_NEAR(f[1], -0.597375998 * 2.5, 1e-5);
  EXPECT_NEAR(f[2], 0.0f, 1e-5);
  for (int k = 7; k <= 9; ++k) EXPECT_NEAR(f[size_t(k)], 0.0f, 1e-5);
  // Bent to 150°.
  EXPECT_NEAR(hb128(tripletAt(2.5f, 150.0f), f), -0.256964537, 3e-6);
  // Inside Rmin the well is flat: E = −Em·f and the force on Y is purely angular
  // (perpendicular to H→Y).
  const std::vector<float> x = tripletAt(1.7f, 150.0f);
  EXPECT_NEAR(hb128(x, f), -0.737838601, 3e-6);
  EXPECT_NEAR(f[1] * x[1] + f[2] * x[2] + f[3] * x[3], 0.0f, 1e-5);
  EXPECT_GT(std::fabs(f[1]) + std::fabs(f[2]), 0.1f);
}

TEST(Hb128Kernel, ForceIsMinusGradient) {
  // Made-up geometries on both sides of Rmin, and two backbone H-bonds of the villin
  // headpiece (1VII): O of ASP 44 ... H-N of LYS 48 (1.95 Å, 170°) and O of GLU 45 ...
  // H-N of ALA 49 (2.41 Å, 154°).
  const std::vector<std::vector<float>> cases = {
      tripletAt(2.5f, 150.0f), tripletAt(2.2f, 165.0f), tripletAt(1.7f, 155.0f),
      {0.0f, -6.282f, -7.101f, 3.614f, -5.617f, -5.872f, 4.976f, -5.125f, -5.331f, 5.634f},
      {0.0f, -5.414f, -8.125f, 6.108f, -4.357f, -6.875f, 7.874f, -4.130f, -6.052f, 8.358f}};
  for (size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(n);
    std::vector<float> f;
    EXPECT_LT(zxtest::checkForces(hb128, cases[n], f), 0.0f);
  }
}

TEST(Hb128Kernel, ZeroArmWarnsAndGivesNothing) {
  zxtest::OutputCapture out;
  const std::vector<float> x = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
  std::vector<float> f;
  EXPECT_EQ(hb128(x, f), 0.0f);
  for (float v : f) EXPECT_EQ(v, 0.0f);
  const std::vector<std::string> expected = {
      zx::freeRec("Hb128efenforce: WARNING! dij,dkj = zero:", 0.0f, 1.0f),
      zx::freeRec("atom1:", 0.5f, 0.5f, 0.5f), zx::freeRec("atom2:", 0.5f, 0.5f, 0.5f),
      zx::freeRec("atom3:", -0.5f, 0.5f, 0.5f)};
  EXPECT_EQ(out.log(), expected);
}

}  // namespace
