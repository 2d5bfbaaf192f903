/*
 * Checks the four-atom torsion kernel and the two loops that sum it over a fragment's torsions.
 * Hand cases build a fixed frame with torsionAt and call the kernel through torsion, which repacks
 * its four per-atom force arrays into one 1-based vector. Energies are compared with hand values
 * that follow V·(1 + d·cos nφ) for each term, and forces with numerical gradients. Degenerate
 * frames check the zero-force warnings, the bound that triggers them and their log text. The loop
 * tests set the plain loop against its ligand variant on one fragment, and check where each writes
 * its reports of degenerate torsions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/torsionTerm.h"
#include "energyTestSupport.h"
#include "leuFragment.h"

namespace {

// Middle bond 2-3 along x, atom 1 in the xy plane, atom 4 turned by φ about the bond:
// m̂ = (0, 1, 0), n̂ = (0, cos φ, sin φ), so cos φ = m̂·n̂ (cis 0°, trans 180°).
std::vector<float> torsionAt(float phiDeg) {
  // Uses a single-precision π, so the extremum cases rest on the tolerances rather than on exact
  // zeros.
  const float phi = phiDeg * 3.14159265f / 180.0f;
  // Slot 0 is unused: atom 1 is at (−0.5, 1, 0), atom 2 at the origin, atom 3 at (1.5, 0, 0) and
  // atom 4 at (2, cos φ, sin φ).
  return {0.0f, -0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 2.0f, std::cos(phi), std::sin(phi)};
}

float torsion(const std::vector<float>& x, int nTerm, const float* par, std::vector<float>& f,
              int& err) {
  // Like the coordinates, each force array is 1-based and leaves slot 0 unused.
  float e, f1[4], f2[4], f3[4], f4[4];
  zx::torsanglenf(zx::at3(x.data(), 1), zx::at3(x.data(), 2), zx::at3(x.data(), 3),
                  zx::at3(x.data(), 4), nTerm, par, e, f1, f2, f3, f4, err);
  f = {0.0f, f1[1], f1[2], f1[3], f2[1], f2[2], f2[3], f3[1], f3[2], f3[3], f4[1], f4[2], f4[3]};
  return e;
}

struct TorsCase {
  const char* what;
  float phi;
  int nTerm;
  float par[17];  // slot 0 unused, then per term (nPass, V, d, n)
  double e;
  bool forceFree;
};

// Worked example for the two terms at 60°: 1·(1 + cos 60°) = 1.5, plus 0.5·(1 − cos 120°) = 0.75,
// giving 2.25. The 2.95 case gives the same 0.5 as the n = 3 case, 0.5·(1 + cos 270°).
const TorsCase torsCases[] = {
    {"n = 4 at 45°: E = 0, no force", 45.0f, 1, {0, 1, 1, 1, 4}, 0.0, true},
    {"n = 3 at 90°", 90.0f, 1, {0, 1, 0.5f, 1, 3}, 0.5, false},
    {"two terms at 60°", 60.0f, 2, {0, 1, 1, 1, 1, 1, 0.5f, -1, 2}, 2.25, false},
    {"n = 1 at trans: E = 0, no force", 180.0f, 1, {0, 1, 1, 1, 1}, 0.0, true},
    {"n = 2 phase 180° at 30°", 30.0f, 1, {0, 1, 0.8f, -1, 2}, 0.4, false},
    {"stored multiplicity 2.95 counts as 3", 90.0f, 1, {0, 1, 0.5f, 1, 2.95f}, 0.5, false},
    {"V = 0, multiplicity 5 and 0.85 add nothing", 90.0f, 4,
     {0, 1, 0.5f, 1, 3, 1, 0, 1, 2, 1, 0.7f, 1, 5, 1, 0.7f, 1, 0.85f}, 0.5, false},
};

TEST(TorsionKernel, HandValuesAndGradient) {
  for (const TorsCase& c : torsCases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> x = torsionAt(c.phi);
    std::vector<float> f;
    // Starts at a nonzero value, so the check that err is 0 shows the kernel actually writes it.
    int err = 7;
    EXPECT_NEAR(torsion(x, c.nTerm, c.par, f, err), c.e, 2e-6);
    EXPECT_EQ(err, 0);
    if (c.forceFree) {  // an extremum: the force vanishes (and a difference shows only noise)
      for (size_t k = 1; k < f.size(); ++k) EXPECT_NEAR(f[k], 0.0f, 2e-6);
      continue;
    }
    zxtest::checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) {
          return torsion(y, c.nTerm, c.par, g, err);
        },
        x, f);
  }
}

TEST(TorsionKernel, ForcesOfOneTermAtNinetyDegrees) {
  // V = 0.5, d = 1, n = 3 at φ = 90°: dE/dcos φ = V·T3′(0) = −1.5, p = q = −1/3.
  const std::vector<float> x = torsionAt(90.0f);
  std::vector<float> f;
  int err;
  // torsCases[1] is the n = 3 case. The expected forces cancel on every axis, for example along y:
  // 0 + 0.5 − 2 + 1.5 = 0.
  torsion(x, 1, torsCases[1].par, f, err);
  const double expected[13] = {0, 0, 0, 1.5, 0, 0.5, -2, 0, -2, 0.5, 0, 1.5, 0};
  for (int k = 1; k <= 12; ++k) EXPECT_NEAR(f[size_t(k)], expected[k], 1e-5) << k;
}

TEST(TorsionKernel, ForceIsMinusGradientOnRealTorsions) {
  zxtest::LeuFragment frag;
  for (int t = 1; t <= frag.ntors; ++t) {
    SCOPED_TRACE(t);
    // Each torsion takes 16 parameter slots, and the offset makes par[1] torsion t's first value,
    // matching the layout with slot 0 unused.
    const float* par = frag.torsPar + 16 * t - 16;
    std::vector<float> f;
    int err;
    zxtest::checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) {
          return torsion(y, frag.nTorsHarm[t], par, g, err);
        },
        zxtest::termAtoms(frag, frag.tors + 4 * t - 4, 4), f);
  }
}

TEST(TorsionKernel, DegenerateGeometryWarns) {
  const float par[17] = {0, 1, 1, 1, 3};
  std::vector<float> f;
  int err;
  {
    // |dkj|² = 0.1 Å² exactly: the bound includes equality.
    zxtest::OutputCapture out;
    const float a = std::sqrt(0.1f);
    ASSERT_EQ(a * a, 0.1f);
    std::vector<float> x = torsionAt(60.0f);
    // Atom 3 goes to (a, 0, 0), so the middle bond from the origin has squared length a². Atom 4
    // is shifted with it so its offset from atom 3 along x stays 0.5.
    x[7] = a;
    x[10] = a + 0.5f;
    EXPECT_EQ(torsion(x, 1, par, f, err), 0.0f);
    EXPECT_EQ(err, 1);
    for (float v : f) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(out.log(), std::vector<std::string>{
                             zx::freeRec("torsanglenf: WARNING!! dkj=zero, return ZERO force!")});
    // The next float above a lifts the squared length just over 0.1, and the kernel then reports
    // no error.
    x[7] = std::nextafter(a, 1.0f);
    torsion(x, 1, par, f, err);
    EXPECT_EQ(err, 0);
  }
  {
    // Atom 1 on the axis of the middle bond: |m| = 0.
    zxtest::OutputCapture out;
    std::vector<float> x = torsionAt(60.0f);
    // Atom 1 moves to (−0.5, 0, 0), which lies on the x axis of the middle bond.
    x[2] = 0.0f;
    EXPECT_EQ(torsion(x, 1, par, f, err), 0.0f);
    EXPECT_EQ(err, 1);
    for (float v : f) EXPECT_EQ(v, 0.0f);
    const std::vector<std::string> log = out.log();
    ASSERT_EQ(log.size(), 1u);
    const std::vector<double> v =
        zxtest::numbersAfter(log[0], "torsanglenf: WARNING!! dim,dln=zero, return ZERO force!");
    ASSERT_EQ(v.size(), 2u);
    // Atom 1 now has no offset across the bond. Atom 4's offset across it, (cos 60°, sin 60°),
    // keeps length 1.
    EXPECT_EQ(v[0], 0.0);
    EXPECT_NEAR(v[1], 1.0, 1e-6);
  }
}

float torsLoop(const zxtest::LeuFragment& frag, const std::vector<float>& x, int ligSel,
               const int* flag, float* f) {
  float e;
  if (ligSel < 0)
    zx::allAtTorsEforce(x.data(), frag.natom, frag.tors, frag.ntors, frag.torsPar, frag.nTorsHarm,
                        e, f);
  else
    zx::allAtTorsEforceLig(x.data(), ligSel, flag, frag.natom, frag.tors, frag.ntors,
                           frag.torsPar, frag.nTorsHarm, e, f);
  return e;
}

TEST(TorsionLoop, SumsTheFragmentAndItsLigandTwin) {
  zxtest::LeuFragment frag;
  zxtest::TermForces plain(frag.natom);
  const float e = zxtest::checkTermLoop(
      frag, [&](const std::vector<float>& x, float* f) { return torsLoop(frag, x, -1, nullptr, f); },
      plain);

  // One flag per torsion, 1-based over the seven torsions; only torsion 4 is set.
  const int flag[1 + 7] = {0, 0, 0, 0, 1, 0, 0, 0};
  zxtest::TermForces twin(frag.natom), sub(frag.natom);
  // With ligand selection 0, the ligand loop must match the plain loop exactly in both energy and
  // forces.
  EXPECT_EQ(torsLoop(frag, frag.xyz, 0, flag, twin.f.data()), e);
  EXPECT_EQ(twin.f, plain.f);
  // Switch on: torsion 4 only, three terms.
  const float eTwin = torsLoop(frag, frag.xyz, 1, flag, twin.f.data());
  float eSub;
  // tors + 12, torsPar + 48 and nTorsHarm + 3 skip the first three torsions, so this call sums
  // torsion 4 alone.
  zx::allAtTorsEforce(frag.xyz.data(), frag.natom, frag.tors + 12, 1, frag.torsPar + 48,
                      frag.nTorsHarm + 3, eSub, sub.f.data());
  EXPECT_EQ(eTwin, eSub);
  EXPECT_EQ(twin.f, sub.f);
}

TEST(TorsionLoop, ReportsDegenerateTorsions) {
  zxtest::LeuFragment frag;
  // O (atom 5) on the CA-C axis: torsions 5 (2-3-4-5) and 7 (8-3-4-5) degenerate.
  std::vector<float> x = frag.xyz;
  float* o = zx::at3(x.data(), 5);
  const float *ca = zx::at3(x.data(), 3), *c = zx::at3(x.data(), 4);
  // Setting O = 2·C − CA puts atom 5 on the CA→C line, one CA–C length beyond C. In the report,
  // −4.231 = 2·(−2.736) − (−1.241).
  for (int k = 1; k <= 3; ++k) o[k] = 2.0f * c[k] - ca[k];
  const char* const kernelWarning = "torsanglenf: WARNING!! dim,dln=zero, return ZERO force!";
  const std::vector<std::string> report5 = {
      "quartetN:      5 i-j-k-l:     2     3     4     5",
      "  atom1:      -0.523      -7.832      -1.331",
      "  atom2:      -1.241      -7.824      -0.028",
      "  atom3:      -2.736      -8.045      -0.241",
      "  atom4:      -4.231      -8.266      -0.454"};
  {
    zxtest::OutputCapture out;
    zxtest::TermForces g(frag.natom);
    const float e = torsLoop(frag, x, -1, nullptr, g.f.data());
    EXPECT_TRUE(std::isfinite(e));
    const std::vector<std::string> log = out.log();
    // Gives 14 lines, two degenerate torsions each writing a kernel warning, a header and a
    // five-line report; log[9] starts the report for torsion 7.
    ASSERT_EQ(log.size(), 14u);
    EXPECT_EQ(log[0].rfind(kernelWarning, 0), 0u);
    EXPECT_EQ(log[1], zx::freeRec("allAtVgeoDefEforce:torsEng:Warning!:"));
    EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.begin() + 7), report5);
    EXPECT_EQ(log[9].substr(0, 16), "quartetN:      7");
    EXPECT_TRUE(out.stdoutLines().empty());
  }
  {
    zxtest::OutputCapture out;
    zxtest::TermForces g(frag.natom);
    // Passes frag.nTorsHarm as the flag array.
    torsLoop(frag, x, 0, frag.nTorsHarm, g.f.data());
    const std::vector<std::string> log = out.log(), std = out.stdoutLines();
    ASSERT_EQ(log.size(), 2u);  // the kernel's own warnings stay on the run log
    EXPECT_EQ(log[0].rfind(kernelWarning, 0), 0u);
    // Gives 12 lines, two degenerate torsions each writing a header and five report lines, without
    // the Warning!: suffix seen on the log.
    ASSERT_EQ(std.size(), 12u);
    EXPECT_EQ(std[0], zx::freeRec("allAtVgeoDefEforce:torsEng:"));
    EXPECT_EQ(std::vector<std::string>(std.begin() + 1, std.begin() + 6), report5);
  }
}

}  // namespace
