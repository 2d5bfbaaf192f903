#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dynamics/integrator/initVelocity.h"
#include "dynamics/integrator/mdUnits.h"
#include "math/random.h"
#include "records/record.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// n atoms, the odd ones of mass mOdd, the even ones of mass mEven, all moving unless a
// fixed list is given.
struct Atoms {
  Atoms(int n, float mOdd, float mEven, int nFixedTail = 0)
      : natom(n), mass(size_t(n + 1), 0.0f), vel(size_t(3 * n + 1), 0.0f), list(1, 0) {
    for (int i = 1; i <= n; ++i) {
      mass[size_t(i)] = i % 2 == 1 ? mOdd : mEven;
      if (i <= n - nFixedTail) list.push_back(i);
    }
  }
  int nmove() const { return int(list.size()) - 1; }
  void draw(float T) { zx::initVelocity(T, natom, nmove(), list.data(), mass.data(), vel.data()); }
  // Σ m v and Σ m v² over all atoms, in double.
  void sums(double* p, double& s) const {
    p[1] = p[2] = p[3] = s = 0.0;
    for (int i = 1; i <= natom; ++i)
      for (int c = 1; c <= 3; ++c) {
        const double v = at3(vel.data(), i)[c], m = mass[size_t(i)];
        p[c] += m * v;
        s += m * v * v;
      }
  }
  int natom;
  std::vector<float> mass, vel;
  std::vector<int> list;
};

TEST(InitVelocity, ZeroMomentumAndExactTemperatureOverMovingAtoms) {
  zxtest::RunDir run;
  Atoms a(40, 12.011f, 1.008f, 5);  // atoms 36..40 fixed
  a.draw(300.0f);
  double p[4], s;
  a.sums(p, s);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(p[c], 0.0, 1e-4) << c;
  EXPECT_NEAR(double(zx::tempFac) * s / (3.0 * a.nmove()), 300.0, 300.0 * 1e-5);
  for (int i = 36; i <= 40; ++i)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(at3(a.vel.data(), i)[c], 0.0f);
  const std::string log = run.log();
  for (const char* text : {"initVelocity: initial: VcM:", "initVelocity: corrected on cMVel: T[K]:",
                           "   ia    vx     vy      vz    [A/ps]", "initVelocity: final: VcM:",
                           "initVelocity: Tinit[K], targT:", " ScailCf:", "initVelocity: VCmass: "})
    EXPECT_NE(log.find(text), std::string::npos) << text;
  EXPECT_EQ(log.find("WARNING!"), std::string::npos);
}

TEST(InitVelocity, SameSeedSameVelocitiesBitwiseAndTheStreamContinues) {
  zxtest::RunDir run;
  Atoms a(25, 14.007f, 1.008f), b = a;
  a.draw(310.0f);
  const std::vector<float> first = a.vel;
  a.draw(310.0f);  // the stream goes on: the seed 1007 passed again is not read
  EXPECT_NE(std::memcmp(first.data(), a.vel.data(), first.size() * sizeof(float)), 0);
  zx::resetRecord(zx::randomState);  // a new run
  b.draw(310.0f);
  EXPECT_EQ(std::memcmp(first.data(), b.vel.data(), first.size() * sizeof(float)), 0);
}

// Each component of an atom of mass m is normal with variance T/(1.2028·m): checked per mass
// on 4000 atoms (6000 components per mass), fixed seed, at about four standard errors.
TEST(InitVelocity, ComponentsFollowTheMaxwellBoltzmannWidthOfTheirMass) {
  zxtest::RunDir run;
  const float T = 300.0f;
  Atoms a(4000, 1.008f, 15.999f);
  a.draw(T);
  for (int parity = 1; parity >= 0; --parity) {
    const double m = parity == 1 ? 1.008 : 15.999;
    const double sigma = std::sqrt(double(T) / (double(zx::tempFac) * m));
    double var = 0.0, inside = 0.0, fourth = 0.0;
    int n = 0;
    for (int i = 1; i <= a.natom; ++i) {
      if (i % 2 != parity) continue;
      for (int c = 1; c <= 3; ++c) {
        const double z = double(at3(a.vel.data(), i)[c]) / sigma;
        var += z * z;
        fourth += z * z * z * z;
        inside += std::fabs(z) < 1.0 ? 1.0 : 0.0;
        ++n;
      }
    }
    var /= n;
    fourth /= n;
    inside /= n;
    EXPECT_NEAR(var, 1.0, 4.0 * std::sqrt(2.0 / n)) << "mass " << m;
    EXPECT_NEAR(fourth, 3.0, 4.0 * std::sqrt(96.0 / n)) << "mass " << m;  // normal kurtosis
    EXPECT_NEAR(inside, 0.6827, 4.0 * std::sqrt(0.6827 * 0.3173 / n)) << "mass " << m;
  }
}

TEST(InitVelocity, AtOrBelowTheLowestTemperatureEveryAtomIsAtRest) {
  for (float T : {0.0f, 0.00005f}) {
    zxtest::RunDir run;
    Atoms a(6, 12.0f, 1.0f);
    a.vel.assign(a.vel.size(), 7.0f);
    a.draw(T);
    for (size_t k = 1; k < a.vel.size(); ++k) EXPECT_EQ(a.vel[k], 0.0f) << T;
  }
}

// One moving atom loses its own velocity with the centre of mass, and no moving atom leaves
// no degree of freedom: the temperature is reported as 0 and nothing divides.
TEST(InitVelocity, NoKineticEnergyLeftIsReportedNotDivided) {
  for (int nFixed : {3, 4}) {
    zxtest::RunDir run;
    Atoms a(4, 12.0f, 16.0f, nFixed);
    a.draw(300.0f);
    for (float v : a.vel) EXPECT_EQ(v, 0.0f) << nFixed;
    const std::string log = run.log();
    EXPECT_NE(log.find("WARNING!"), std::string::npos) << nFixed;
    EXPECT_EQ(log.find("nan"), std::string::npos) << log;
    EXPECT_EQ(log.find("inf"), std::string::npos) << log;
  }
}

TEST(InitZeroCMvelocity, RemovesMomentumOfAllAtomsAndRestoresTheKineticSum) {
  zxtest::RunDir run;
  Atoms a(10, 12.0f, 1.0f);
  for (int k = 1; k <= 3 * a.natom; ++k) a.vel[size_t(k)] = 0.3f * float(k % 7) - 0.5f;
  double p0[4], s0, p1[4], s1;
  a.sums(p0, s0);
  zx::initZeroCMvelocity(a.natom, a.mass.data(), a.vel.data());
  a.sums(p1, s1);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(p1[c], 0.0, 1e-4);
  EXPECT_NEAR(s1, s0, s0 * 1e-5);
  EXPECT_EQ(run.log().find("WARNING!"), std::string::npos);

  // All atoms moving together: nothing is left to scale.
  a.vel.assign(a.vel.size(), 0.25f);
  zx::initZeroCMvelocity(a.natom, a.mass.data(), a.vel.data());
  for (size_t k = 1; k < a.vel.size(); ++k) EXPECT_EQ(a.vel[k], 0.0f);
  EXPECT_NE(run.log().find("WARNING!"), std::string::npos);
}

TEST(ZeroAllAtomForce, ListedForcesSumToZeroOthersKept) {
  std::vector<float> f = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1};
  const int list[] = {0, 1, 3};
  zx::zeroAllAtomForce(2, list, f.data());
  const std::vector<float> want = {0, -3, -3, -3, 4, 5, 6, 3, 3, 3, -1, -1, -1};
  EXPECT_EQ(f, want);
  zx::zeroAllAtomForce(0, list, f.data());
  EXPECT_EQ(f, want);
}

}  // namespace
