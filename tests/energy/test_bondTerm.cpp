/*
 * Checks the bond kernel vbonddefenf against hand values and finite differences on the fragment's
 * bonds, then the loop allAtVbondEforce across SHAKE modes, and its ligand twin
 * allAtVbondEforceLig with the switch off, on and at another value. Parameters are pairs (K, b0)
 * read from index 1, and each bond's atoms are a pair in frag.bond.
 */
#include <gtest/gtest.h>

#include <vector>

#include "energy/bondTerm.h"
#include "energyTestSupport.h"
#include "leuFragment.h"

namespace {

// The values fit E = K/4·(r² − b0²)² and f1 = −K·(r² − b0²)·(x1 − x2): at r = 1.6, r² − b0² =
// 0.31, so E = 75·0.0961 = 7.2075 and fPerD = −93.
struct BondCase {
  const char* what;
  float r;
  double e, fPerD;  // E and f1 = fPerD·(x1 − x2), hand-computed for K = 300, b0 = 1.5
};

TEST(BondKernel, HandValues) {
  const float par[3] = {0.0f, 300.0f, 1.5f};
  const BondCase cases[] = {
      {"at b0", 1.5f, 0.0, 0.0},
      {"r² = 2·b0²: E = K·b0⁴/4", 2.12132034f, 379.6875, -675.0},
      {"stretched to 1.6", 1.6f, 7.2075, -93.0},
      {"compressed to 1.4", 1.4f, 6.3075, 87.0},
  };
  for (const BondCase& c : cases) {
    SCOPED_TRACE(c.what);
    const float x2[4] = {0.0f, 0.3f, -0.2f, 0.1f};
    float x1[4], e, f1[4], f2[4];
    // u = (2, −3, 6)/7 has length 1, so x1 sits exactly r from x2 along a direction with no zero
    // component.
    const float u[4] = {0.0f, 2.0f / 7.0f, -3.0f / 7.0f, 6.0f / 7.0f};
    for (int k = 1; k <= 3; ++k) x1[k] = x2[k] + c.r * u[k];
    zx::vbonddefenf(x1, x2, par, e, f1, f2);
    EXPECT_NEAR(e, c.e, 2e-5 * c.e + 1e-5);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(f1[k], c.fPerD * double(x1[k] - x2[k]), 2e-4 * std::fabs(c.fPerD) + 1e-4);
      // Exact equality: atom 2 receives precisely the negated force of atom 1.
      EXPECT_EQ(f2[k], -f1[k]);
    }
  }
}

TEST(BondKernel, ForceIsMinusGradientOnRealBonds) {
  zxtest::LeuFragment frag;
  for (int b = 1; b <= frag.nbond; ++b) {
    SCOPED_TRACE(b);
    // The offset makes par[1] and par[2] bond b's K and b0 under the kernel's 1-based indexing.
    const float* par = frag.bPar + 2 * b - 2;
    std::vector<float> f;
    zxtest::checkForces(
        [&](const std::vector<float>& x, std::vector<float>& g) {
          float e, f1[4], f2[4];
          zx::vbonddefenf(zx::at3(x.data(), 1), zx::at3(x.data(), 2), par, e, f1, f2);
          g = {0.0f, f1[1], f1[2], f1[3], f2[1], f2[2], f2[3]};
          return e;
        },
        zxtest::termAtoms(frag, frag.bond + 2 * b - 2, 2), f);
  }
}

// The bond loop over the fragment; shake as shake01.shake.
float bondLoop(const zxtest::LeuFragment& frag, const std::vector<float>& xyz, int nbond,
               int shake, float* f) {
  float e;
  zx::allAtVbondEforce(xyz.data(), frag.natom, frag.bond, nbond, frag.nbondNoH, shake, frag.bPar,
                       e, f);
  return e;
}

TEST(BondLoop, SumsTheFragmentAndOverwritesItsSlot) {
  zxtest::LeuFragment frag;
  zxtest::TermForces out(frag.natom);
  const float e = zxtest::checkTermLoop(
      frag, [&](const std::vector<float>& x, float* f) { return bondLoop(frag, x, frag.nbond, 0, f); },
      out);
  EXPECT_GT(e, 0.0f);
}

TEST(BondLoop, ShakeModes) {
  zxtest::LeuFragment frag;
  zxtest::TermForces all(frag.natom), heavy(frag.natom), noH(frag.natom), none(frag.natom);
  const float eAll = bondLoop(frag, frag.xyz, frag.nbond, 0, all.f.data());
  // Mode 1: the bonds to hydrogen (7 and 8) are constraints, only bonds 1..6 count.
  const float eHeavy = bondLoop(frag, frag.xyz, frag.nbond, 1, heavy.f.data());
  // nbondNoH as the bond count in mode 0 covers the same leading heavy-atom bonds that mode 1
  // keeps.
  const float eNoH = bondLoop(frag, frag.xyz, frag.nbondNoH, 0, noH.f.data());
  EXPECT_EQ(eHeavy, eNoH);
  EXPECT_EQ(heavy.f, noH.f);
  // Strictly less: the two hydrogen bonds add a positive energy at these coordinates.
  EXPECT_LT(eHeavy, eAll);
  // Mode 2 and above: every bond is a constraint.
  for (int shake : {2, 3}) {
    // none is reused for each mode; its used slots must still read zero and its sentinel slot must
    // stay untouched.
    EXPECT_EQ(bondLoop(frag, frag.xyz, frag.nbond, shake, none.f.data()), 0.0f);
    for (float v : none.used()) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(none.sentinelKept());
  }
  // A negative mode counts every bond.
  EXPECT_EQ(bondLoop(frag, frag.xyz, frag.nbond, -1, none.f.data()), eAll);
}

TEST(BondLoop, LigandTwinSelectsFlaggedBonds) {
  zxtest::LeuFragment frag;
  zxtest::TermForces plain(frag.natom), twin(frag.natom), sub(frag.natom);
  // Flags after slot 0 mark bonds 2, 5, 6 and 8.
  const int flag[1 + 8] = {0, 0, 1, 0, 0, 1, 1, 0, 1};
  float e, eTwin;
  zx::allAtVbondEforce(frag.xyz.data(), frag.natom, frag.bond, frag.nbond, frag.nbondNoH, 0,
                       frag.bPar, e, plain.f.data());
  zx::allAtVbondEforceLig(frag.xyz.data(), 0, flag, frag.natom, frag.bond, frag.nbond,
                          frag.nbondNoH, 0, frag.bPar, eTwin, twin.f.data());
  EXPECT_EQ(eTwin, e);
  EXPECT_EQ(twin.f, plain.f);
  // Switch on: bonds 2, 5, 6 and 8 only; with SHAKE mode 1 bond 8 (N-H) drops out.
  const int subList[1 + 6] = {0, 2, 3, 4, 5, 4, 9};
  // Bond 8 drops out because the twin runs with SHAKE mode 1; the plain call then runs mode 0 over
  // the three remaining bonds 2-3, 4-5 and 4-9.
  const float subPar[1 + 6] = {0, 190.f, 1.458f, 380.f, 1.229f, 220.f, 1.335f};
  zx::allAtVbondEforceLig(frag.xyz.data(), 1, flag, frag.natom, frag.bond, frag.nbond,
                          frag.nbondNoH, 1, frag.bPar, eTwin, twin.f.data());
  zx::allAtVbondEforce(frag.xyz.data(), frag.natom, subList, 3, 3, 0, subPar, e, sub.f.data());
  EXPECT_EQ(eTwin, e);
  EXPECT_EQ(twin.f, sub.f);
  // Any other switch value takes no bond.
  zx::allAtVbondEforceLig(frag.xyz.data(), 2, flag, frag.natom, frag.bond, frag.nbond,
                          frag.nbondNoH, 0, frag.bPar, eTwin, twin.f.data());
  // twin.f still held earlier forces, so these zeros show the call writes its slots even when it
  // takes no bond.
  EXPECT_EQ(eTwin, 0.0f);
  for (float v : twin.used()) EXPECT_EQ(v, 0.0f);
}

}  // namespace
