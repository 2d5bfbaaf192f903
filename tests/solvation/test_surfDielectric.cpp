// The surface-dielectric set-up, and the two dielectric routines no stage calls: the
// sigmoidal pair dielectric of per-atom values (both branches, slopes against central
// differences) and the per-atom dielectric of the filled shell (lens volumes against the
// closed form).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../testutil/testState.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomDielectric.h"
#include "solvation/surfDielectric.h"
#include "surfaceFixture.h"

namespace {

const double pi = 3.14159265358979;

// Model 2 (what the parameter file makes of 3): only the counters. Model 3: the parameters
// from the dielectrics of the run and the standard surface on the coordinates.
TEST(SurfaceDielectric, SetUpActsOnlyUnderModel3) {
  zxtest::RunDir dir;
  zxtest::buildSpheres({{0, 0, 0, 2.05f}, {3, 0, 0, 1.65f}}, 1.0f);
  const int ndotBefore = zx::sasdat02.ndot;
  zx::coulpar01.epsIN = 6.0f, zx::coulpar01.epsSOL = 80.0f, zx::sasdat00.dprobeSAS = 2.8f;
  zx::sasdat00.dotden = 4.0f;
  zx::controlcall01.nCallCount = 17;
  zx::coulpar01.coulEnVar = 2;
  zx::initSASdielModLaZ(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::controlcall01.nCallCount, 0);
  EXPECT_EQ(zx::controlcall01.nCallPrint, 31);
  EXPECT_EQ(zx::sasdat05.dielSASpar[1], 0.0f);
  EXPECT_EQ(zx::sasdat02.ndot, ndotBefore);
  zx::coulpar01.coulEnVar = 3;
  zx::initSASdielModLaZ(zx::pdbinfo4.atomXYZ);
  const float want[9] = {0, 6.0f, 74.0f, 7.6f, 1.5f, 4.4f, 2.8f, 2.6f, 1.0f};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(zx::sasdat05.dielSASpar[k], want[k]) << k;
  EXPECT_GT(zx::sasdat02.ndot, 3 * ndotBefore);  // rebuilt at 4 dots per Å²
  EXPECT_EQ(zx::sasdat00.dprobe[1], 2.8f);
  EXPECT_EQ(zx::pdbinfo3a.atomMX, zx::atomMAX);
  EXPECT_NE(dir.log().find("initSASdielModLaZ: doneInitialization dielSASLaZaridis model:\n"), std::string::npos);
}

struct Diel04Case {
  int n;
  float r;
  bool linear;  // the linear-reciprocal branch is the smaller
};

// D against its two forms in double, dD against the central difference of D.
TEST(SurfaceDielectric, PairDielectricOfPerAtomValues) {
  const float eps[3] = {0, 40.0f, 60.0f};
  const float e1 = 4.0f, e2 = 80.0f, r0 = 6.0f, s = 5.0f;
  for (const Diel04Case& c : {Diel04Case{3, 7.0f, false}, Diel04Case{3, 4.0f, true}, Diel04Case{-2, 7.0f, false},
                              Diel04Case{0, 8.0f, false}}) {
    float D, dD;
    zx::getDijConst04(eps, e1, e2, r0, s, c.n, 1, 2, c.r, D, dD);
    const double r = double(c.r), p = std::pow(r / double(s), c.n), f = p / (p + 1);
    const double ds = 4.0 + (60.0 - 4.0) * f;
    const double k = (1.0 / 4.0 - 1.0 / 80.0) / 6.0;
    const double dl = r < 6.0 ? 1.0 / (1.0 / 4.0 - k * r) : 80.0;
    EXPECT_EQ(dl < ds, c.linear) << c.n << " " << c.r;
    EXPECT_NEAR(double(D), std::min(dl, ds), 1e-5 * std::min(dl, ds)) << c.n << " " << c.r;
    float Dp, Dm, g;
    zx::getDijConst04(eps, e1, e2, r0, s, c.n, 1, 2, c.r + 0.01f, Dp, g);
    zx::getDijConst04(eps, e1, e2, r0, s, c.n, 1, 2, c.r - 0.01f, Dm, g);
    EXPECT_NEAR(dD, (Dp - Dm) / 0.02f, 2e-3f * std::abs(dD) + 1e-4f) << c.n << " " << c.r;
  }
}

// Volume of the lens of two spheres R, r at distance d (closed form).
double lens(double R, double r, double d) {
  return pi * (R + r - d) * (R + r - d) * (d * d + 2 * d * r - 3 * r * r + 2 * d * R + 6 * r * R - 3 * R * R) /
         (12 * d);
}

// Atom 1 (radius 1.8 Å, shell 2 Å) holds atom 2 (radius 1 Å) whole in its shell; atom 2
// (radius raised to 1.5 Å) shares a lens with atom 1; atom 3 has no neighbours and keeps ε1.
// Four consecutive atoms named 'P…' take their mean.
TEST(SurfaceDielectric, AtomDielectricOfTheFilledShell) {
  const float v1 = float(4.0 / 3.0 * pi * 1.8 * 1.8 * 1.8), v2 = float(4.0 / 3.0 * pi);
  float par[6 * 7 + 1] = {0};
  par[1] = v1, par[7] = v2, par[13] = v2;
  const float xyz[10] = {0, 0, 0, 0, 2.0f, 0, 0, 30.0f, 0, 0};
  const zx::Text<4> names[4] = {"", "C   ", "O   ", "N   "};
  const int start[4] = {0, 1, 2, 0}, count[4] = {0, 1, 1, 0}, list[3] = {0, 2, 1};
  float eps[4];
  zx::getAtomDconst(4.0f, 80.0f, 3, xyz, par, 2.0f, names, start, count, list, eps);
  const double Vs1 = 4.0 / 3.0 * pi * 3.8 * 3.8 * 3.8 - double(v1), f1 = 4.0 / 3.0 * pi / 0.75;
  EXPECT_NEAR(double(eps[1]), (80.0 * (Vs1 - f1) + 4.0 * f1) / Vs1, 1e-3);
  const double Vs2 = 4.0 / 3.0 * pi * 3.5 * 3.5 * 3.5 - double(v2), f2 = lens(3.5, 1.8, 2.0) / 0.75;
  EXPECT_NEAR(double(eps[2]), (80.0 * (Vs2 - f2) + 4.0 * f2) / Vs2, 1e-3);
  EXPECT_EQ(eps[3], 4.0f);

  const zx::Text<4> pnames[6] = {"", "P   ", "O1P ", "O2P ", "O5' ", "C5' "};
  const zx::Text<4> grouped[6] = {"", "P   ", "P1  ", "P2  ", "P3  ", "C5' "};
  float par5[6 * 5 + 1] = {0};
  float xyz5[16] = {0};
  int st5[6] = {0, 1, 2, 3, 4, 5}, ct5[6] = {0, 1, 1, 1, 1, 0}, ls5[6] = {0, 2, 3, 4, 5, 1};
  for (int i = 1; i <= 5; ++i) {
    par5[6 * (i - 1) + 1] = v2 * float(i);
    xyz5[3 * i - 2] = 1.7f * float(i);
  }
  float plain[6], mean[6];
  zx::getAtomDconst(4.0f, 80.0f, 5, xyz5, par5, 2.0f, pnames, st5, ct5, ls5, plain);
  zx::getAtomDconst(4.0f, 80.0f, 5, xyz5, par5, 2.0f, grouped, st5, ct5, ls5, mean);
  const float m = (plain[1] + plain[2] + plain[3] + plain[4]) / 4.0f;
  EXPECT_NE(plain[1], plain[2]);
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(mean[i], m) << i;
  EXPECT_EQ(mean[5], plain[5]);
}

}  // namespace
