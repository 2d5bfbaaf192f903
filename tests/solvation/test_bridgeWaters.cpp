// Bridging waters: the water template and its frame, the oriented water and its binding
// energy against a double-precision evaluation, the blocking radius (inclusive at 3.0 Å) in
// the scan and the grid form, the placement on surfaces set by hand (threshold, nearest
// shell, ties, blocking, the rejection at e = −2.5, the capacity), the same bridges as the
// plain scans on ubiquitin, and the bridge file.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "../testutil/testState.h"
#include "bridgeFixture.h"
#include "records/energyTotals.h"
#include "records/runControl.h"
#include "solvation/solvateMoL03.h"
#include "solvation/writeWatBridges.h"

namespace {

using Vec = std::array<double, 4>;  // 1-based

Vec vec(const float* v) { return {0.0, double(v[1]), double(v[2]), double(v[3])}; }
double dot3(const Vec& a, const Vec& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
Vec sub(const Vec& a, const Vec& b) { return {0.0, a[1] - b[1], a[2] - b[2], a[3] - b[3]}; }
double norm(const Vec& a) { return std::sqrt(dot3(a, a)); }
double angleDeg(const Vec& a, const Vec& b) {
  return std::acos(dot3(a, b) / (norm(a) * norm(b))) * 180.0 / 3.141592653589793;
}

// Unit directions: general, along ±z (the frame falls back to the y axis), 1e-7 off z, in
// the xy plane.
std::vector<std::array<float, 4>> directions() {
  std::vector<std::array<float, 4>> u = {{0, 0.3f, -0.5f, 0.81f}, {0, 0, 0, 1},    {0, 0, 0, -1},
                                         {0, 1e-7f, 0, 1},        {0, 1, 0, 0},    {0, -0.6f, 0.8f, 0}};
  for (auto& v : u) {
    const float n = std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
    for (int k = 1; k <= 3; ++k) v[k] /= n;
  }
  return u;
}

TEST(BridgeWater, TemplateAndFrame) {
  // Eight pairs (h, −h) in the plane, |h| 0.755 to 0.757 Å, 22.5° apart in turn.
  EXPECT_EQ(norm(vec(zx::watTemplatePoint(1))), 0.0);
  for (int n = 1; n <= 8; ++n) {
    const Vec h = vec(zx::watTemplatePoint(2 * n)), g = vec(zx::watTemplatePoint(2 * n + 1));
    EXPECT_NEAR(norm(h), 0.756, 0.0012) << n;
    EXPECT_EQ(h[3], 0.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(g[k], -h[k]) << n;
    if (n < 8) {
      EXPECT_NEAR(angleDeg(h, vec(zx::watTemplatePoint(2 * n + 2))), 22.5, 0.05) << n;
    }
  }
  // The frame is orthonormal and right-handed, z' along u, y' in the plane of u and z.
  for (const auto& u : directions()) {
    float x[4], y[4], z[4];
    zx::bridgeFrame(u.data(), x, y, z);
    const Vec X = vec(x), Y = vec(y), Z = vec(z);
    EXPECT_NEAR(norm(X), 1.0, 1e-6);
    EXPECT_NEAR(norm(Y), 1.0, 1e-6);
    EXPECT_NEAR(dot3(X, Y), 0.0, 1e-6);
    EXPECT_NEAR(dot3(Y, Z), 0.0, 1e-6);
    EXPECT_NEAR(dot3(Z, vec(u.data())), 1.0, 1e-6);
    const Vec cross = {0, X[2] * Y[3] - X[3] * Y[2], X[3] * Y[1] - X[1] * Y[3], X[1] * Y[2] - X[2] * Y[1]};
    EXPECT_NEAR(dot3(cross, Z), 1.0, 1e-6);
    if (std::fabs(u[3]) < 0.99f) {
      EXPECT_GT(y[3], 0.0f);  // the global z axis made orthogonal
    }
    if (std::fabs(u[3]) == 1.0f) {
      EXPECT_EQ(y[2], 1.0f);  // along z: the global y axis
    }
  }
}

// The shifted potential of charge q (e) at distance r with the dielectric 3.3·r, kcal/(mol·e).
double shiftedPotential(double q, double r) {
  if (!(r < 9.0)) return 0.0;
  return 332.0 * q / (3.3 * r) * (1.0 / r + (r * r / 81.0 - 3.0) / 18.0);
}

// A negative owner, a positive neighbour, and a charge farther than 9 Å from every point
// (it adds nothing).
const std::vector<zxtest::HandAtom> orientAtoms = {
    {0.0f, 0.0f, 0.0f, -0.8f}, {2.2f, 1.4f, -0.6f, 0.4f, "N   "}, {0.5f, -0.3f, 15.5f, 1.0f, "N   "}};

TEST(BridgeWater, OrientedWaterAndItsBindingEnergy) {
  zxtest::TempRunLog log;
  const float site[4] = {0, 0.3f, -0.2f, 2.9f};
  zxtest::handSurface(orientAtoms, {{site[1], site[2], site[3], 1, 2, 0, 0, -1}});
  for (const auto& u : directions()) {
    float wat[10], q[4], e = 0;
    zx::Text<4> names[4], res;
    zx::getWatHOrientSAS03(zx::pdbinfo4.atomXYZ, 1, site, u.data(), wat, q, names, res, e);
    const Vec O = vec(zx::at3(wat, 1)), H1 = vec(zx::at3(wat, 2)), H2 = vec(zx::at3(wat, 3));
    const Vec U = vec(u.data()), P = vec(site);
    // Geometry: O–H 0.950-0.952 Å, H–O–H 105.2-105.4°, O 0.2885 Å behind the site, the
    // hydrogens' midpoint 0.2885 Å ahead of it, both on the axis.
    EXPECT_NEAR(norm(sub(H1, O)), 0.951, 0.001);
    EXPECT_NEAR(norm(sub(H2, O)), 0.951, 0.001);
    EXPECT_NEAR(angleDeg(sub(H1, O), sub(H2, O)), 105.3, 0.1);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(O[k], P[k] - 0.2885 * U[k], 1e-5);
      EXPECT_NEAR(0.5 * (H1[k] + H2[k]), P[k] + 0.2885 * U[k], 1e-5);
    }
    EXPECT_EQ(q[1], -0.834f);
    EXPECT_EQ(q[2], 0.417f);
    EXPECT_EQ(q[3], 0.417f);
    EXPECT_TRUE(names[1] == "Owb " && names[2] == "H1wb" && names[3] == "H2wb" && res == "HOHb");
    if (u[1] == 1e-7f) continue;  // the frame is ill-conditioned there: geometry only
    // The energy of every pair in double precision, in a frame of our own.
    Vec y = {0, -U[3] * U[1], -U[3] * U[2], 1.0 - U[3] * U[3]};
    if (norm(y) < 1e-6) y = {0, -U[2] * U[1], 1.0 - U[2] * U[2], -U[2] * U[3]};
    const double ly = norm(y);
    for (int k = 1; k <= 3; ++k) y[k] /= ly;
    const Vec x = {0, y[2] * U[3] - y[3] * U[2], y[3] * U[1] - y[1] * U[3], y[1] * U[2] - y[2] * U[1]};
    auto potential = [&](const Vec& p) {
      double v = 0;
      for (const auto& a : orientAtoms) v += shiftedPotential(a.q, norm(sub(p, {0, a.x, a.y, a.z})));
      return v;
    };
    auto point = [&](int t, double s) {
      const float* tp = zx::watTemplatePoint(t);
      Vec p;
      for (int k = 1; k <= 3; ++k) p[k] = P[k] + double(tp[1]) * x[k] + double(tp[2]) * y[k] + s * 0.577 * U[k];
      return p;
    };
    const double vO = potential(point(1, -0.5));
    double best = 1e10;
    Vec bestH1{}, bestH2{};
    for (int n = 1; n <= 8; ++n) {
      const Vec h1 = point(2 * n, 0.5), h2 = point(2 * n + 1, 0.5);
      const double en = 0.417 * (potential(h1) + potential(h2) - 2.0 * vO);
      if (en < best) best = en, bestH1 = h1, bestH2 = h2;
    }
    EXPECT_NEAR(e, best, 2e-5 * std::fabs(best) + 1e-6);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(H1[k], bestH1[k], 1e-5);
      EXPECT_NEAR(H2[k], bestH2[k], 1e-5);
    }
  }
}

TEST(BridgeWater, BlockingRadiusInclusiveAtThreeAngstrom) {
  static float dots[3 * 400000 + 1];
  static int scan[400000 + 1], grid[400000 + 1];
  const float r3 = 3.0f, past = std::nextafter(3.0f, 4.0f);
  EXPECT_EQ(zx::blockRadius2(2.8f), 9.0f);
  // Dots about a site at the origin: at 3.0 Å on each axis taken, one float farther not.
  const std::vector<std::array<float, 4>> cases = {
      {0, r3, 0, 0}, {0, 0, -r3, 0}, {0, 0, 0, r3}, {0, past, 0, 0}, {0, 0, 0, -past},
      {0, 1.0f, 2.0f, 2.0f}, {0, 2.0f, 2.0f, 1.01f}, {0, 0.5f, 0, 0}, {0, 0, 0, 0}};
  const std::vector<int> expect = {1, 1, 1, 0, 0, 1, 0, 1, 1};
  for (size_t c = 0; c < cases.size(); ++c)
    for (int k = 1; k <= 3; ++k) zx::at3(dots, int(c) + 1)[k] = cases[c][size_t(k)];
  const int n0 = int(cases.size());
  const float site[4] = {0, 0, 0, 0};
  for (int d = 1; d <= n0; ++d) scan[d] = grid[d] = 0;
  zx::getDipEfieldSAS03(site, site, n0, dots, dots, scan, 2.8f);
  zx::fillDotGrid(n0, dots, 2.8f);
  zx::blockDotsNear(site, grid);
  for (int d = 1; d <= n0; ++d) {
    EXPECT_EQ(scan[d], expect[size_t(d - 1)]) << d;
    EXPECT_EQ(grid[d], expect[size_t(d - 1)]) << d;
  }
  // Clouds of dots, compact and spread far beyond 99 cells (the cells widen), two probes:
  // the grid marks the dots the scan marks, site after site.
  std::mt19937 rng(7);
  struct Cloud {
    int n;
    float span, dprobe;
  };
  for (const Cloud& cl : {Cloud{400000, 40.0f, 2.8f}, Cloud{100000, 900.0f, 2.8f}, Cloud{50000, 30.0f, 2.0f}}) {
    std::uniform_real_distribution<float> box(-0.5f * cl.span, 0.5f * cl.span);
    for (int d = 1; d <= cl.n; ++d)
      for (int k = 1; k <= 3; ++k) zx::at3(dots, d)[k] = box(rng);
    for (int d = 1; d <= cl.n; ++d) scan[d] = grid[d] = 0;
    zx::fillDotGrid(cl.n, dots, cl.dprobe);
    std::uniform_int_distribution<int> pick(1, cl.n);
    int marked = 0;
    for (int s = 0; s < 300; ++s) {
      const float* p = zx::at3(dots, pick(rng));
      zx::getDipEfieldSAS03(p, p, cl.n, dots, dots, scan, cl.dprobe);
      zx::blockDotsNear(p, grid);
    }
    for (int d = 1; d <= cl.n; ++d) {
      ASSERT_EQ(grid[d], scan[d]) << cl.span << " dot " << d;
      marked += scan[d];
    }
    EXPECT_GE(marked, 290) << cl.span;
  }
}

// A strong owner (−1.5 e) and a far neutral atom whose shell the dots lie in. Dot 1 has the
// largest field but no nearest shell; dots 2 and 3 tie (the lower goes first); dot 4, 0.5 Å
// from dot 2, is blocked by it; dot 5's field is just not above 0.6/0.477: the search ends
// there.
const std::vector<zxtest::HandAtom> strongOwner = {{0, 0, 0, -1.5f}, {20.0f, 0, 0, 0.0f, "C   "}};
const float belowThreshold = std::nextafter(0.6f / 0.477f, 0.0f);
const std::vector<zxtest::HandDot> handDots = {{0, 0, 3, 1, 0, 0, 0, -3},
                                               {3, 0, 0, 1, 2, -2, 0, 0},
                                               {0, 3, 0, 1, 2, 0, -2, 0},
                                               {3, 0, 0.5f, 1, 2, -1.9f, 0, 0},
                                               {0, 0, -3, 1, 2, 0, 0, belowThreshold}};

TEST(BridgeWater, PlacementOnAHandSurface) {
  zxtest::RunDir dir;
  zxtest::handSurface(strongOwner, handDots);
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  const zx::Solwbrg01& b = zx::solwbrg01;
  ASSERT_EQ(b.nWBrgNow, 2);
  EXPECT_EQ(b.ideFMX[1], 2);
  EXPECT_EQ(b.ideFMX[2], 3);
  EXPECT_EQ(b.ideFMX[3], 5);  // the candidate that ended the search
  EXPECT_EQ(b.eFieldMX[1], 2.0f);
  EXPECT_EQ(b.eFieldMX[3], belowThreshold);
  for (int w = 1; w <= 2; ++w) {
    EXPECT_LT(zx::solwbrg02.wBrgEpotQ[w], -2.5f);
    EXPECT_GT(zx::solwbrg02.wBrgEpotQ[w], -4.0f);
  }
  EXPECT_EQ(zx::at3(zx::solwbrg02.wbDir, 1)[1], -1.0f);
  EXPECT_EQ(zx::at3(zx::solwbrg02.wbXYZ, 2)[2], 3.0f);
  const std::vector<int> used = {0, 1, 1, 1, 0};
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(zx::sasdat06.dotUsed[d], used[size_t(d - 1)]) << d;
  EXPECT_EQ(zx::sasdat00.nSAScall, 1);  // the surface was taken as it stood
  EXPECT_EQ(zx::solwbrg00.wBrgEpotQMAX_OPT, -2.5f);
  // With generalized Born off the placement builds its own surface and counts it.
  zx::option_par.OPT_SolvGBorn = 0;
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::sasdat00.nSAScall, 2);
  EXPECT_NE(dir.log().find("solvateSAS03Wbrg: surf_SAS04 call: nSAScall= 2"), std::string::npos);
  EXPECT_EQ(zx::pdbinfo3a.atomRad[1], 1.65f);  // element radii set for the build
  EXPECT_EQ(zx::pdbinfo3a.atomRad[2], 2.05f);
}

// Binding energy of the water on one dot at height h above a single charge q, as the
// orientation finds it.
float bindingEnergyAt(float q, float h) {
  zxtest::handSurface({{0, 0, 0, q}, {20.0f, 0, 0, 0.0f, "C   "}}, {{0, 0, h, 1, 2, 0, 0, -2}});
  const float site[4] = {0, 0, 0, h}, dir[4] = {0, 0, 0, -1};
  float wat[10], qw[4], e = 0;
  zx::Text<4> names[4], res;
  zx::getWatHOrientSAS03(zx::pdbinfo4.atomXYZ, 1, site, dir, wat, qw, names, res, e);
  return e;
}

// A charge whose water binds with exactly −2.5 kcal/mol is rejected (its dot still blocked);
// one float further down it binds. The charge is found by bisection down to neighbouring
// floats, at the first dot height where one of them gives −2.5 itself.
TEST(BridgeWater, RejectionAtMinusTwoAndAHalf) {
  zxtest::TempRunLog log;
  float q = 0.0f, q2 = 0.0f, h = 3.0f;
  for (int tries = 0; tries < 200; ++tries, h = std::nextafter(h, 4.0f)) {
    float lo = -0.5f, hi = -5.0f;  // e above −2.5 at lo, below at hi
    ASSERT_GT(bindingEnergyAt(lo, h), -2.5f);
    ASSERT_LT(bindingEnergyAt(hi, h), -2.5f);
    while (std::nextafter(lo, hi) != hi) {
      const float mid = 0.5f * (lo + hi);
      (bindingEnergyAt(mid, h) < -2.5f ? hi : lo) = mid;
    }
    if (bindingEnergyAt(lo, h) == -2.5f) {
      q = lo, q2 = hi;
      break;
    }
  }
  ASSERT_EQ(bindingEnergyAt(q, h), -2.5f);
  bindingEnergyAt(q, h);
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::solwbrg01.nWBrgNow, 0);
  EXPECT_EQ(zx::solwbrg02.wBrgEpotQ[1], -2.5f);
  EXPECT_EQ(zx::solwbrg01.ideFMX[1], 0);  // the slot went to the next search, which found none
  EXPECT_EQ(zx::sasdat06.dotUsed[1], 1);
  bindingEnergyAt(q2, h);
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::solwbrg01.nWBrgNow, 1);
  EXPECT_LT(zx::solwbrg02.wBrgEpotQ[1], -2.5f);
}

// n strong owners 10 Å apart, one dot each: 999 bridges fit; a 1000th candidate stops the
// run before it is stored.
void ownersOnAGrid(int n) {
  std::vector<zxtest::HandAtom> atoms;
  std::vector<zxtest::HandDot> dots;
  for (int i = 0; i < n; ++i) {
    const float x = 10.0f * float(i % 10), y = 10.0f * float(i / 10 % 10), z = 10.0f * float(i / 100);
    atoms.push_back({x, y, z, -1.5f});
    dots.push_back({x, y, z + 3.0f, i + 1, i == 0 ? 2 : 1, 0, 0, -2});
  }
  zxtest::handSurface(atoms, dots);
  // Each owner alone: only its own charge reaches its water (the others are 7 Å or more away
  // from it, but they are left out to keep the fixture's lists short).
  for (int i = 1; i <= n; ++i) zx::nbpsas0301.nnbPairLSAS03[i] = 0;
}

TEST(BridgeWater, CapacityOfTheBridges) {
  zxtest::RunDir dir;
  ownersOnAGrid(999);
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::solwbrg01.nWBrgNow, 999);
  ownersOnAGrid(1000);
  zx::solwbrg02.wBrgEpotQ[1000] = 7.0f;
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::solvateMoL03(zx::pdbinfo4.atomXYZ); }), 1);
  EXPECT_EQ(zx::solwbrg02.wBrgEpotQ[1000], 7.0f);  // nothing stored for it
  const std::vector<std::string> log = zxtest::linesOf(dir.log()), out = zxtest::linesOf(dir.out());
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "solvateMoL03: nWBrgNow > nWBrgMAX: 1000");
  EXPECT_EQ(log.back(), "ERROR:nWBrgMAX (solvWBrg01) is low !");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "Error: nWBrgMAX (solvWBrg01) is low");
}

// The bridge file in the PDB columns (atom name 13-16, residue name 18-20, residue number
// 23-26, x y z 31-54, occupancy and B 55-66, element 77-78) with the bonds of each water
// in CONECT records, the binding energies and charges in REMARK lines; the bridges and their
// count on the run log.
TEST(BridgeWater, BridgeFile) {
  zxtest::RunDir dir;
  zx::solwbrg05.wBrgXYZFile = "wb.pdb";
  zx::writewBrgWmoLXYZ();  // no bridge: the first record only
  EXPECT_EQ(zxtest::linesOf(dir.read("wb.pdb")), (std::vector<std::string>{"writeEFSolModWBrgXYZ:"}));
  zxtest::handSurface(strongOwner, handDots);
  zx::solvateMoL03(zx::pdbinfo4.atomXYZ);
  ASSERT_EQ(zx::solwbrg01.nWBrgNow, 2);
  zx::at3(zx::solwbrg03.wMolXYZ, 4)[1] = -12.3456f;  // a negative coordinate in its columns
  zx::writewBrgWmoLXYZ();
  const std::vector<std::string> lines = zxtest::linesOf(dir.read("wb.pdb"));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "CONECT    1    2    3");  // the bonds of each water
  EXPECT_EQ(lines[10], "CONECT    4    5    6");
  char e1[16], e2[16];
  std::snprintf(e1, sizeof e1, "%8.2f", double(zx::solwbrg02.wBrgEpotQ[1]));
  std::snprintf(e2, sizeof e2, "%8.2f", double(zx::solwbrg02.wBrgEpotQ[2]));
  EXPECT_EQ(lines[1], "REMARK   1 bridge    1 E(kcal/mol)" + std::string(e1) + " q(e) O H1 H2  -0.834   0.417   0.417");
  EXPECT_EQ(lines[2], "REMARK   1 bridge    2 E(kcal/mol)" + std::string(e2) + " q(e) O H1 H2  -0.834   0.417   0.417");
  const char* const names[] = {" Owb", "H1wb", "H2wb"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const std::string& l = lines[size_t(k) + 2];
    ASSERT_EQ(l.size(), 78u);
    EXPECT_EQ(l.substr(0, 6), "ATOM  ");
    EXPECT_EQ(std::stoi(l.substr(6, 5)), k);
    EXPECT_EQ(l.substr(12, 4), names[(k - 1) % 3]);
    EXPECT_EQ(l.substr(16, 1) + l.substr(20, 2), "   ");  // no alternate location, no chain
    EXPECT_EQ(l.substr(17, 3), "HOH");
    EXPECT_EQ(std::stoi(l.substr(22, 4)), (k + 2) / 3);
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(std::stod(l.substr(size_t(22 + 8 * c), 8)), double(zx::at3(zx::solwbrg03.wMolXYZ, k)[c]), 5e-4);
    EXPECT_EQ(l.substr(54, 12), "  1.00  0.00");
    EXPECT_EQ(l.substr(66, 10), std::string(10, ' '));
    EXPECT_EQ(l.substr(76, 2), k % 3 == 1 ? " O" : " H");
  }
  EXPECT_EQ(lines[6].substr(30, 8), " -12.346");
  const std::vector<std::string> log = zxtest::linesOf(dir.log());
  EXPECT_TRUE(zxtest::hasLine(log, "WaterBridge molecules: strong bound water"));
  EXPECT_TRUE(zxtest::hasLine(log, "            X Y Z        bindingEng(kcal/mol)"));
  EXPECT_TRUE(zxtest::hasLine(log, "WaterBridge molecules: nWBrgNow: 2"));
  char row[64];
  const float* o = zx::at3(zx::solwbrg03.wMolXYZ, 4);
  std::snprintf(row, sizeof row, "%6d%9.3f%9.3f%9.3f%10.2f", 2, double(o[1]), double(o[2]), double(o[3]),
                double(zx::solwbrg02.wBrgEpotQ[2]));
  EXPECT_TRUE(zxtest::hasLine(log, row)) << row;
}

// Ubiquitin completed by the program: the heap and the dot grid give the bridges, the
// waters, the recorded candidates and the blocked dots of the plain scans, on the start
// structure and on one moved by up to 0.3 Å per coordinate.
class BridgeWaterUbiquitin : public zxtest::CompletionRunTest {};

TEST_F(BridgeWaterUbiquitin, SameBridgesAsThePlainScans) {
  completeUbiquitin();
  zx::openUnit(zx::kanal00.kanalRunOut, "eval.log", "replace");
  std::vector<float> xyz(zx::pdbinfo4.atomXYZ, zx::pdbinfo4.atomXYZ + 3 * zx::atomMAX + 1);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> shake(-0.3f, 0.3f);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1)
      for (int i = 1; i <= 3 * zx::pdbinfo3a.natom; ++i) xyz[size_t(i)] += shake(rng);
    zx::option_par.OPT_SolvGBorn = 0;
    zx::solvateMoL03(xyz.data());
    const zx::Solwbrg01 b = zx::solwbrg01;
    const zx::Solwbrg02 s = zx::solwbrg02;
    const zx::Solwbrg03 w = zx::solwbrg03;
    const int ndot = zx::sasdat02.ndot;
    const std::vector<int> used(zx::sasdat06.dotUsed, zx::sasdat06.dotUsed + ndot + 1);
    zxtest::placeBridgesByScan(xyz.data());
    ASSERT_GT(b.nWBrgNow, 20) << pass;
    ASSERT_EQ(b.nWBrgNow, zx::solwbrg01.nWBrgNow) << pass;
    for (int iw = 1; iw <= b.nWBrgNow + 1; ++iw) {
      ASSERT_EQ(b.ideFMX[iw], zx::solwbrg01.ideFMX[iw]) << iw;
      EXPECT_EQ(b.eFieldMX[iw], zx::solwbrg01.eFieldMX[iw]) << iw;
    }
    for (int iw = 1; iw <= b.nWBrgNow; ++iw) {
      EXPECT_EQ(s.wBrgEpotQ[iw], zx::solwbrg02.wBrgEpotQ[iw]) << iw;
      for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(zx::at3(s.wbXYZ, iw)[k], zx::at3(zx::solwbrg02.wbXYZ, iw)[k]);
        EXPECT_EQ(zx::at3(s.wbDir, iw)[k], zx::at3(zx::solwbrg02.wbDir, iw)[k]);
      }
    }
    for (int i = 1; i <= 9 * b.nWBrgNow; ++i) EXPECT_EQ(w.wMolXYZ[i], zx::solwbrg03.wMolXYZ[i]);
    int nUsed = 0;
    for (int d = 1; d <= ndot; ++d) {
      ASSERT_EQ(used[size_t(d)], zx::sasdat06.dotUsed[d]) << d;
      nUsed += used[size_t(d)];
    }
    EXPECT_GT(nUsed, 10 * b.nWBrgNow);
  }
}

}  // namespace
