// The restraint energies on a small fixture: every force against the central difference of
// its energy, the edge cases of the wells and the distance restraints; the compactness wall
// against its own formula; the restraints in the force drivers and the objective.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../testutil/testState.h"
#include "compactReference.h"
#include "energy/engOptFunct.h"
#include "energy/forceDrivers.h"
#include "energy/restraintTerms.h"
#include "energyTestSupport.h"
#include "peptidePair.h"
#include "records/energyTotals.h"
#include "records/restrDistA2.h"
#include "records/xyzPDBinfo.h"

namespace {

using namespace zx;
using Vec = std::vector<float>;

// Seven atoms in three residues (1-3, 4-5, 6-7), off every axis.
constexpr int nAt = 7;
const Vec xyz0 = {0.0f,  0.31f, -0.42f, 0.17f, 1.45f, 0.12f,  -0.33f, 0.94f, 1.37f, 0.58f,
                  -1.21f, 0.66f, 0.91f, -1.74f, -0.48f, 1.62f, 2.13f, -0.87f, -0.71f,
                  2.85f, 0.29f, -1.36f};
const float mass[nAt + 1] = {0.0f, 14.0f, 12.0f, 16.0f, 12.0f, 1.0f, 32.0f, 12.0f};
const int startAtInRes[4] = {0, 1, 4, 6}, stopAtInRes[4] = {0, 3, 5, 7};

// A term as a function of the coordinates: its energy at x, forces into f (3·nAt + 1).
using Term = zxtest::ForcesOf;

void expectMinusGradient(const Term& term, const Vec& x, double rel = 2e-3) {
  Vec f;
  term(x, f);
  zxtest::expectForceIsMinusGradient(
      [&](const Vec& y) {
        Vec g;
        return term(y, g);
      },
      x, f, 1e-3, rel);
}

TEST(RestraintTerms, AtomPositionsTwiceRestrainedAtomFeelsBoth) {
  const int list[4] = {0, 2, 5, 2};
  const float ref[10] = {0, 0.2f, -0.4f, 0.5f, 1.0f, 1.0f, 1.0f, -0.3f, 0.6f, 0.1f};
  const float kc[4] = {0, 3.0f, 1.5f, 0.5f};
  const Term term = [&](const Vec& x, Vec& f) {
    f.assign(x.size(), 0.0f);
    float e = 0.0f;
    refAtPosRestr1EF(x.data(), nAt, 3, list, ref, kc, e, f.data());
    return e;
  };
  Vec f;
  const float e = term(xyz0, f);
  double want = 0.0, f2x = 0.0;
  for (int n = 1; n <= 3; ++n)
    for (int c = 1; c <= 3; ++c) {
      const double d = double(xyz0[size_t(3 * list[n] - 3 + c)]) - double(ref[3 * n - 3 + c]);
      want += double(kc[n]) * d * d;
      if (c == 1 && list[n] == 2) f2x += -2.0 * double(kc[n]) * d;
    }
  EXPECT_NEAR(e, want, 1e-5 * want);
  EXPECT_NEAR(f[4], f2x, 1e-5);  // atom 2: the sum of its two restraints
  EXPECT_EQ(f[1], 0.0f);         // atom 1 is not restrained
  expectMinusGradient(term, xyz0);
}

TEST(RestraintTerms, GroupWellOutsideOnTheRadiusAndInside) {
  const int list[5] = {0, 1, 3, 6, 7};
  float w[5] = {0, 14.0f, 16.0f, 32.0f, 12.0f};
  for (int k = 1; k <= 4; ++k) w[k] /= 74.0f;
  float c[4] = {0, 0, 0, 0};
  for (int k = 1; k <= 4; ++k)
    for (int m = 1; m <= 3; ++m) c[m] += w[k] * xyz0[size_t(3 * list[k] - 3 + m)];
  const float ref[4] = {0, c[1] - 0.9f, c[2] + 0.5f, c[3] - 0.2f};  // |δ|² = 1.1
  auto term = [&](float R) {
    return Term([&, R](const Vec& x, Vec& f) {
      f.assign(x.size(), 0.0f);
      float e = 0.0f;
      refMolPosRestr1HWEF(x.data(), nAt, 4, list, w, ref, 2.5f, R, e, f.data());
      return e;
    });
  };
  Vec f;
  const float e = term(0.7f)(xyz0, f);
  EXPECT_NEAR(e, 2.5 * (1.1 - 0.49) * (1.1 - 0.49), 1e-4);
  expectMinusGradient(term(0.7f), xyz0);
  EXPECT_EQ(term(1.2f)(xyz0, f), 0.0f);  // inside the well
  for (float v : f) EXPECT_EQ(v, 0.0f);
  // A centre exactly on the radius: s = R², no energy, no force.
  const int one[2] = {0, 4};
  const float w1[2] = {0, 1.0f};
  Vec x = xyz0;
  x[10] = 1.0f, x[11] = 0.0f, x[12] = 0.0f;
  const float origin[4] = {0, 0, 0, 0};
  float eR = 5.0f;
  f.assign(x.size(), 7.0f);
  refMolPosRestr1HWEF(x.data(), nAt, 1, one, w1, origin, 2.5f, 1.0f, eR, f.data());
  EXPECT_EQ(eR, 0.0f);
  for (size_t k = 1; k < f.size(); ++k) EXPECT_EQ(f[k], 0.0f);
}

TEST(RestraintTerms, ResidueWellsAddUp) {
  float M[4] = {0, 0, 0, 0}, centre[10] = {};
  for (int r = 1; r <= 3; ++r)
    for (int a = startAtInRes[r]; a <= stopAtInRes[r]; ++a) {
      M[r] += mass[a];
      for (int m = 1; m <= 3; ++m) centre[3 * r - 3 + m] += mass[a] * xyz0[size_t(3 * a - 3 + m)];
    }
  const int resid[3] = {0, 1, 3};
  float ref[7], resMass[3] = {0, M[1], M[3]};
  const float shift[7] = {0, 0.8f, -0.6f, 0.3f, -0.5f, 0.9f, 0.7f};  // both outside R = 0.4
  for (int j = 1; j <= 2; ++j)
    for (int m = 1; m <= 3; ++m)
      ref[3 * j - 3 + m] = centre[3 * resid[j] - 3 + m] / M[resid[j]] + shift[3 * j - 3 + m];
  auto wells = [&](int n, const int* rl, const float* rp, const float* rm) {
    return Term([=](const Vec& x, Vec& f) {
      f.assign(x.size(), 0.0f);
      float e = 0.0f;
      refResPosRestr1RHWEF(x.data(), nAt, mass, startAtInRes, stopAtInRes, n, rl, rp, rm, 1.7f,
                           0.4f, e, f.data());
      return e;
    });
  };
  Vec f;
  const float both = wells(2, resid, ref, resMass)(xyz0, f);
  const float first = wells(1, resid, ref, resMass)(xyz0, f);
  const float second = wells(1, resid + 1, ref + 3, resMass + 1)(xyz0, f);
  const double s1 = 0.64 + 0.36 + 0.09, s2 = 0.25 + 0.81 + 0.49;
  EXPECT_NEAR(first, 1.7 * (s1 - 0.16) * (s1 - 0.16), 1e-4);
  EXPECT_NEAR(second, 1.7 * (s2 - 0.16) * (s2 - 0.16), 1e-4);
  EXPECT_NEAR(both, first + second, 1e-5);
  expectMinusGradient(wells(2, resid, ref, resMass), xyz0);
}

TEST(RestraintTerms, DistanceRestraints) {
  const int list[5] = {0, 1, 6, 3, 7};
  auto term = [&](float d0a, float d0b) {
    return Term([=](const Vec& x, Vec& f) {
      f.assign(x.size(), 0.0f);
      const float hk[5] = {0, d0a, 12.0f, d0b, 4.0f};
      float e = 0.0f;
      allAtDistA2EnForce(x.data(), nAt, 2, list, hk, e, f.data());
      return e;
    });
  };
  auto dist = [](const Vec& x, int a, int b) {
    double s = 0.0;
    for (int c = 1; c <= 3; ++c) {
      const double d = double(x[size_t(3 * a - 3 + c)]) - double(x[size_t(3 * b - 3 + c)]);
      s += d * d;
    }
    return std::sqrt(s);
  };
  Vec f;
  const double r16 = dist(xyz0, 1, 6), r37 = dist(xyz0, 3, 7);
  const float e = term(2.5f, 1.5f)(xyz0, f);
  auto eOf = [](double r, double d0, double K) {
    const double kb = K / (2.0 * d0 * d0), s = r * r - d0 * d0;
    return kb / 4.0 * s * s;
  };
  EXPECT_NEAR(e, eOf(r16, 2.5, 12.0) + eOf(r37, 1.5, 4.0), 1e-4);
  zxtest::expectForcesSumToZero(f);
  expectMinusGradient(term(2.5f, 1.5f), xyz0);
  // d0 below 0.1 Å counts as 0.1 Å.
  EXPECT_EQ(term(0.05f, 1.5f)(xyz0, f), term(0.1f, 1.5f)(xyz0, f));
  // At r = d0: no energy, no force (the other pair far from its d0 = r).
  EXPECT_NEAR(term(float(r16), float(r37))(xyz0, f), 0.0f, 1e-5f);
  for (size_t k = 1; k < f.size(); ++k) EXPECT_NEAR(f[k], 0.0f, 1e-4f) << k;
}

// The compactness force against its own formula (compactReference.h): it is a pseudo-force,
// not the gradient of the wall energy.
TEST(RestraintTerms, CompactnessWallFollowsItsFormula) {
  // An inner cluster and four outer atoms 16-22 Å out: with the defaults the zone starts
  // 13 Å inside the outermost atom, so the inner atoms are inside rM0.
  const int n = 9;
  Vec x = {0.0f};
  const float pts[9][3] = {{0.3f, -0.2f, 0.1f}, {-0.4f, 0.5f, 0.2f}, {0.1f, 0.6f, -0.7f},
                           {16.0f, 1.0f, -2.0f}, {-19.0f, 0.5f, 1.5f}, {2.0f, 22.0f, 0.3f},
                           {-1.0f, -17.5f, 2.5f}, {0.7f, 0.2f, 9.5f}, {-0.6f, -0.3f, -0.4f}};
  for (const auto& p : pts) x.insert(x.end(), {p[0], p[1], p[2]});
  const int list[8] = {0, 1, 2, 4, 5, 6, 7, 8};  // atoms 3 and 9 are not listed
  const int nList = 7;
  const Compef01 par{1.0f, 15.0f, 1.0f, 2.0f};
  const zxtest::CompactReference want = zxtest::compactReference(x.data(), n, nList, list, par);
  EXPECT_EQ(want.nInside, 3);

  Vec f(x.size(), 9.0f);
  float e = 0.0f;
  compactGeoCntEF(x.data(), n, nList, list, par, e, f.data());
  EXPECT_GT(e, 0.0f);
  EXPECT_NEAR(e, want.e, 1e-5 * want.e);
  for (int i = 1; i <= 3 * n; ++i) EXPECT_NEAR(f[size_t(i)], want.f[size_t(i)], 1e-5 * (1.0 + std::fabs(want.f[size_t(i)]))) << i;
  EXPECT_EQ(f[7], 0.0f);  // atom 3 is not listed
  zxtest::expectForcesSumToZero(f);
  // The branch beyond rMX (reached only with del2 <= 0).
  const Compef01 tight{1.0f, 15.0f, 1.0f, -3.0f};
  compactGeoCntEF(x.data(), n, nList, list, tight, e, f.data());
  const zxtest::CompactReference beyond = zxtest::compactReference(x.data(), n, nList, list, tight);
  EXPECT_NEAR(e, beyond.e, 1e-5 * std::fabs(beyond.e));
  for (int i = 1; i <= 3 * n; ++i) EXPECT_NEAR(f[size_t(i)], beyond.f[size_t(i)], 1e-5 * (1.0 + std::fabs(beyond.f[size_t(i)]))) << i;
  // An inner atom alone: inside rM0, no energy; no listed atom: no energy, no force.
  const int inner[2] = {0, 1};
  compactGeoCntEF(x.data(), n, 1, inner, par, e, f.data());
  EXPECT_EQ(e, 0.0f);
  compactGeoCntEF(x.data(), n, 0, inner, par, e, f.data());
  EXPECT_EQ(e, 0.0f);
  for (size_t k = 1; k < f.size(); ++k) EXPECT_EQ(f[k], 0.0f);
}

// The restraints in the drivers and the objective of the peptide pair: the objective holds
// the weighted restraint energies whose forces its gradient holds, ePOTENT does not.
class RestraintObjective : public ::testing::Test {
 protected:
  void SetUp() override {
    zxtest::setPeptidePair();
    for (int i = 1; i <= 10; ++i) pdbinfo3a.atomMass[i] = i % 5 == 2 ? 1.0f : 12.0f;
    pdbinfo3b.nres = 2;
  }
  float evaluate(std::vector<float>& g) { return zxtest::peptideObjective(g); }
  // One restraint of each kind, each away from its minimum, with their switches on.
  static void restrainTheMolecule() {
    OptionPar& o = option_par;
    o.OPT_harmAt1PosRst = o.OPT_HW1MolPosRst = o.OPT_harmRes1PosRst = o.OPT_restrDistA2 = 1;
    Restr1inf01& a = restr1inf01;
    a.nRestr1atom = 2;
    a.restr1atomList[1] = 3, a.restr1atomList[2] = 8;
    a.restr1AtConstList[1] = 2.0f, a.restr1AtConstList[2] = 5.0f;
    for (int k = 1; k <= 2; ++k)
      for (int c = 1; c <= 3; ++c)
        at3(a.refPos, k)[c] = at3(pdbinfo4.atomXYZ, a.restr1atomList[k])[c] + 0.3f * float(c - k);
    Restr1hw01& g = restr1hw01;
    g.nRestr1HWatom = 5;
    for (int k = 1; k <= 5; ++k) g.restr1MHWatList[k] = k, g.atMs1MHWatList[k] = 0.2f;
    g.ref1MolPos[1] = -1.0f, g.ref1MolPos[2] = 1.5f, g.ref1MolPos[3] = 0.4f;
    g.restr1MHWConst = 1.5f, g.size1HW = 0.5f;
    Restr1rhw03& r = restr1rhw03;
    r.nRestr1ResidHW = 1, r.restr1HWResidList[1] = 2, r.restr1HWResidMass[1] = 49.0f;
    r.restr1HWRefResidPos[1] = 0.5f, r.restr1HWRefResidPos[2] = -4.0f, r.restr1HWRefResidPos[3] = 0.6f;
    r.restr1RHWConst = 2.0f, r.sizeRestr1RHW = 0.3f;
    Restrdista21& d = restrdista21;
    d.nRestrDistA2 = 1, d.restrDistA2List[1] = 1, d.restrDistA2List[2] = 10;
    d.restrDistA2DistHK[1] = 6.0f, d.restrDistA2DistHK[2] = 3.0f;
  }
  zxtest::TempRunLog runLog;
};

TEST_F(RestraintObjective, ObjectiveHoldsTheRestraintsAndIsDifferentiated) {
  std::vector<float> g;
  const float plain = evaluate(g);
  const float ePlain = enforceft.ePOTENT;
  restrainTheMolecule();
  enforcewf.fEngWF[8] = 0.7f;
  const float f = evaluate(g);
  const Enforcef1& s = enforcef1;
  for (float e : {s.eRstH1At, s.eRstHW1ML, s.eRstH2At}) EXPECT_GT(e, 0.0f);
  const float rst = s.eRstH1At + s.eRstHW1ML + s.eRstH2At;
  EXPECT_NEAR(enforceft.ePOTENT, ePlain, 1e-5f * std::fabs(ePlain));
  EXPECT_GT(enforceft.eGeoRst, 0.7f * rst);  // the residue well is inside it too
  EXPECT_NEAR(f, enforceft.ePOTENT + enforceft.eGeoRst, 1e-5f * std::fabs(f));
  EXPECT_NEAR(f - plain, enforceft.eGeoRst, 1e-4f);
  // g = ∇f: central differences of the objective with its restraints.
  const std::vector<float> g0 = g;
  std::vector<float> gh;
  for (int i = 1; i <= 30; ++i) {
    const float x0 = moveatom2.moveAtomXYZ[i], h = 1e-3f;
    moveatom2.moveAtomXYZ[i] = x0 + h;
    const double ep = evaluate(gh);
    moveatom2.moveAtomXYZ[i] = x0 - h;
    const double em = evaluate(gh);
    moveatom2.moveAtomXYZ[i] = x0;
    const double fd = (ep - em) / (2.0 * double(h));
    EXPECT_NEAR(g0[size_t(i)], fd, 0.1 + 2e-2 * std::fabs(fd)) << i;
  }
  // Weight 8 at 0: the restraints enter neither the objective nor the gradient.
  enforcewf.fEngWF[8] = 0.0f;
  EXPECT_NEAR(evaluate(gh), plain, 1e-5f * std::fabs(plain));
  EXPECT_EQ(enforceft.eGeoRst, 0.0f);
  restr1inf01.nRestr1atom = restr1hw01.nRestr1HWatom = restr1rhw03.nRestr1ResidHW = 0;
  restrdista21.nRestrDistA2 = 0;
  std::vector<float> gPlain;
  evaluate(gPlain);
  for (int i = 1; i <= 30; ++i) EXPECT_NEAR(gh[size_t(i)], gPlain[size_t(i)], 1e-4f) << i;
}

TEST_F(RestraintObjective, FastLevelAndCompactnessWeights) {
  std::vector<float> g;
  evaluate(g);  // pair lists and triplets
  restrainTheMolecule();
  const float w[12] = {0, 1, 1, 1, 1, 1, 1, 1, 0.5f, 2.0f, 1, 1};
  static float fRHW[3 * atomMAX + 1];
  float eRHW = 0.0f;
  zxtest::peptideFastLevel(w, eRHW, fRHW);
  EXPECT_GT(eRHW, 0.0f);
  const Enforcef1& s = enforcef1;
  for (int i = 1; i <= 30; ++i) {
    const float sum = s.vbdefForce[i] + s.vAngdefForce[i] + s.impDefForce[i] +
                      s.torsAngForce[i] + s.vdwForceR1[i] + s.coulForceR1[i] +
                      0.5f * (s.restr1AtForce[i] + s.restr1HWAtForce[i] + fRHW[i] +
                              s.restrDistA2Force[i]) +
                      s.hBHxY128force[i];
    EXPECT_NEAR(enforcef01.atomForceF1[i], sum, 1e-4f * (1.0f + std::fabs(sum))) << i;
  }
  // The compactness wall in the objective: weight 9 on its energy and its force.
  for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = k == 9 ? 2.0f : 0.0f;
  option_par.OPT_CompactForce = 1;
  compef01 = Compef01{1.0f, 3.0f, 1.0f, 0.5f};
  const float f = evaluate(g);
  EXPECT_GT(compef02.eCompcEng, 0.0f);
  EXPECT_FLOAT_EQ(f, 2.0f * compef02.eCompcEng);
  for (int i = 1; i <= 30; ++i)
    EXPECT_NEAR(g[size_t(i)], -2.0f * compef02.compactGeoForce[i], 1e-5f) << i;
}

}  // namespace
