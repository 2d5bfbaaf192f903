#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/improperTerm.h"
#include "energyTestSupport.h"
#include "leuFragment.h"

namespace {

// Centre 2 at the origin with partners 1, 3 in the xy plane and 4 lifted by h along z:
// the improper angle is ξ = atan(h/1.2), positive for h > 0.
std::vector<float> improperAt(float h) {
  return {0.0f, -0.7f, 1.2f, 0.0f, 0.0f, 0.0f, 0.0f, 1.3f, 0.0f, 0.0f, -0.7f, -1.2f, h};
}

float improper(const std::vector<float>& x, const float* par, std::vector<float>& f, int& err) {
  float e, f1[4], f2[4], f3[4], f4[4];
  zx::imprtorsanglenf(zx::at3(x.data(), 1), zx::at3(x.data(), 2), zx::at3(x.data(), 3),
                      zx::at3(x.data(), 4), par, e, f1, f2, f3, f4, err);
  f = {0.0f, f1[1], f1[2], f1[3], f2[1], f2[2], f2[3], f3[1], f3[2], f3[3], f4[1], f4[2], f4[3]};
  return e;
}

struct ImpCase {
  const char* what;
  float h, K, xi0;
  double e;
};

TEST(ImproperKernel, HandValuesAndGradient) {
  const ImpCase cases[] = {
      {"planar", 0.0f, 40.0f, 0.0f, 0.0},
      {"ξ = +10°", 0.21159238f, 40.0f, 0.0f, 0.60923484},
      {"ξ = −10° against ξ0 = 0.05", -0.21159238f, 45.0f, 0.05f, 1.13433828},
  };
  for (const ImpCase& c : cases) {
    SCOPED_TRACE(c.what);
    const float par[3] = {0.0f, c.K, c.xi0};
    std::vector<float> f;
    int err = 7;
    EXPECT_NEAR(improper(improperAt(c.h), par, f, err), c.e, 1e-5 * c.e + 1e-6);
    EXPECT_EQ(err, 0);
    zxtest::checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) { return improper(y, par, g, err); },
        improperAt(c.h), f);
  }
}

TEST(ImproperKernel, ForceIsMinusGradientOnRealImpropers) {
  zxtest::LeuFragment frag;
  for (int m = 1; m <= frag.nimp; ++m) {
    SCOPED_TRACE(m);
    std::vector<float> f;
    int err;
    const float e = zxtest::checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) {
          return improper(y, frag.impPar + 2 * m - 2, g, err);
        },
        // Near planar (|ξ| ≈ 0.02 rad) arccos in float errs by about 3e-6 rad: a longer step
        // and a looser tolerance.
        zxtest::termAtoms(frag, frag.imp + 4 * m - 4, 4), f, 3e-3, 5e-3);
    EXPECT_GT(e, 0.0f);
  }
}

TEST(ImproperKernel, DegenerateGeometryWarns) {
  const float par[3] = {0.0f, 40.0f, 0.0f};
  std::vector<float> f;
  int err;
  {
    // Middle bond with |dkj|² = 0.1 Å² exactly: the bound includes equality.
    zxtest::OutputCapture out;
    const float a = std::sqrt(0.1f);
    ASSERT_EQ(a * a, 0.1f);
    std::vector<float> x = improperAt(0.2f);
    x[7] = a;
    EXPECT_EQ(improper(x, par, f, err), 0.0f);
    EXPECT_EQ(err, 1);
    for (float v : f) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(out.log(), std::vector<std::string>{
                             zx::freeRec("impAnglenf: WARNING!! dkj=zero, return ZERO force!")});
    x[7] = std::nextafter(a, 1.0f);
    improper(x, par, f, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out.log().size(), 1u);
  }
  {
    // Atom 1 on the 2-3 axis: m = dij × dkj = 0.
    zxtest::OutputCapture out;
    std::vector<float> x = improperAt(0.2f);
    x[2] = 0.0f;
    EXPECT_EQ(improper(x, par, f, err), 0.0f);
    EXPECT_EQ(err, 1);
    const std::vector<std::string> log = out.log();
    ASSERT_EQ(log.size(), 5u);
    const std::vector<double> v =
        zxtest::numbersAfter(log[0], "impAnglenf: WARNING!! dmjnk1,dmj,dnk=zero, return ZERO force!");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_NEAR(v[2], 0.26 * 0.26 + 1.56 * 1.56, 1e-5);  // |n|², n = (0, 1.3·h, 1.56)
    EXPECT_EQ(log[1], zx::freeRec("atom1:", -0.7f, 0.0f, 0.0f));
    EXPECT_EQ(log[4], zx::freeRec("atom4:", -0.7f, -1.2f, 0.2f));
  }
}

TEST(ImproperLoop, SumsTheFragmentAndReportsDegenerateTerms) {
  zxtest::LeuFragment frag;
  zxtest::TermForces plain(frag.natom);
  const float e = zxtest::checkTermLoop(
      frag,
      [&](const std::vector<float>& x, float* f) {
        float em;
        zx::allAtImpTEforce(x.data(), frag.natom, frag.imp, frag.nimp, frag.impPar, em, f);
        return em;
      },
      plain, 3e-3, 5e-3);

  // Ligand twin: all terms while the switch is off, the flagged one while it is on.
  const int flag[1 + 2] = {0, 0, 1};
  zxtest::TermForces twin(frag.natom), sub(frag.natom);
  float eTwin, eSub;
  zx::allAtImpTEforceLig(frag.xyz.data(), 0, flag, frag.natom, frag.imp, frag.nimp, frag.impPar,
                         eTwin, twin.f.data());
  EXPECT_EQ(eTwin, e);
  EXPECT_EQ(twin.f, plain.f);
  zx::allAtImpTEforceLig(frag.xyz.data(), 1, flag, frag.natom, frag.imp, frag.nimp, frag.impPar,
                         eTwin, twin.f.data());
  zx::allAtImpTEforce(frag.xyz.data(), frag.natom, frag.imp + 4, 1, frag.impPar + 2, eSub,
                      sub.f.data());
  EXPECT_EQ(eTwin, eSub);
  EXPECT_EQ(twin.f, sub.f);

  // Put O (atom 5) on the CA-C axis: improper 2 degenerates. The kernel warns on the run log;
  // the loop's own report goes to the run log, the twin's to standard output.
  std::vector<float> x = frag.xyz;
  float* o = zx::at3(x.data(), 5);
  const float *ca = zx::at3(x.data(), 3), *c = zx::at3(x.data(), 4);
  for (int k = 1; k <= 3; ++k) o[k] = 2.0f * c[k] - ca[k];
  const std::vector<std::string> report = {zx::freeRec("WARNING imprtorsanglenf ERROR! "),
                                           zx::freeRec("atom 1,2,3,4:", 3, 4, 5, 9)};
  {
    zxtest::OutputCapture out;
    zxtest::TermForces g(frag.natom);
    zx::allAtImpTEforce(x.data(), frag.natom, frag.imp, frag.nimp, frag.impPar, eSub, g.f.data());
    const std::vector<std::string> log = out.log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].rfind("impAnglenf: WARNING!! dmjnk1,dmj,dnk=zero", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 5, log.end()), report);
    EXPECT_TRUE(out.stdoutLines().empty());
  }
  {
    zxtest::OutputCapture out;
    zxtest::TermForces g(frag.natom);
    zx::allAtImpTEforceLig(x.data(), 0, flag, frag.natom, frag.imp, frag.nimp, frag.impPar, eTwin,
                           g.f.data());
    EXPECT_EQ(out.log().size(), 5u);
    EXPECT_EQ(out.stdoutLines(), report);
  }
  EXPECT_EQ(eTwin, eSub);
}

}  // namespace
