/*
 * Tests the pair electrostatics kernels. With a zero dielectric difference, bornPairEF must reduce
 * to the shifted Coulomb kernel divided by the inner dielectric. Its energy must not jump between
 * two nearby values of one argument, and its force must match the energy's gradient.
 * electpforceijgbsc must vanish at the cut-off and agree with a direct bornPairEF call using
 * coulpar01's dielectrics. getDijConst05 must start at ε_in and carry a derivative that matches
 * central differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../energy/energyTestSupport.h"
#include "energy/coulombPair.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/ffParam.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/bornPairKernel.h"
#include "solvation/surfDielectric.h"

namespace {

// rc1 is the inverse cut-off, so the cut-off is 12 Å, where the energy and force must vanish; rc2
// is its square.
const float rc1 = 1.0f / 12.0f, rc2 = rc1 * rc1;

TEST(BornPairKernel, EqualDielectricsGiveTheShiftedCoulombOverEpsIn) {
  for (float r : {0.5f, 3.0f, 7.5f}) {
    SCOPED_TRACE(r);
    float rij[4], d2, e, f[4], e1, f1[4];
    zxtest::alongAxis(r, rij, d2);
    zx::bornPairEF(1.0f / 4.0f, 0.0f, rc1, rc2, d2, r, rij, 0.4f, -0.7f, 1.5f, 1.6f, 2.0f, e, f);
    zx::coulenforceij01sc(rc1, rc2, d2, r, rij, 0.4f, -0.7f, 1.5f, e1, f1);
    // With dEps = 0 and invEpsIn = 1/4, the result is the plain shifted Coulomb value scaled by
    // 1/4.
    EXPECT_NEAR(e, e1 / 4.0f, 1e-6);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(f[k], f1[k] / 4.0f, 1e-6);
  }
}

TEST(BornPairKernel, SoftCoreIsContinuousAndForceIsMinusGradientOutside) {
  // dEps = 1/80 − 1/6 ≈ −0.154, the shift from the inner to the solvent inverse dielectric.
  const float invEpsIn = 1.0f / 6.0f, dEps = 1.0f / 80.0f - invEpsIn;
  float rij[4], d2, eIn, eOut, f[4];
  zxtest::alongAxis(1.5f, rij, d2);
  zx::bornPairEF(invEpsIn, dEps, rc1, rc2, d2, 1.5f, rij, 0.4f, -0.7f, 1.5f, 1.6f, 2.0f, eIn, f);
  zx::bornPairEF(invEpsIn, dEps, rc1, rc2, d2, 1.5f, rij, 0.4f, -0.7f, 1.4999f, 1.6f, 2.0f, eOut,
                 f);
  // The two calls differ only in 1.5 versus 1.4999, so agreement within 1e-5 shows no jump between
  // them.
  EXPECT_NEAR(eIn, eOut, 1e-5);
  std::vector<float> g;
  zxtest::checkForces(
      [&](const std::vector<float>& x, std::vector<float>& fx) {
        float r2 = 0.0f, d[4], e, ff[4];
        for (int k = 1; k <= 3; ++k) {
          d[k] = x[size_t(3 + k)] - x[size_t(k)];
          r2 += d[k] * d[k];
        }
        zx::bornPairEF(invEpsIn, dEps, rc1, rc2, r2, std::sqrt(r2), d, 0.4f, -0.7f, 1.5f, 1.6f,
                       2.0f, e, ff);
        // Coordinates use slots 1–3 for the first atom and 4–6 for the second, with slot 0 unused.
        // The first atom gets ff and the second gets −ff, since d runs from the first atom to the
        // second.
        fx = {0.0f, ff[1], ff[2], ff[3], -ff[1], -ff[2], -ff[3]};
        return e;
      },
      {0.0f, 0.1f, 0.2f, -0.3f, 2.1f, -1.7f, 2.4f}, g);
}

// Energy and force vanish at the cut-off (the shifted function and its slope are zero
// there); the wrapper takes ε_in and ε_sol of coulpar01.
TEST(BornPairKernel, ZeroAtTheCutOffAndTheDielectricsOfTheRun) {
  zx::resetAllRecords();
  zx::coulpar01.epsIN = 6.0f;
  zx::coulpar01.epsSOL = 80.0f;
  float rij[4], d2, e, f[4], e1, f1[4];
  zxtest::alongAxis(12.0f, rij, d2);
  zx::electpforceijgbsc(rc1, rc2, d2, 12.0f, rij, 0.4f, -0.7f, 1.5f, 1.6f, 2.0f, e, f);
  EXPECT_NEAR(e, 0.0f, 1e-7f);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(f[k], 0.0f, 1e-7f);
  zxtest::alongAxis(5.0f, rij, d2);
  zx::electpforceijgbsc(rc1, rc2, d2, 5.0f, rij, 0.4f, -0.7f, 1.5f, 1.6f, 2.0f, e, f);
  zx::bornPairEF(1.0f / 6.0f, 1.0f / 80.0f - 1.0f / 6.0f, rc1, rc2, d2, 5.0f, rij, 0.4f, -0.7f, 1.5f, 1.6f, 2.0f,
                 e1, f1);
  // Exact equality means the wrapper gives bit-identical results to the direct call with 1/6 and
  // 1/80 − 1/6.
  EXPECT_EQ(e, e1);
  EXPECT_EQ(f[2], f1[2]);
}

TEST(SurfDielectric, RisesFromEpsInWithItsDerivative) {
  zx::resetAllRecords();
  zx::pdbinfo3a.VDWtype[1] = 1, zx::pdbinfo3a.VDWtype[2] = 1;
  zx::vdwpar12ab.nVDWtype = 1;
  zx::vdwpar12ab.vdwPar12[1][3] = 3.8f;
  float par[9] = {0, 6.0f, 74.0f, 7.6f, 1.5f, 4.4f, 2.8f, 2.6f, 1.0f};
  const float burial[3] = {0, 0.5f, 0.0f}, exposure[3] = {0, 0.0f, 0.4f};
  float D, dD;
  zx::getDijConst05(par, burial, exposure, 1, 2, 0.4f, D, dD);
  // At 0.4 Å the dielectric is still exactly ε_in = 6, with zero slope.
  EXPECT_EQ(D, 6.0f);
  EXPECT_EQ(dD, 0.0f);
  // The call writes exp(vdwPar12[1][3] / par[3]) = e^0.5 into par[4].
  EXPECT_NEAR(par[4], std::exp(3.8 / 7.6), 1e-6);
  // Hand value at 6 Å: b = 0, x = 0.4, z = 2.8·0.6 + e^0.5, s = 7.6 ln z.
  const double z = 2.8 * 0.6 + std::exp(0.5), s = 7.6 * std::log(z), p = std::pow(6.0 / s, 2.6);
  zx::getDijConst05(par, burial, exposure, 1, 2, 6.0f, D, dD);
  EXPECT_NEAR(D, 6.0 + 74.0 * p / (p + 1.0), 2e-4);
  float Dp, Dm;
  zx::getDijConst05(par, burial, exposure, 1, 2, 6.01f, Dp, dD);
  zx::getDijConst05(par, burial, exposure, 1, 2, 5.99f, Dm, dD);
  zx::getDijConst05(par, burial, exposure, 1, 2, 6.0f, D, dD);
  // The central difference uses a 0.02 Å span and a tolerance of 0.2% of |dD|.
  EXPECT_NEAR(dD, (Dp - Dm) / 0.02f, 2e-3 * double(std::fabs(dD)));
  // Five calls of getDijConst05 were made above.
  EXPECT_EQ(zx::controlcall01.nCallCount, 5);
}

}  // namespace
