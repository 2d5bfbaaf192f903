/*
 * Checks the pair Coulomb kernels of models 0 to 3, each in a fixed-radius and a soft-core form,
 * through one dispatcher: hand values inside and outside the core, continuity at the core border,
 * the model-1 cut-off, a zero soft-core radius, finite differences on a real pair and the sign for
 * like charges. Each kernel takes d2, r and rij = xj − xi and returns E and the force on atom i,
 * which the expected values fit as f = g·rij with g = (1/r)·dE/dr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/coulombPair.h"
#include "energyTestSupport.h"

namespace {

// One Coulomb evaluation: model 0..3, fixed radius (rsc < 0 here) or soft-core radius rsc.
struct CoulSetup {
  int model;
  float qi, qj;
  float rc;            // outer cut-off Rc (Å)
  float eps;           // model 2
  float dielD, dielDp; // model 3
  float rsc;           // < 0: the fixed-radius kernel
};

void coulomb(const CoulSetup& s, float d2, float r, const float* rij, float& e, float* f) {
  // rc1 and rc2 are 1/Rc and 1/Rc², passed to the model 1 to 3 kernels; model 0 takes neither.
  const float rc1 = 1.0f / s.rc, rc2 = rc1 * rc1;
  const bool fixed = s.rsc < 0.0f;
  switch (s.model) {
    case 0:
      if (fixed) zx::coulenforceij0(d2, r, rij, s.qi, s.qj, e, f);
      else zx::coulenforceij0sc(d2, r, rij, s.qi, s.qj, s.rsc, e, f);
      break;
    case 1:
      if (fixed) zx::coulenforceij01(rc1, rc2, d2, r, rij, s.qi, s.qj, e, f);
      else zx::coulenforceij01sc(rc1, rc2, d2, r, rij, s.qi, s.qj, s.rsc, e, f);
      break;
    case 2:
      if (fixed) zx::coulenforceij02(s.eps, rc1, rc2, d2, r, rij, s.qi, s.qj, e, f);
      else zx::coulenforceij02sc(s.eps, rc1, rc2, d2, r, rij, s.qi, s.qj, s.rsc, e, f);
      break;
    // Any model value past 2 runs the model-3 kernels.
    default:
      if (fixed) zx::coulenforceij03(s.dielD, s.dielDp, rc1, rc2, d2, r, rij, s.qi, s.qj, e, f);
      else
        zx::coulenforceij03sc(s.dielD, s.dielDp, rc1, rc2, d2, r, rij, s.qi, s.qj, s.rsc, e, f);
      break;
  }
}

struct CoulCase {
  const char* what;
  CoulSetup s;
  float r;
  double e, g;    // at r (hand-computed; g = (1/r)·dE/dr, inside the core frozen at rsc)
  double eZero;   // at r = 0: E(rsc) − rsc²·g(rsc)
};

// Inside a core, E follows the tangent at rsc, linear in r, while g stays frozen at g(rsc): for
// model 0 with rsc = 2 and qq = −0.2, E(2) = −0.1 and g(2) = 0.025, so E(1) = −0.1 − 1·2·0.025 =
// −0.15 and eZero = −0.1 − 4·0.025 = −0.2.
const CoulCase coulCases[] = {
    {"model 0", {0, 0.5f, -0.4f, 10, 0, 0, 0, -1}, 2.5f, -0.08, 0.0128, -0.333333333},
    {"model 0 in the 1.2 A core", {0, 0.5f, -0.4f, 10, 0, 0, 0, -1}, 0.6f, -0.25, 0.115740741,
     -0.333333333},
    {"model 0 soft core 2 A", {0, 0.5f, -0.4f, 10, 0, 0, 0, 2.0f}, 1.0f, -0.15, 0.025, -0.2},
    {"model 1", {1, 0.3f, 0.3f, 10, 0, 0, 0, -1}, 4.0f, 0.00972, -0.00131625, 0.1364352},
    {"model 1 in the 1.2 A core", {1, 0.3f, 0.3f, 10, 0, 0, 0, -1}, 0.5f, 0.1052392,
     -0.0519933333, 0.1364352},
    {"model 1 soft core 2.5 A", {1, 0.3f, 0.3f, 10, 0, 0, 0, 2.5f}, 2.0f, 0.02986875, -0.00567,
     0.05821875},
    {"model 2", {2, 0.4f, -0.6f, 12, 4, 0, 0, -1}, 3.0f, -0.00421875, 0.00119791667, -0.1125},
    {"model 2 soft core 1.5 A", {2, 0.4f, -0.6f, 12, 4, 0, 0, 1.5f}, 1.0f, -0.0377951389,
     0.0214699074, -0.07},
    {"model 3", {3, 0.4f, 0.4f, 12, 0, 20, 2.5f, -1}, 5.0f, 0.00065787037, -7.58171296e-05,
     0.0131805},
    {"model 3 soft core 1.8 A", {3, 0.4f, 0.4f, 12, 0, 20, 2.5f, 1.8f}, 0.9f, 0.00605501042,
     -0.00160683085, 0.00865807639},
};

TEST(CoulombPair, HandValuesInsideAndOutsideTheCore) {
  for (const CoulCase& c : coulCases) {
    SCOPED_TRACE(c.what);
    float rij[4], d2, e, f[4];
    zxtest::alongAxis(c.r, rij, d2);
    coulomb(c.s, d2, c.r, rij, e, f);
    EXPECT_NEAR(e, c.e, 2e-6 * std::fabs(c.e));
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(f[k], c.g * double(rij[k]), 2e-6 * std::fabs(c.g * double(c.r)));
    // Two atoms on top of each other: the tangent at rsc, no force.
    const float zero[4] = {0, 0, 0, 0};
    coulomb(c.s, 0.0f, 0.0f, zero, e, f);
    EXPECT_NEAR(e, c.eZero, 2e-6 * std::fabs(c.eZero));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f[k], 0.0f);
  }
}

TEST(CoulombPair, CoreBorderIsContinuous) {
  for (const CoulCase& c : coulCases) {
    SCOPED_TRACE(c.what);
    // With the fixed kernel the core edge is rscFixed, the 1.2 Å of the case names.
    const float rs = c.s.rsc < 0.0f ? zx::rscFixed : c.s.rsc;
    float rij[4], d2, eAt, fAt[4], eOut, fOut[4], eIn, fIn[4];
    zxtest::alongAxis(rs, rij, d2);
    coulomb(c.s, d2, rs, rij, eAt, fAt);  // r = rsc takes the core branch
    const float rOut = rs * 1.0001f, rIn = rs * 0.9999f;
    zxtest::alongAxis(rOut, rij, d2);
    coulomb(c.s, d2, rOut, rij, eOut, fOut);
    zxtest::alongAxis(rIn, rij, d2);
    coulomb(c.s, d2, rIn, rij, eIn, fIn);
    // Steps of 1e-4·rsc change E by about its slope dE/dr = g·r times the step.
    const double slope = std::fabs(double(fAt[1]) / (2.0 / 7.0));
    // The division by 2/7 relies on alongAxis putting 2/7 of r on x, so it recovers |g·rsc| =
    // |dE/dr|; the tolerance is twice that slope times the step, plus a rounding term.
    const double tol = 2.0 * slope * 1e-4 * double(rs) + 1e-6 * std::fabs(double(eAt));
    EXPECT_NEAR(eOut, eAt, tol);
    EXPECT_NEAR(eIn, eAt, tol);
    // g is continuous across the border, so the forces just outside and just inside agree to 1e-3
    // relative.
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(fOut[k], fIn[k], 1e-3 * std::fabs(double(fIn[k])) + 1e-9);
  }
}

TEST(CoulombPair, ModelOneVanishesAtTheCutOff) {
  // Model 1 fits E = qq·(1/r − 3/(2Rc) + r²/(2Rc³)), which has zero value and zero slope at Rc;
  // here qq = −0.25 and Rc = 10.
  const CoulSetup s{1, -0.5f, 0.5f, 10, 0, 0, 0, -1};
  float rij[4], d2, e, f[4];
  zxtest::alongAxis(10.0f, rij, d2);
  // d2 is passed as exactly 100 so the kernel sees r² = Rc² without rounding.
  coulomb(s, 100.0f, 10.0f, rij, e, f);
  EXPECT_NEAR(e, 0.0f, 1e-8);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(f[k], 0.0f);
  // Just inside, δ = 0.01 Å: E ≈ qq·S''(Rc)/2·δ² = qq·1.5/Rc³·δ² and
  // |F| = |qq|·(1/r³ − 1/Rc³)·r, both tiny.
  zxtest::alongAxis(9.99f, rij, d2);
  coulomb(s, d2, 9.99f, rij, e, f);
  // qq·1.5/Rc³·δ² = −0.25·1.5e-3·1e-4 = −3.75e-8.
  EXPECT_NEAR(e, -0.25 * 1.5e-3 * 1e-4, 1e-8);
  const double fNorm = 0.25 * (1.0 / (9.99 * 9.99 * 9.99) - 1e-3) * 9.99;
  EXPECT_NEAR(std::sqrt(double(f[1] * f[1] + f[2] * f[2] + f[3] * f[3])), fNorm, 1e-3 * fNorm);
}

TEST(CoulombPair, ZeroSoftCoreRadiusFallsBackToTheFixedRadius) {
  for (int model = 0; model <= 3; ++model) {
    SCOPED_TRACE(model);
    // A soft-core radius of 0 must reproduce the fixed kernel exactly, both at contact and at 0.7
    // Å.
    CoulSetup sc{model, 0.4f, -0.3f, 12, 4, 20, 2.5f, 0.0f};
    CoulSetup fixed = sc;
    fixed.rsc = -1.0f;
    const float zero[4] = {0, 0, 0, 0};
    float e0, f0[4], e1, f1[4];
    coulomb(sc, 0.0f, 0.0f, zero, e0, f0);
    coulomb(fixed, 0.0f, 0.0f, zero, e1, f1);
    EXPECT_TRUE(std::isfinite(e0));
    EXPECT_EQ(e0, e1);
    float rij[4], d2;
    zxtest::alongAxis(0.7f, rij, d2);
    coulomb(sc, d2, 0.7f, rij, e0, f0);
    coulomb(fixed, d2, 0.7f, rij, e1, f1);
    EXPECT_EQ(e0, e1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f0[k], f1[k]);
  }
}

// O of GLN 2 and N of PHE 4 of ubiquitin (1UBQ), 4.8 Å apart, moved near the origin.
const std::vector<float> ubqPairON = {0.0f, 0.0f, 0.0f, 0.0f, 26.214f - 24.865f, 32.097f - 29.024f,
                                      8.771f - 5.330f};

TEST(CoulombPair, ForceIsMinusGradientOnARealPair) {
  for (int model = 0; model <= 3; ++model) {
    // rsc = 2 lies well below the 4.8 Å separation, so both forms are smooth where the differences
    // are taken.
    for (float rsc : {-1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << "model " << model << " rsc " << rsc);
      CoulSetup s{model, -0.5f, -0.35f, 9, 4, 20, 2.5f, rsc};
      auto pair = [&](const std::vector<float>& x, float* f) {
        float rij[4], d2 = 0.0f, e;
        for (int k = 1; k <= 3; ++k) {
          rij[k] = zx::at3(x.data(), 2)[k] - zx::at3(x.data(), 1)[k];
          d2 += rij[k] * rij[k];
        }
        const float r = std::sqrt(d2);
        // D and dielDp must agree for the finite differences to match: D(4.8) = 20 and its slope
        // is 2.5, the value passed as dielDp.
        s.dielD = 20.0f + 2.5f * (r - 4.8f);  // model 3: a pair dielectric D(r), D' = 2.5/Å
        coulomb(s, d2, r, rij, e, f);
        return e;
      };
      float f[4];
      pair(ubqPairON, f);
      // F acts on atom i, −F on atom j.
      const std::vector<float> forces = {0.0f, f[1], f[2], f[3], -f[1], -f[2], -f[3]};
      zxtest::expectForceIsMinusGradient(
          [&](const std::vector<float>& x) {
            float g[4];
            return pair(x, g);
          },
          ubqPairON, forces);
    }
  }
}

TEST(CoulombPair, LikeChargesRepel) {
  float rij[4], d2, e, f[4];
  zxtest::alongAxis(3.0f, rij, d2);
  // Model 0 gives g = −qq/r³ = −0.25/27 here, a negative value for like charges.
  zx::coulenforceij0(d2, 3.0f, rij, 0.5f, 0.5f, e, f);
  EXPECT_LT(f[1] * rij[1] + f[2] * rij[2] + f[3] * rij[3], 0.0f);  // from j towards i
}

}  // namespace
