// Generalized-Born radii and self terms: a lone ion against the Born formula, two far
// spheres against the volume integral of r⁻⁴, the gradient of the integral against its
// central difference (the dots held fixed), the far-field form against the dots it stands
// for, the blocked loop against a plain per-atom loop on ubiquitin (alone and with a far
// ion), and the warning of an integral that is not positive. The self-term force is the
// model's (the gradient of 1/(R + 0.9) with the dots fixed, not of the energy): it is tested
// against that formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../testutil/bondsFromDistance.h"
#include "../testutil/testState.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "records/energyTotals.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/bornDotLanes.h"
#include "solvation/bornRadius.h"
#include "solvation/bornSelfEnergy.h"
#include "solvation/sphereDots.h"
#include "solvation/surfSAS.h"
#include "surfaceFixture.h"

namespace {

using zxtest::RunDir;
const double pi = 3.14159265358979;

void setAtoms(const std::vector<zxtest::Sphere>& atoms, const std::vector<const char*>& names) {
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  a.natom = int(atoms.size());
  for (int i = 1; i <= a.natom; ++i) {
    const zxtest::Sphere& s = atoms[size_t(i - 1)];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
    x[1] = s.x, x[2] = s.y, x[3] = s.z;
    a.atomCharge[i] = s.q;
    zx::pdbinfo2.atomName[i] = names[size_t(i - 1)];
  }
  zx::coulpar01.epsIN = 6.0f;
  zx::coulpar01.epsSOL = 80.0f;
  zx::sasdat00.dprobeSAS = 2.8f;
  zx::sasdat00.dotden = 4.0f;
}

void bornSelfTerms() {
  zx::Enforcegb01& g = zx::enforcegb01;
  zx::getBornPolzEforce(zx::pdbinfo4.atomXYZ, g.eSolvGBp, g.eSolvGBpAt, g.bornPolzForceAt);
}

// S of atom i back from its Born radius: S/4π = 1/(R + 0.9).
double integralOf(int i) { return 4.0 * pi / (double(zx::solgb01.atBornRad[i]) + 0.9); }

// A lone sodium ion (radius 3.5 Å, sphere 4.9 Å): Born radius 4.0 Å and the Born energy
// 166·Δ/R = −6.40 kcal/mol with ε_in 6 and ε_sol 80; the normals of a whole sphere cancel,
// so its force vanishes. An uncharged atom has no energy and no force.
TEST(BornRadius, LoneIonGetsTheBornRadiusAndEnergy) {
  RunDir dir;
  setAtoms({{1, 2, 3, 0, 1.0f}, {141, 2, 3, 0, 0.0f}}, {"NA+ ", "C   "});  // 140 Å apart
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  EXPECT_NEAR(zx::solgb01.atBornRad[1], 4.0f, 2e-6f * 4.0f);
  EXPECT_NEAR(zx::solgb01.atBornRad[2], 3.45f - 0.9f, 2e-6f * 3.45f);
  EXPECT_EQ(zx::sasdat00.nSAScall, 1);
  EXPECT_NE(dir.log().find("initBornRadSAS : SAS call nSAScall= 1\n"), std::string::npos);
  bornSelfTerms();
  const double born = 166.0 * (1.0 / 80.0 - 1.0 / 6.0) / 4.0;
  EXPECT_NEAR(zx::enforcegb01.eSolvGBpAt[1], born, 1e-5 * std::abs(born));
  EXPECT_NEAR(zx::enforcegb01.eSolvGBpAt[1], -6.40f, 0.005f);
  EXPECT_EQ(zx::enforcegb01.eSolvGBpAt[2], 0.0f);
  EXPECT_EQ(zx::enforcegb01.eSolvGBp, zx::enforcegb01.eSolvGBpAt[1] + zx::enforcegb01.eSolvGBpAt[2]);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(zx::at3(zx::enforcegb01.bornPolzForceAt, 1)[k], 0.0f, 1e-5f);
    EXPECT_EQ(zx::at3(zx::enforcegb01.bornPolzForceAt, 2)[k], 0.0f);
  }
}

// ∫ r⁻⁴ dV over a ball of radius b whose centre is D from the point (D > b).
double inverseFourthOverBall(double D, double b) {
  auto F = [&](double r) { return (b * b - D * D) * (-0.5 / (r * r)) - 2.0 * D / r - std::log(r); };
  return pi / D * (F(D + b) - F(D - b));
}

// Two spheres 7.5 Å apart (radius 3.45 Å each, no overlap): S = 4π/a less the integral of
// r⁻⁴ over the other sphere's volume, which the other sphere's 546 dots (4 per Å²) give to
// 0.5 % (the term itself is 2 % of S; the sphere's own dots give 4π/a to rounding).
TEST(BornRadius, TwoFarSpheresAgainstTheVolumeIntegral) {
  RunDir dir;
  setAtoms({{0, 0, 0, 0, 0.3f}, {0, 7.5f, 0, 0, -0.3f}}, {"C   ", "C   "});
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  const double a = 3.45, other = inverseFourthOverBall(7.5, a);
  for (int i = 1; i <= 2; ++i) {
    const double S = integralOf(i);
    EXPECT_NEAR(4.0 * pi / a - S, other, 5e-3 * other) << i;
  }
}

// BornRadDrTot is the gradient of S/4π with respect to the atom's own position, the dots
// held fixed: against the central difference of 1/(R + 0.9) with the surface kept (step
// 0.05 Å, far above the rounding noise of the single-precision sum of some 2000 terms).
TEST(BornRadius, GradientOfTheIntegralWithTheDotsFixed) {
  RunDir dir;
  setAtoms({{0, 0, 0, 0}, {3.2f, 0.7f, -0.4f, 0}, {-1.1f, 2.9f, 1.3f, 0}, {0.4f, -0.8f, 3.1f, 0}},
           {"C   ", "O   ", "N   ", "H   "});
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  const zx::Sasdat01& d = zx::sasdat01;
  const zx::Sasdat02& s = zx::sasdat02;
  std::vector<float> grad(zx::solgb01.BornRadDrTot, zx::solgb01.BornRadDrTot + 13);
  static float radius[zx::atomMAX + 1], g[3 * zx::atomMAX + 1];
  auto inverseAt = [&](int i) {
    zx::getBornRadSAS(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomRad, 4, d.dotXYZ, d.nrmXYZ, d.dotArea, s.ndot, s.nSurfAt,
                      s.surfAtList, s.atSurfAr, s.atNrm, s.atDotCentre, zx::sasdat03.atDotHead, zx::sasdat03.dotNext,
                      radius, g);
    return 1.0 / (double(radius[i]) + 0.9);
  };
  const float h = 0.05f;
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= 3; ++k) {
      float& x = zx::at3(zx::pdbinfo4.atomXYZ, i)[k];
      const float x0 = x;
      x = x0 + h;
      const double up = inverseAt(i);
      x = x0 - h;
      const double down = inverseAt(i);
      x = x0;
      const double fd = (up - down) / double(2 * h);
      EXPECT_NEAR(double(zx::at3(grad.data(), i)[k]), fd, 2e-3 * std::abs(fd) + 2e-5) << i << " " << k;
    }
}

// The self-term force is −166·q²·Δ·BornRadDrTot (the model's force), the energy 166·q²·Δ/R.
TEST(BornRadius, SelfTermsFollowTheirFormula) {
  RunDir dir;
  setAtoms({{0, 0, 0, 0, 0.5f}, {3.0f, 0.5f, 0, 0, -0.8f}, {1.0f, 2.6f, 0.3f, 0, 0.25f}}, {"C   ", "O   ", "H   "});
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  bornSelfTerms();
  const float dEps = 1.0f / 80.0f - 1.0f / 6.0f;
  for (int i = 1; i <= 3; ++i) {
    const float q = zx::pdbinfo3a.atomCharge[i], f = 166.0f * q * q * dEps;
    EXPECT_FLOAT_EQ(zx::enforcegb01.eSolvGBpAt[i], f / zx::solgb01.atBornRad[i]);
    for (int k = 1; k <= 3; ++k)
      EXPECT_FLOAT_EQ(zx::at3(zx::enforcegb01.bornPolzForceAt, i)[k], -f * zx::at3(zx::solgb01.BornRadDrTot, i)[k]);
  }
}

// One surface atom 1500 Å away enters as one point: its dot centroid with its mean normal
// times its area. Here half a sphere, facing away from the atom, against the sum over its
// dots in double: the same to 1 % (the far form is exact up to terms in size/distance), and
// to the bit the one point's term.
TEST(BornRadius, FarFieldCarriesTheAtomArea) {
  RunDir dir;
  static float v[3 * zx::ndotAtMAX + 1], area[zx::ndotAtMAX + 1], theta[zx::ndotAtMAX + 1];
  int n = 598;
  zx::genun01dot(3.45f, v, area, theta, n, zx::ndotAtMAX);
  static float dotXYZ[3 * zx::ndotAtMAX + 1], nrm[3 * zx::ndotAtMAX + 1], dotArea[zx::ndotAtMAX + 1];
  static int next[zx::ndotAtMAX + 1];
  const float xyz[7] = {0, 0, 0, 0, 1500.0f, 0, 0};
  int m = 0;
  double S = 0.0, A = 0.0, cen[4] = {0, 0, 0, 0}, nsum[4] = {0, 0, 0, 0};
  for (int k = 1; k <= n; ++k) {
    if (zx::at3(v, k)[1] <= 0.0f) continue;  // the half facing away from atom 1
    ++m;
    for (int c = 1; c <= 3; ++c) {
      zx::at3(dotXYZ, m)[c] = xyz[3 + c] + zx::at3(v, k)[c];
      zx::at3(nrm, m)[c] = zx::at3(v, k)[c] / 3.45f;
    }
    dotArea[m] = area[k];
    next[m] = m - 1;
    const double r[4] = {0, zx::at3(dotXYZ, m)[1], zx::at3(dotXYZ, m)[2], zx::at3(dotXYZ, m)[3]};
    const double r2 = r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
    const double a = double(area[k]);
    const float* u = zx::at3(nrm, m);
    S += a * (r[1] * double(u[1]) + r[2] * double(u[2]) + r[3] * double(u[3])) / (r2 * r2);
    A += a;
    for (int c = 1; c <= 3; ++c) {
      cen[c] += a * r[c];
      nsum[c] += a * double(u[c]);
    }
  }
  float atSurfAr[3] = {0, 0, float(A)}, atNrm[7] = {0}, atDotCentre[7] = {0};
  for (int c = 1; c <= 3; ++c) {
    atNrm[3 + c] = float(nsum[c] / A);
    atDotCentre[3 + c] = float(cen[c] / A);
  }
  const int surfAtList[2] = {0, 2}, head[3] = {0, 0, m};
  const float rad[3] = {0, 2.05f, 2.05f};
  float bornRad[3], grad[7];
  zx::getBornRadSAS(xyz, rad, 2, dotXYZ, nrm, dotArea, m, 1, surfAtList, atSurfAr, atNrm, atDotCentre, head, next,
                    bornRad, grad);
  EXPECT_NEAR(4.0 * pi / (double(bornRad[1]) + 0.9), S, 0.01 * S);
  // The one point itself, not the dots (which differ from it by some 1e-6 of S).
  const float r[3] = {atDotCentre[4] - xyz[1], atDotCentre[5] - xyz[2], atDotCentre[6] - xyz[3]};
  const float ir2 = 1.0f / (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), ir4 = ir2 * ir2;
  const float t = atSurfAr[2] * (r[0] * atNrm[4] + r[1] * atNrm[5] + r[2] * atNrm[6]) * ir4;
  EXPECT_EQ(bornRad[1], 12.566371f / t + 0.5f - 1.4f);
}

// A surface integral that is not positive gives a warning and the element radius, not a
// negative Born radius: one dot whose normal points at the atom.
TEST(BornRadius, IntegralNotPositiveKeepsTheElementRadius) {
  RunDir dir;
  const float xyz[4] = {0, 3.0f, 0, 0}, dotXYZ[4] = {0, 2.0f, 0, 0}, nrm[4] = {0, 1.0f, 0, 0}, area[2] = {0, 1.0f};
  const int surfAt[2] = {0, 1}, head[2] = {0, 1}, next[2] = {0, 0};
  const float atSurfAr[2] = {0, 1.0f}, atNrm[4] = {0, 1, 0, 0}, cen[4] = {0, 2, 0, 0}, rad[2] = {0, 1.65f};
  float bornRad[2] = {0, -1}, grad[4] = {0, 9, 9, 9};
  zx::getBornRadSAS(xyz, rad, 1, dotXYZ, nrm, area, 1, 1, surfAt, atSurfAr, atNrm, cen, head, next, bornRad, grad);
  EXPECT_EQ(bornRad[1], 1.65f);
  EXPECT_EQ(grad[1], 0.0f);
  EXPECT_NE(dir.log().find("WARNING! getBornRadSAS: surface integral not positive: atom: 1 -1"), std::string::npos)
      << dir.log();
}

// The radii and gradients of the blocked loop against a plain loop over the surface atoms and
// their dots (the far form beyond 1000 Å), atom by atom, the same sums in the same order, in
// the lanes of every set the processor runs; every radius positive and below 30 Å.
void expectThePlainLoop() {
  const zx::Sasdat01& d = zx::sasdat01;
  const zx::Sasdat02& s = zx::sasdat02;
  const int natom = zx::pdbinfo3a.natom;
  std::vector<float> plainR(size_t(natom + 1)), plainG(size_t(3 * natom + 1));
  for (int i = 1; i <= natom; ++i) {
    const float* xi = zx::at3(zx::pdbinfo4.atomXYZ, i);
    float S = 0, G[4] = {0, 0, 0, 0};
    auto add = [&](const float* p, const float* n, float a) {
      const float r[4] = {0, p[1] - xi[1], p[2] - xi[2], p[3] - xi[3]};
      const float ir2 = 1.0f / (r[1] * r[1] + r[2] * r[2] + r[3] * r[3]), ir4 = ir2 * ir2;
      const float t = a * (r[1] * n[1] + r[2] * n[2] + r[3] * n[3]) * ir4;
      S += t;
      for (int c = 1; c <= 3; ++c) G[c] += 4.0f * t * ir2 * r[c] - n[c] * a * ir4;
    };
    for (int q = 1; q <= s.nSurfAt; ++q) {
      const int k = s.surfAtList[q];
      const float* xk = zx::at3(zx::pdbinfo4.atomXYZ, k);
      const float dk[3] = {xk[1] - xi[1], xk[2] - xi[2], xk[3] - xi[3]};
      if (dk[0] * dk[0] + dk[1] * dk[1] + dk[2] * dk[2] > 1.0e6f) {
        add(zx::at3(s.atDotCentre, k), zx::at3(s.atNrm, k), s.atSurfAr[k]);
        continue;
      }
      for (int m = zx::sasdat03.atDotHead[k]; m != 0; m = zx::sasdat03.dotNext[m])
        add(zx::at3(d.dotXYZ, m), zx::at3(d.nrmXYZ, m), d.dotArea[m]);
    }
    plainR[size_t(i)] = 12.566371f / S + 0.5f - 1.4f;
    for (int c = 1; c <= 3; ++c) plainG[size_t(3 * i - 3 + c)] = G[c] / 12.566371f;
    EXPECT_GT(plainR[size_t(i)], 0.5f);
    EXPECT_LT(plainR[size_t(i)], 30.0f);
  }
  for (int width : {4, 8, 16}) {
    if (!zx::simdRuns(width)) continue;
    SCOPED_TRACE(testing::Message() << "lanes " << width);
    const zxtest::SimdLanes chosen(width);
    std::fill(zx::solgb01.atBornRad + 1, zx::solgb01.atBornRad + natom + 1, 0.0f);
    zx::getBornRadSAS(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomRad, natom, d.dotXYZ, d.nrmXYZ, d.dotArea, s.ndot,
                      s.nSurfAt, s.surfAtList, s.atSurfAr, s.atNrm, s.atDotCentre, zx::sasdat03.atDotHead,
                      zx::sasdat03.dotNext, zx::solgb01.atBornRad, zx::solgb01.BornRadDrTot);
    long differ = 0;
    for (int i = 1; i <= natom; ++i) {
      bool same = zx::solgb01.atBornRad[i] == plainR[size_t(i)];
      for (int c = 1; c <= 3; ++c)
        same = same && zx::at3(zx::solgb01.BornRadDrTot, i)[c] == plainG[size_t(3 * i - 3 + c)];
      if (!same && ++differ < 5)
        ADD_FAILURE() << "atom " << i << ": " << zx::solgb01.atBornRad[i] << " vs " << plainR[size_t(i)];
    }
    EXPECT_EQ(differ, 0);
  }
}

// Ubiquitin as it stands (every pair within 1000 Å: each block of atoms meets all dots in one
// run), then with a sodium ion 1200 Å away (ubiquitin's atoms see the ion as one point and the
// ion sees each of theirs so; the ion shares its block with ubiquitin atoms).
TEST(BornRadius, UbiquitinAgainstAPlainLoop) {
  RunDir dir;
  zxtest::readSasaReference("1ubq");
  zxtest::moveAllAtoms();
  ASSERT_TRUE(zxtest::fillExclusionsFromDistance());
  zx::sasdat00.dprobeSAS = 2.8f;
  zx::sasdat00.dotden = 4.0f;
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  {
    SCOPED_TRACE("ubiquitin");
    expectThePlainLoop();
  }
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  const int ion = ++a.natom;
  ASSERT_NE((ion - 1) % zx::bornBlock, 0) << "the ion shares its block";
  zx::pdbinfo2.atomName[ion] = "NA+ ";
  a.atomCharge[ion] = 1.0f;
  for (int c = 1; c <= 3; ++c) zx::at3(zx::pdbinfo4.atomXYZ, ion)[c] = zx::at3(zx::pdbinfo4.atomXYZ, 1)[c];
  zx::at3(zx::pdbinfo4.atomXYZ, ion)[1] += 1200.0f;
  ASSERT_TRUE(zxtest::fillExclusionsFromDistance());
  zx::initBornRadSAS(zx::pdbinfo4.atomXYZ);
  {
    SCOPED_TRACE("with a far ion");
    expectThePlainLoop();
  }
  EXPECT_EQ(dir.log().find("WARNING"), std::string::npos);
}

}  // namespace
