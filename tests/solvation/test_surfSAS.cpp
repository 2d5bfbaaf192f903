// The dot surface on spheres with known answers: the dots of one sphere, an isolated sphere,
// two overlapping spheres against their analytic caps, a sphere inside another, the nearest
// shell with bonded partners, the dot potentials of point charges; on ubiquitin the build
// against a plain transcription of the algorithm and against the geometry it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../testutil/bondsFromDistance.h"
#include "../testutil/testState.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "model/topology/compAtomPairList.h"
#include "records/nbPairSAS03.h"
#include "records/pair1234array.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/dotPotential.h"
#include "solvation/sphereDots.h"
#include "solvation/surfSAS.h"
#include "surfaceFixture.h"

namespace {

using namespace zxtest;
const double pi = 3.14159265358979;

float dist2(const float* a, const float* b) {
  const float dx = a[1] - b[1], dy = a[2] - b[2], dz = a[3] - b[3];
  return dx * dx + dy * dy + dz * dz;
}

struct DotsCase {
  float R;
  int asked, placed;
};

// The dots placed on one sphere at 4 dots per Å², their areas adding up to the sphere's, all
// on the sphere; a sphere that needs more than ndotAtMAX dots and a request too small for the
// rings stop the run.
TEST(SurfaceDots, PlacedCountsAndAreasOfOneSphere) {
  RunDir dir;
  static float xyz[3 * zx::ndotAtMAX + 1], area[zx::ndotAtMAX + 1], theta[zx::ndotAtMAX + 1];
  for (const DotsCase& c : {DotsCase{2.15f, 232, 198}, DotsCase{3.05f, 467, 432}, DotsCase{3.45f, 598, 546},
                            DotsCase{4.9f, 1206, 1160}}) {
    int n = int(4.0f * 3.1415927f * c.R * c.R * 4.0f);
    EXPECT_EQ(n, c.asked) << c.R;
    zx::genun01dot(c.R, xyz, area, theta, n, zx::ndotAtMAX);
    EXPECT_EQ(n, c.placed) << c.R;
    double sum = 0.0;
    for (int k = 1; k <= n; ++k) {
      sum += double(area[k]);
      const float* v = zx::at3(xyz, k);
      EXPECT_NEAR(std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]), c.R, 2e-6f * c.R);
    }
    const double sphere = 4.0 * pi * double(c.R) * double(c.R);
    EXPECT_NEAR(sum, sphere, 1e-5 * sphere) << c.R;
    EXPECT_FLOAT_EQ(zx::at3(xyz, 1)[3], c.R);  // the first dot is the pole at +z
    EXPECT_EQ(theta[1], 0.0f);
  }
  int n = int(4.0f * 3.1415927f * 5.2f * 5.2f * 4.0f);
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::genun01dot(5.2f, xyz, area, theta, n, zx::ndotAtMAX); }), zx::exitFatal);
  EXPECT_NE(dir.log().find("genun01:sasDataSiz:ERROR! param ndotAtMAX: is low  1201 1200\n"
                           "genun01:NdotMX,Rat: 1359 5.2\n"),
            std::string::npos)
      << dir.log();
  EXPECT_NE(dir.out().find("Error: GENUN01: sasDataSiz: param ndotAtMAX: is low  1201 1200"), std::string::npos);
  n = 5;  // 1.3·5 = 6 allowed, the rings hold 8
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::genun01dot(1.0f, xyz, area, theta, n, zx::ndotAtMAX); }), zx::exitFatal);
  EXPECT_NE(dir.log().find("GENUN01: probeSphe is not completed:Nlarg,NU: 6 6\n"), std::string::npos);
}

// dot k of the build's own numbering lies at distance R from centre c.
void expectOnSphere(int d, const float* c, float R) {
  const float* p = zx::at3(zx::sasdat01.dotXYZ, d);
  EXPECT_NEAR(std::sqrt(dist2(p, c)), R, 1e-5f * R) << "dot " << d;
}

// A lone atom keeps every dot: area 4πR², exposure 1, burial 0, unit normals, no nearest
// shell, the dot list from its highest dot down, the closing line on the log.
TEST(DotSurface, IsolatedSphere) {
  RunDir dir;
  buildSpheres({{1.5f, -2.0f, 3.0f, 2.05f}});
  const float R = 3.45f;
  const zx::Sasdat02& s = zx::sasdat02;
  ASSERT_EQ(s.ndot, 546);
  const float sphere = 4.0f * 3.1415927f * R * R;
  EXPECT_NEAR(s.atSurfAr[1], sphere, 1e-5f * sphere);
  EXPECT_EQ(zx::sasdat04.atExposure[1], 1.0f);
  EXPECT_EQ(zx::sasdat04.atBurial[1], 0.0f);
  EXPECT_EQ(s.nSurfAt, 1);
  EXPECT_EQ(s.surfAtList[1], 1);
  int d = zx::sasdat03.atDotHead[1], seen = 0;
  EXPECT_EQ(d, 546);
  for (; d != 0; d = zx::sasdat03.dotNext[d]) {
    EXPECT_EQ(d, 546 - seen);
    expectOnSphere(d, zx::at3(zx::pdbinfo4.atomXYZ, 1), R);
    const float* n = zx::at3(zx::sasdat01.nrmXYZ, d);
    EXPECT_NEAR(n[1] * n[1] + n[2] * n[2] + n[3] * n[3], 1.0f, 1e-5f);
    EXPECT_EQ(s.iAS[d], 1);
    EXPECT_EQ(s.dot_jATNUM[d], 0);
    ++seen;
  }
  EXPECT_EQ(seen, 546);
  EXPECT_EQ(s.iAS[547], 0);
  EXPECT_NEAR(s.atNrmSum[1], 0.0f, 1e-4f);  // the normals of a whole sphere cancel
  EXPECT_NE(dir.log().find("surf_SAS04: finish ! \n"), std::string::npos);
  EXPECT_EQ(zx::solwbrg00.rcutSAS, 9.0f);
  EXPECT_EQ(zx::solwbrg00.coulFactSAS, 332.0f);
}

// More dots than the arrays hold stop the build before the first one past the capacity.
TEST(DotSurface, DotCapacityStopsTheBuild) {
  RunDir dir;
  zx::pdbinfo3a.natom = 1;
  float xyz[4] = {0, 0, 0, 0}, rad[2] = {0, 2.05f};
  zx::DotSurface s = zx::standardSurface();
  s.capacity = 500;  // one carbon sphere keeps 546
  zx::at3(s.dotXYZ, 501)[1] = -7.0f;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::surf_SAS04(xyz, rad, 1, 2.8f, 4.0f, s); }), zx::exitFatal);
  EXPECT_EQ(zx::at3(s.dotXYZ, 501)[1], -7.0f);
  EXPECT_NE(dir.log().find("ERROR!: surf_SAS: ndotMAX is low  increase parameter sasDataSiz  501\n"),
            std::string::npos)
      << dir.log();
  EXPECT_NE(dir.out().find("Error: surf_SAS: ndotMAX is low increase parameter  in sasDataSiz"), std::string::npos)
      << dir.out();
}

// The surface point of normals that cancel is the atom centre; otherwise it lies R along n.
TEST(DotSurface, SurfacePointOfCancellingNormals) {
  const float c[4] = {0, 1, 2, 3}, zero[4] = {0, 0, 0, 0}, n[4] = {0, 0, 0.3f, -0.4f};
  float sp[4];
  zx::surfacePoint(c, zero, 2.0f, sp);
  EXPECT_EQ(sp[1], 1.0f);
  EXPECT_EQ(sp[2], 2.0f);
  EXPECT_EQ(sp[3], 3.0f);
  zx::surfacePoint(c, n, 2.0f, sp);
  EXPECT_FLOAT_EQ(sp[2], 2.0f + 1.2f);
  EXPECT_FLOAT_EQ(sp[3], 3.0f - 1.6f);
}

// Two overlapping spheres: each keeps its sphere less the cap inside the other,
// 4πR² − 2πR·h with h = R − (d² + R² − R'²)/(2d), within 3 % at 4 dots per Å²; no kept dot
// lies inside the other sphere.
TEST(DotSurface, TwoOverlappingSpheresAgainstTheirCaps) {
  RunDir dir;
  const double d = 4.0;
  buildSpheres({{0, 0, 0, 2.05f}, {0.0f, float(d), 0, 1.65f}});
  const double R[3] = {0, 3.45, 3.05};
  for (int i = 1; i <= 2; ++i) {
    const double Ro = R[3 - i];
    const double h = R[i] - (d * d + R[i] * R[i] - Ro * Ro) / (2 * d);
    const double cap = 4 * pi * R[i] * R[i] - 2 * pi * R[i] * h;
    EXPECT_NEAR(double(zx::sasdat02.atSurfAr[i]), cap, 0.03 * cap) << "atom " << i;
  }
  for (int k = 1; k <= zx::sasdat02.ndot; ++k) {
    const int other = 3 - zx::sasdat02.iAS[k];
    EXPECT_GE(dist2(zx::at3(zx::sasdat01.dotXYZ, k), zx::at3(zx::pdbinfo4.atomXYZ, other)),
              float(R[other] * R[other]));
  }
}

// A sphere strictly inside a larger one gets no dots, area and exposure 0 and the depth below
// the larger one's surface; it never removes a dot of the larger sphere.
TEST(DotSurface, SphereInsideALargerOneGetsNoDots) {
  RunDir dir;
  buildSpheres({{2, 2, 2, 3.5f}, {2, 2, 2, 0.75f}});
  EXPECT_EQ(zx::sasdat02.ndot, 1160);
  EXPECT_EQ(zx::sasdat02.atSurfAr[2], 0.0f);
  EXPECT_EQ(zx::sasdat03.atDotHead[2], 0);
  EXPECT_EQ(zx::sasdat04.atExposure[2], 0.0f);
  EXPECT_NEAR(zx::sasdat04.atBurial[2], 4.9f - 2.15f, 1e-5f);
  EXPECT_EQ(zx::sasdat02.nSurfAt, 1);
  const float sphere = 4.0f * 3.1415927f * 4.9f * 4.9f;
  EXPECT_NEAR(zx::sasdat02.atSurfAr[1], sphere, 1e-5f * sphere);
}

// Dots of atom 1 in the outer shell of atom 2 name it as their nearest shell, unless the two
// are 1-2 or 1-3 partners.
TEST(DotSurface, BondedPartnersNeverBecomeTheNearestShell) {
  for (int kind : {0, 12, 13}) {
    RunDir dir;
    zx::Pair1234& p = zx::pair1234;
    int* list = kind == 12 ? p.pair12List : p.pair13List;
    int* start = kind == 12 ? p.startPairL12 : p.startPairL13;
    int* count = kind == 12 ? p.nPairL12 : p.nPairL13;
    if (kind != 0) {
      list[1] = 2, list[2] = 1;
      start[1] = 1, start[2] = 2;
      count[1] = count[2] = 1;
    }
    buildSpheres({{0, 0, 0, 1.65f}, {3.0f, 0.5f, 0, 2.05f}});
    int shell12 = 0, shell21 = 0;
    for (int k = 1; k <= zx::sasdat02.ndot; ++k) {
      shell12 += zx::sasdat02.iAS[k] == 1 && zx::sasdat02.dot_jATNUM[k] == 2;
      shell21 += zx::sasdat02.iAS[k] == 2 && zx::sasdat02.dot_jATNUM[k] == 1;
    }
    if (kind == 0) {
      EXPECT_GT(shell12, 5);
      EXPECT_GT(shell21, 5);
    } else {
      EXPECT_EQ(shell12, 0) << kind;
      EXPECT_EQ(shell21, 0) << kind;
    }
  }
}

// The shifted potential of one charge against its formula in double precision, the field
// against the central difference of the potential; at and beyond the cut-off nothing is
// written.
TEST(DotPotential, OneChargeAgainstTheShiftedCoulombFormula) {
  const float rc3[4] = {0, 9.0f, 81.0f, 729.0f};
  const float c[4] = {0, 0.3f, -0.2f, 0.1f}, q = 332.0f * 0.7f;
  for (float r : {1.2f, 3.45f, 6.0f, 8.5f}) {
    const float p[4] = {0, c[1] + 0.6f * r, c[2] - 0.48f * r, c[3] + 0.64f * r};
    const double rr = std::sqrt(double(dist2(p, c)));
    const double S = 1 / rr + (rr * rr / 81.0 - 3) / 18.0;
    float v = 0, f[4] = {0, 0, 0, 0}, v03 = 0, f03[4] = {0, 0, 0, 0};
    zx::ePotEFieldSAS(p, q, c, rc3, v, f);
    zx::ePotEFieldSAS03(p, q, c, rc3, 3.3f, v03, f03);
    const double vRef = double(q) * S, v03Ref = double(q) / (3.3 * rr) * S;
    EXPECT_NEAR(double(v), vRef, 1e-5 * std::abs(vRef) + 1e-6) << r;
    EXPECT_NEAR(double(v03), v03Ref, 1e-5 * std::abs(v03Ref) + 1e-6) << r;
    const float h = 1e-3f;
    for (int k = 1; k <= 3; ++k) {
      float pp[4] = {0, p[1], p[2], p[3]}, pm[4] = {0, p[1], p[2], p[3]}, vp = 0, vm = 0, g[4];
      pp[k] += h, pm[k] -= h;
      zx::ePotEFieldSAS03(pp, q, c, rc3, 3.3f, vp, g);
      zx::ePotEFieldSAS03(pm, q, c, rc3, 3.3f, vm, g);
      EXPECT_NEAR(f03[k], -(vp - vm) / (2 * h), 2e-3f * std::abs(f03[k]) + 2e-3f) << r << " axis " << k;
      zx::ePotEFieldSAS(pp, q, c, rc3, vp, g);
      zx::ePotEFieldSAS(pm, q, c, rc3, vm, g);
      EXPECT_NEAR(f[k], -(vp - vm) / (2 * h), 2e-3f * std::abs(f[k]) + 2e-3f) << r << " axis " << k;
    }
  }
  const float c0[4] = {0, 0, 0, 0}, atRc[4] = {0, 9.0f, 0, 0}, far[4] = {0, 5, 6, 7};
  for (const float* p : {atRc, far}) {
    float v = -7, f[4] = {0, -7, -7, -7};
    zx::ePotEFieldSAS03(p, q, c0, rc3, 3.3f, v, f);
    zx::ePotEFieldSAS(p, q, c0, rc3, v, f);
    EXPECT_EQ(v, -7.0f);
    EXPECT_EQ(f[1], -7.0f);
  }
}

// At the dots of atom 1: its own charge, plus that of atom 2 (8.5 Å away) only at the dots
// within 9 Å of it; atom 3, 9.2 Å from atom 1 but near some of its dots, is not seen.
TEST(DotPotential, DotsSeeTheChargesNearTheirOwner) {
  RunDir dir;
  buildSpheres({{0, 0, 0, 2.05f, 0.5f}, {0, 0, -8.5f, 2.05f, -1.0f}, {0, 0, 9.2f, 1.9f, 1.0f}});
  const float rc3[4] = {0, 9.0f, 81.0f, 729.0f};
  const float* x1 = zx::at3(zx::pdbinfo4.atomXYZ, 1);
  const float* x2 = zx::at3(zx::pdbinfo4.atomXYZ, 2);
  int near2 = 0, far2 = 0;
  for (int d = zx::sasdat03.atDotHead[1]; d != 0; d = zx::sasdat03.dotNext[d]) {
    const float* p = zx::at3(zx::sasdat01.dotXYZ, d);
    float v1 = 0, f1[4] = {0, 0, 0, 0}, v2 = 0, f2[4] = {0, 0, 0, 0};
    zx::ePotEFieldSAS03(p, 332.0f * 0.5f, x1, rc3, 3.3f, v1, f1);
    zx::ePotEFieldSAS03(p, 332.0f * -1.0f, x2, rc3, 3.3f, v2, f2);
    const float* f = zx::at3(zx::sasdat06.eField, d);
    if (dist2(p, x2) < 81.0f) {
      ++near2;
      EXPECT_EQ(zx::sasdat06.ELcPot[d], v1 + v2);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(f[k], f1[k] + f2[k]);
    } else {
      ++far2;
      EXPECT_EQ(zx::sasdat06.ELcPot[d], v1);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(f[k], f1[k]);
    }
  }
  EXPECT_GT(near2, 10);
  EXPECT_GT(far2, 10);
}

// The surface of ubiquitin (bonds from distances, made-up charges on most atoms) against a
// plain transcription of the algorithm: every neighbour of the 9 Å list tried for every dot,
// each sphere's dots generated anew, one charge at a time; the outputs must be identical.
// The kept dots also lie outside every other sphere, except spheres inside their owner's.
class UbiquitinSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    readSasaReference("1ubq");
    zxtest::moveAllAtoms();
    ASSERT_TRUE(zxtest::fillExclusionsFromDistance());
    zx::Pdbinfo3a& a = zx::pdbinfo3a;
    zx::getAtomRadSAS03(a.natom, zx::pdbinfo2.atomName, a.atomRad);
    for (int i = 1; i <= a.natom; ++i) a.atomCharge[i] = 0.1f * float(i % 7 - 3);
  }
  RunDir dir_;
};

struct PlainSurface {
  std::vector<float> dotXYZ, dotArea, pot, field, atSurfAr, atNrm, atDotCentre, sp, burial, exposure;
  std::vector<int> iAS, jAt;
};

PlainSurface plainSurface(const float* xyz, const float* rad, int natom, float h, float rho) {
  PlainSurface o;
  o.atSurfAr.assign(size_t(natom) + 1, 0.0f);
  o.atNrm.assign(3 * size_t(natom) + 1, 0.0f);
  o.atDotCentre.assign(3 * size_t(natom) + 1, 0.0f);
  o.sp.assign(3 * size_t(natom) + 1, 0.0f);
  o.burial.assign(size_t(natom) + 1, 0.0f);
  o.exposure.assign(size_t(natom) + 1, 0.0f);
  o.dotXYZ.push_back(0.0f);
  o.dotArea.push_back(0.0f);
  o.pot.push_back(0.0f);
  o.field.push_back(0.0f);
  o.iAS.push_back(0);
  o.jAt.push_back(0);
  const zx::Nbpsas0301& nb = zx::nbpsas0301;
  const int* list = zx::nbpsas0302.nbPairListSAS03;
  const float delta = 1.25f / std::sqrt(rho);
  const zx::Pair1234& p = zx::pair1234;
  static float v[3 * zx::ndotAtMAX + 1], area[zx::ndotAtMAX + 1], theta[zx::ndotAtMAX + 1];
  const float rc3[4] = {0, 9.0f, 81.0f, 729.0f};
  for (int i = 1; i <= natom; ++i) {
    const float R = rad[i] + h;
    const float* c = zx::at3(xyz, i);
    int n = int(4.0f * 3.1415927f * R * R * rho);
    zx::genun01dot(R, v, area, theta, n, zx::ndotAtMAX);
    bool inside = false;
    float A = 0, nrm[4] = {0, 0, 0, 0}, cen[4] = {0, 0, 0, 0};
    for (int k = 1; k <= n && !inside; ++k) {
      const float* vk = zx::at3(v, k);
      const float pk[4] = {0, c[1] + vk[1], c[2] + vk[2], c[3] + vk[3]};
      int cand = 0;
      float best = 1.0e10f;
      bool buried = false;
      for (int m = nb.startnbPairLSAS03[i]; m < nb.startnbPairLSAS03[i] + nb.nnbPairLSAS03[i]; ++m) {
        const int j = list[m];
        const float Rj = rad[j] + h;
        const float dij2 = dist2(zx::at3(xyz, j), c), dpj2 = dist2(pk, zx::at3(xyz, j));
        if (dij2 < (R - Rj) * (R - Rj)) {
          if (R < Rj) inside = true;
          if (R < Rj) break;
        } else if (dpj2 < Rj * Rj) {
          buried = true;
          break;
        } else if (Rj * Rj < dpj2 && dpj2 < (Rj + delta) * (Rj + delta)) {
          const float t = dpj2 - Rj * Rj;
          int f12, f13;
          zx::compAtomPairList(j, i, p.pair12List, p.startPairL12, p.nPairL12, f12);
          zx::compAtomPairList(j, i, p.pair13List, p.startPairL13, p.nPairL13, f13);
          if (t < best && f12 == 0 && f13 == 0) cand = j, best = t;
        }
      }
      if (inside || buried) continue;
      float e = 0, f[4] = {0, 0, 0, 0};
      zx::ePotEFieldSAS03(pk, 332.0f * zx::pdbinfo3a.atomCharge[i], c, rc3, 3.3f, e, f);
      for (int m = nb.startnbPairLSAS03[i]; m < nb.startnbPairLSAS03[i] + nb.nnbPairLSAS03[i]; ++m) {
        const int j = list[m];
        if (zx::pdbinfo3a.atomCharge[j] == 0.0f) continue;
        float ej = 0, fj[4] = {0, 0, 0, 0};
        zx::ePotEFieldSAS03(pk, 332.0f * zx::pdbinfo3a.atomCharge[j], zx::at3(xyz, j), rc3, 3.3f, ej, fj);
        e += ej;
        for (int q = 1; q <= 3; ++q) f[q] += fj[q];
      }
      for (int q = 1; q <= 3; ++q) {
        o.dotXYZ.push_back(pk[q]);
        o.field.push_back(f[q]);
        nrm[q] += vk[q] / R * area[k];
        cen[q] += pk[q] * area[k];
      }
      o.dotArea.push_back(area[k]);
      o.pot.push_back(e);
      o.iAS.push_back(i);
      o.jAt.push_back(cand);
      A += area[k];
    }
    if (inside || A == 0.0f) {
      for (size_t back = o.iAS.size(); back > 1 && o.iAS[back - 1] == i; --back) ADD_FAILURE() << "dots kept";
      continue;
    }
    o.atSurfAr[size_t(i)] = A;
    float* an = zx::at3(o.atNrm.data(), i);
    for (int q = 1; q <= 3; ++q) {
      an[q] = nrm[q] / A;
      zx::at3(o.atDotCentre.data(), i)[q] = cen[q] / A;
    }
    zx::surfacePoint(c, an, R, zx::at3(o.sp.data(), i));
  }
  for (int i = 1; i <= natom; ++i) {
    const float R = rad[i] + h;
    if (o.atSurfAr[size_t(i)] > 0.0f) {
      o.exposure[size_t(i)] = std::min(1.0f, std::sqrt(o.atSurfAr[size_t(i)] / (3.1415927f * R * R)));
      continue;
    }
    float b = 9.0f;
    for (int m = nb.startnbPairLSAS03[i]; m < nb.startnbPairLSAS03[i] + nb.nnbPairLSAS03[i]; ++m) {
      const int j = list[m];
      if (o.atSurfAr[size_t(j)] > 0.0f)
        b = std::min(b, std::max(0.0f, std::sqrt(dist2(zx::at3(xyz, i), zx::at3(o.sp.data(), j))) - R));
    }
    o.burial[size_t(i)] = b;
  }
  return o;
}

TEST_F(UbiquitinSurface, MatchesAPlainTranscriptionOfTheBuild) {
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
  const PlainSurface o = plainSurface(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 1.4f, 4.0f);
  const zx::Sasdat02& s = zx::sasdat02;
  for (int width : {4, 8, 16}) {  // the burial tests and potentials in the lanes of every set
    if (!zx::simdRuns(width)) continue;
    SCOPED_TRACE(testing::Message() << "lanes " << width);
    const zxtest::SimdLanes chosen(width);
    std::fill(zx::sasdat06.ELcPot + 1, zx::sasdat06.ELcPot + s.ndot + 1, 0.0f);
    zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
    ASSERT_EQ(s.ndot, int(o.iAS.size()) - 1);
    EXPECT_EQ(s.iAS[s.ndot + 1], 0);
    long differ = 0, shells = 0;
    for (int d = 1; d <= s.ndot; ++d) {
      bool same = s.iAS[d] == o.iAS[size_t(d)] && s.dot_jATNUM[d] == o.jAt[size_t(d)] &&
                  zx::sasdat01.dotArea[d] == o.dotArea[size_t(d)] && zx::sasdat06.ELcPot[d] == o.pot[size_t(d)];
      for (int q = 1; q <= 3; ++q)
        same = same && zx::at3(zx::sasdat01.dotXYZ, d)[q] == zx::at3(o.dotXYZ.data(), d)[q] &&
               zx::at3(zx::sasdat06.eField, d)[q] == zx::at3(o.field.data(), d)[q];
      if (!same && ++differ < 5) ADD_FAILURE() << "dot " << d;
      shells += s.dot_jATNUM[d] > 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(shells, s.ndot / 4);  // the nearest shells are tried, not left empty
    for (int i = 1; i <= a.natom; ++i) {
      EXPECT_EQ(s.atSurfAr[i], o.atSurfAr[size_t(i)]) << i;
      EXPECT_EQ(zx::sasdat04.atBurial[i], o.burial[size_t(i)]) << i;
      EXPECT_EQ(zx::sasdat04.atExposure[i], o.exposure[size_t(i)]) << i;
      for (int q = 1; q <= 3; ++q) {
        EXPECT_EQ(zx::at3(s.atNrm, i)[q], zx::at3(o.atNrm.data(), i)[q]) << i;
        EXPECT_EQ(zx::at3(s.atDotCentre, i)[q], zx::at3(o.atDotCentre.data(), i)[q]) << i;
        EXPECT_EQ(zx::at3(zx::sasdat04.bindStXYZ, i)[q], zx::at3(o.sp.data(), i)[q]) << i;
      }
    }
  }
  int buried = 0;
  for (int i = 1; i <= a.natom; ++i) buried += s.atSurfAr[i] == 0.0f && zx::sasdat04.atBurial[i] > 0.0f;
  EXPECT_GT(buried, 50);
}

// A build with fewer dots than the one before leaves no owner or nearest shell past its
// last dot, also after a build into a smaller capacity that stopped in between.
TEST_F(UbiquitinSurface, ASmallerBuildLeavesNoOwnersPastItsDots) {
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
  const int before = zx::sasdat02.ndot;
  zx::DotSurface small = zx::standardSurface();
  small.capacity = 500;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, small); }),
            zx::exitFatal);
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, 3, 2.8f, 4.0f, zx::standardSurface());
  const int after = zx::sasdat02.ndot;
  ASSERT_GT(after, 0);
  ASSERT_LT(after, before);
  long left = 0;
  for (int d = after + 1; d <= before; ++d) left += zx::sasdat02.iAS[d] != 0 || zx::sasdat02.dot_jATNUM[d] != 0;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(zx::sasdat02.iAS[after], 3);
}

// Geometry the surface stands for, tried against every atom: no kept dot lies inside another
// atom's sphere, except a sphere inside its owner's; every nearest shell is a shell.
TEST_F(UbiquitinSurface, KeptDotsLieOutsideEveryOtherSphere) {
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
  const float h = 1.4f, delta = 1.25f / 2.0f;
  long inside = 0;
  for (int d = 1; d <= zx::sasdat02.ndot; ++d) {
    const int i = zx::sasdat02.iAS[d];
    const float* p = zx::at3(zx::sasdat01.dotXYZ, d);
    const float R = a.atomRad[i] + h;
    for (int j = 1; j <= a.natom; ++j) {
      const float Rj = a.atomRad[j] + h;
      if (j == i || dist2(zx::at3(zx::pdbinfo4.atomXYZ, i), zx::at3(zx::pdbinfo4.atomXYZ, j)) < (R - Rj) * (R - Rj))
        continue;
      if (dist2(p, zx::at3(zx::pdbinfo4.atomXYZ, j)) < Rj * Rj && ++inside < 5) ADD_FAILURE() << d << " in " << j;
    }
    const int j = zx::sasdat02.dot_jATNUM[d];
    if (j > 0) {
      const float Rj = a.atomRad[j] + h, dp2 = dist2(p, zx::at3(zx::pdbinfo4.atomXYZ, j));
      EXPECT_LT(Rj * Rj, dp2);
      EXPECT_LT(dp2, (Rj + delta) * (Rj + delta));
    }
  }
  EXPECT_EQ(inside, 0);
}

}  // namespace
