#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/integrator/mdTimeStep.h"
#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/shake.h"
#include "records/defgeom.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "../mdFragment.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// The fragment's bonds as the topology's bond list (defgeom12), which the driver's step and
// the dynamics start read.
void topologyBondsOf(const zxtest::MdFragment& frag) {
  zx::defgeom12.nbond12 = frag.nbond;
  zx::defgeom12.nbond12nH = frag.nbondNoH;
  std::copy(frag.bond.begin(), frag.bond.end(), zx::defgeom12.bond12List12);
  std::copy(frag.bPar.begin(), frag.bPar.end(), zx::defgeom12.bPar);
}

// 1000 steps of 1 fs at 300 K of the dipeptide: SHAKE converges, the other bonds keep moving,
// and every constrained bond is at its length b0 within the tolerance (1e-4 Å) at the end.
// At every step, the bonds with hydrogen are within a fifth of the tolerance: a converged
// sweep leaves a bond to hydrogen only the share of its siblings' last corrections (each at
// most the tolerance) that their heavy atom takes, about a thirteenth (4e-6 Å measured; a
// sweep that counted as converged when only one of the two atoms' corrections was within
// the tolerance left 7.5e-5 Å). The bonds of the heavy atoms, coupled through their shared
// atoms, reach about the tolerance (1.2e-4 Å measured).
TEST(Shake, HoldsTheConstrainedBondsOfADipeptideOver1000Steps) {
  struct Case {
    int mode;
    bool allBonds;
    double bound;  // Å, at every step
  };
  for (const Case c : {Case{1, false, 2e-5}, Case{2, true, 2e-4}}) {
    zxtest::RunDir run;
    zxtest::LinkFragmentStages link;
    const zxtest::MdFragment frag = zxtest::leuSerFragment();
    ASSERT_EQ(frag.natom, 30);
    ASSERT_GT(frag.nbond - frag.nbondNoH, 10);  // the hydrogens
    zxtest::loadFragment(frag);
    zx::shake01.shake = c.mode;
    zx::mdrungv.mdTimeStep = 0.001f;
    zx::initMDStart(300.0f);
    const int from = c.allBonds ? 1 : frag.nbondNoH + 1;
    double worst = 0.0, freeMoves = 0.0;
    bool converged = true;
    zxtest::runSteps(frag, 1000, 0.001f, [&](int, float) {
      worst = std::max(worst, zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, from, frag.nbond));
      if (!c.allBonds)
        freeMoves = std::max(freeMoves, zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, 1, frag.nbondNoH));
      converged = converged && zx::shake01.shakeOK == 1;
    });
    EXPECT_LT(worst, c.bound) << "mode " << c.mode;
    for (int b = from; b <= frag.nbond; ++b)
      EXPECT_LE(zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, b, b), zx::shake01.shakeTol)
          << "mode " << c.mode << " bond " << b;
    EXPECT_TRUE(converged) << "mode " << c.mode;
    EXPECT_EQ(zx::shake01.nShBond, frag.nbond - from + 1);
    if (!c.allBonds) {
      EXPECT_GT(freeMoves, 5e-3);
    }
    const double T = double(zx::tempFac) * zxtest::kineticSum(frag, zx::mdatvel.atomVel) /
                     (3.0 * frag.natom - zx::shake01.nShBond);
    EXPECT_GT(T, 100.0);
    EXPECT_LT(T, 600.0);
    EXPECT_EQ(run.log().find("Shake exeeds"), std::string::npos);
  }
}

// The driver's form of the step reads the bond list of the topology.
TEST(Shake, DriverFormConstrainsTheTopologyBonds) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::loadFragment(frag);
  topologyBondsOf(frag);
  zx::shake01.shake = 2;
  zx::mdrungv.mdTimeStep = 0.001f;
  zx::initMDStart(300.0f);
  for (int step = 1; step <= 100; ++step) {
    zxtest::fragmentForces(zx::mdatxyz.atomXYZmd, zx::enforceft.atomForceTot);
    zx::mdTimeStepProp01(zx::moveatom.nmoveatom, zx::moveatom.moveAtomList, zx::moveatom.mvFlag,
                         0.001f);
  }
  EXPECT_EQ(zx::shake01.nShBond, frag.nbond);
  EXPECT_LT(zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, 1, frag.nbond), 1e-3);
}

// A start off the lengths SHAKE holds (every hydrogen 0.05 A short of its bond, as the
// completed molecule's X-H bonds are): the dynamics start puts the bonds on their lengths
// (the working set keeps its own), takes the velocity along them away and scales the rest
// to the start temperature over the degrees of freedom the run counts, so the first step
// has nothing to pull and its temperature is the start's, at 0.5, 1 and 2 fs.
TEST(Shake, DynamicsStartStandsOnTheConstraints) {
  for (const float dt : {0.0005f, 0.001f, 0.002f}) {
    zxtest::RunDir run;
    zxtest::LinkFragmentStages link;
    const zxtest::MdFragment frag = zxtest::leuSerFragment();
    zxtest::MdFragment start = frag;
    for (int b = frag.nbondNoH + 1; b <= frag.nbond; ++b) {
      int h = frag.bond[size_t(2 * b - 1)], x = frag.bond[size_t(2 * b)];
      if (frag.isH[size_t(h)] == 0) std::swap(h, x);
      const float s = 0.05f / frag.bPar[size_t(2 * b)];
      for (int c = 1; c <= 3; ++c)
        at3(start.xyz.data(), h)[c] -= s * (at3(frag.xyz.data(), h)[c] - at3(frag.xyz.data(), x)[c]);
    }
    zxtest::loadFragment(start);
    topologyBondsOf(frag);
    zx::shake01.shake = 1;
    const int nHeld = frag.nbond - frag.nbondNoH;
    const int nDOF = zx::moveatom.nAtFreedomDg = 3 * frag.natom - nHeld;
    zx::mdrungv.mdTimeStep = dt;
    ASSERT_GT(zxtest::maxBondError(frag, zx::pdbinfo4.atomXYZ, frag.nbondNoH + 1, frag.nbond), 0.049);
    zx::initMDStart(300.0f);

    EXPECT_LT(zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, frag.nbondNoH + 1, frag.nbond), 2e-4) << dt;
    EXPECT_TRUE(std::equal(start.xyz.begin() + 1, start.xyz.end(), zx::pdbinfo4.atomXYZ + 1));
    double worstAlong = 0.0;
    for (int b = frag.nbondNoH + 1; b <= frag.nbond; ++b) {
      const int i = frag.bond[size_t(2 * b - 1)], j = frag.bond[size_t(2 * b)];
      double rv = 0.0, r2 = 0.0;
      for (int c = 1; c <= 3; ++c) {
        const double r = double(at3(zx::mdatxyz.atomXYZmd, i)[c]) - double(at3(zx::mdatxyz.atomXYZmd, j)[c]);
        rv += r * (double(at3(zx::mdatvel.atomVel, i)[c]) - double(at3(zx::mdatvel.atomVel, j)[c]));
        r2 += r * r;
      }
      worstAlong = std::max(worstAlong, std::fabs(rv) / std::sqrt(r2));
    }
    EXPECT_LT(worstAlong, 5e-3) << dt;  // A/ps, of thermal velocities of about 2 A/ps
    const double T0 = double(zx::tempFac) * zxtest::kineticSum(frag, zx::mdatvel.atomVel) / nDOF;
    EXPECT_NEAR(T0, 300.0, 0.05) << dt;

    zxtest::runSteps(frag, 1, dt, [](int, float) {});
    const double T1 = double(zx::tempFac) * zxtest::kineticSum(frag, zx::mdatvel.atomVelp) / nDOF;
    EXPECT_NEAR(T1, 300.0, 5.0) << dt;
    EXPECT_LT(zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, frag.nbondNoH + 1, frag.nbond), 2e-4) << dt;
  }
}

// With the superposition on, SHAKE still works against the coordinates at the start of the
// step and the velocities follow from the final positions: the bonds hold, the step's
// velocity is its displacement over dt, and it carries no momentum and no angular momentum.
TEST(Shake, WithZeroRotTheBondsHoldAndTheVelocitiesAreTheSteps) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::loadFragment(frag);
  zx::shake01.shake = 1;
  zx::option_par.OPT_zeroRot = 1;
  const float dt = 0.001f;
  zx::mdrungv.mdTimeStep = dt;
  zx::initMDStart(300.0f);
  const int n = frag.natom;
  const double ke0 = zxtest::kineticSum(frag, zx::mdatvel.atomVel);
  std::vector<float> before(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 3 * n + 1);
  double worst = 0.0, worstV = 0.0, worstP = 0.0, worstL = 0.0;
  zxtest::runSteps(frag, 300, dt, [&](int, float) {
    worst = std::max(worst, zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, frag.nbondNoH + 1, frag.nbond));
    double p[4] = {0, 0, 0, 0}, L[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0}, m = 0.0, scale = 0.0;
    for (int i = 1; i <= n; ++i) {
      m += double(frag.mass[size_t(i)]);
      for (int k = 1; k <= 3; ++k) c[k] += double(frag.mass[size_t(i)] * at3(before.data(), i)[k]);
    }
    for (int i = 1; i <= n; ++i) {
      const float* v = at3(zx::mdatvel.atomVelp, i);
      double x[4];
      for (int k = 1; k <= 3; ++k) {
        const double disp = (double(at3(zx::mdatxyz.atomXYZmd, i)[k]) - double(at3(before.data(), i)[k])) / double(dt);
        worstV = std::max(worstV, std::fabs(disp - double(v[k])));
        p[k] += double(frag.mass[size_t(i)] * v[k]);
        x[k] = double(at3(before.data(), i)[k]) - c[k] / m;
      }
      const double mi = frag.mass[size_t(i)];
      L[1] += mi * (x[2] * double(v[3]) - x[3] * double(v[2]));
      L[2] += mi * (x[3] * double(v[1]) - x[1] * double(v[3]));
      L[3] += mi * (x[1] * double(v[2]) - x[2] * double(v[1]));
      scale += mi * std::sqrt(x[1] * x[1] + x[2] * x[2] + x[3] * x[3]) *
               std::sqrt(double(v[1]) * double(v[1]) + double(v[2]) * double(v[2]) + double(v[3]) * double(v[3]));
    }
    for (int k = 1; k <= 3; ++k) {
      worstP = std::max(worstP, std::fabs(p[k]) / scale);
      worstL = std::max(worstL, std::fabs(L[k]) / scale);
    }
    before.assign(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 3 * n + 1);
  });
  EXPECT_LT(worst, 1e-3);
  EXPECT_LT(worstV, 0.05);  // Å/ps: float rounding of a 1e-3 ps step on coordinates of ~10 Å
  EXPECT_LT(worstP, 1e-3);
  EXPECT_LT(worstL, 1e-3);
  EXPECT_GT(zxtest::kineticSum(frag, zx::mdatvel.atomVel), 0.3 * ke0);  // still moving
}

// shakeBonds on small hand-made cases.
struct Pair {
  std::vector<float> ref, xyz, mass;
  std::vector<int> mv;
  int pairs[3] = {0, 1, 2};
  float bPar[3] = {0, 0, 1.0f};
  int nSh = -1, ok = -1;
  void shake(int mode, int nbondNoH = 0) {
    zx::shakeBonds(mode, 1, nbondNoH, nSh, pairs, bPar, 100, 0.0001f, mv.data(), mass.data(),
                   ref.data(), xyz.data(), ok);
  }
  double length() const {
    double d2 = 0.0;
    for (int k = 1; k <= 3; ++k) d2 += std::pow(double(xyz[size_t(k)]) - double(xyz[size_t(3 + k)]), 2);
    return std::sqrt(d2);
  }
};
Pair stretched(int mv1, int mv2) {
  return Pair{{0, 0, 0, 0, 1.0f, 0, 0}, {0, 0.01f, 0.02f, 0, 1.1f, 0.05f, 0}, {0, 2.0f, 6.0f}, {0, mv1, mv2}};
}

TEST(ShakeBonds, MassWeightedAndMovingAtomTakesTheWholeCorrection) {
  zxtest::RunDir run;
  Pair both = stretched(1, 1);
  both.shake(2);
  EXPECT_EQ(both.nSh, 1);
  EXPECT_EQ(both.ok, 1);
  EXPECT_NEAR(both.length(), 1.0, 1e-4);
  // The centre of mass stays where it was.
  for (int k = 1; k <= 3; ++k)
    EXPECT_NEAR(2.0 * double(both.xyz[size_t(k)]) + 6.0 * double(both.xyz[size_t(3 + k)]),
                2.0 * double(stretched(1, 1).xyz[size_t(k)]) + 6.0 * double(stretched(1, 1).xyz[size_t(3 + k)]), 1e-5);

  for (int moving : {1, 2}) {
    Pair p = stretched(moving == 1, moving == 2);
    const Pair p0 = p;
    p.shake(2);
    EXPECT_NEAR(p.length(), 1.0, 1e-4) << moving;
    const int fixedAt = moving == 1 ? 3 : 0;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(p.xyz[size_t(fixedAt + k)], p0.xyz[size_t(fixedAt + k)]);
  }
}

TEST(ShakeBonds, ModesAndTheBondsTheyTake) {
  zxtest::RunDir run;
  Pair p = stretched(1, 1);
  const Pair p0 = p;
  p.shake(0);
  EXPECT_EQ(p.nSh, 0);
  EXPECT_EQ(p.ok, 1);
  p.shake(-2);
  p.shake(1, 1);  // the one bond has no hydrogen: nothing to constrain
  EXPECT_EQ(p.nSh, 0);
  EXPECT_EQ(p.ok, 1);
  EXPECT_EQ(p.xyz, p0.xyz);
  p.shake(1, 0);  // now it counts as a bond with hydrogen
  EXPECT_EQ(p.nSh, 1);
  EXPECT_NEAR(p.length(), 1.0, 1e-4);
  EXPECT_EQ(zx::shbondvec.shbondvec[4], 1.0f);  // |r|² of the reference, b0²
  EXPECT_EQ(zx::shbondvec.shbondvec[5], 1.0f);
}

// A bond between two fixed atoms never changes but its correction keeps every sweep
// unconverged: all 100 sweeps run, the message reports 101 and the run goes on.
TEST(ShakeBonds, FixedPairOffLengthExhaustsTheSweeps) {
  zxtest::RunDir run;
  Pair p = stretched(0, 0);
  const Pair p0 = p;
  p.shake(2);
  EXPECT_EQ(p.ok, 0);
  EXPECT_EQ(p.xyz, p0.xyz);
  EXPECT_NE(run.log().find("Shake exeeds maxNumb Iterations: 101"), std::string::npos) << run.log();
}

TEST(ShakeBonds, NoRealSolutionStopsTheRun) {
  zxtest::RunDir run;
  Pair p{{0, 0, 0, 0, 1.0f, 0, 0}, {0, 0, 0, 0, 0.1f, 2.0f, 0}, {0, 1.0f, 1.0f}, {0, 1, 1}};
  try {
    p.shake(2);
    FAIL() << "no stop";
  } catch (const zx::RunStop& stop) {
    EXPECT_EQ(stop.status, zx::exitFatal);
  }
  const std::string log = run.log();
  EXPECT_NE(log.find("SHAKE failure ... MAXshift exeeded ..."), std::string::npos);
  EXPECT_NE(log.find("FATAL ERROR equilibrate, decrease Temp, decrease integr dt time..!"),
            std::string::npos);
  EXPECT_NE(run.out().find("Error:SHAKE failure: a bond constraint moved an atom too far in one step: minimise the "
                           "structure first"),
            std::string::npos)
      << run.out();
  // from a restart file, its velocities are named as the likely cause
  zx::option_par.OPT_mdRestart = 1;
  zx::filedat03.mdRestXYZVfile = "./mdXYZVin.pdb";
  Pair q{{0, 0, 0, 0, 1.0f, 0, 0}, {0, 0, 0, 0, 0.1f, 2.0f, 0}, {0, 1.0f, 1.0f}, {0, 1, 1}};
  EXPECT_THROW(q.shake(2), zx::RunStop);
  EXPECT_NE(run.out().find("the dynamics started from the restart file ./mdXYZVin.pdb ($mdRestart): its velocities may "
                           "be the cause"),
            std::string::npos)
      << run.out();
}

TEST(ShakeBonds, MoreBondsThanTheCapacityStopTheRun) {
  zxtest::RunDir run;
  const int n = zx::nShBondMX + 1;
  std::vector<int> pairs(size_t(2 * n + 1), 1), mv = {0, 1, 1};
  std::vector<float> bPar(size_t(2 * n + 1), 1.0f), mass = {0, 1, 1}, xyz(7, 0.0f);
  int nSh = 0, ok = 0;
  EXPECT_THROW(zx::shakeBonds(2, n, 0, nSh, pairs.data(), bPar.data(), 100, 1e-4f, mv.data(),
                              mass.data(), xyz.data(), xyz.data(), ok),
               zx::RunStop);
  EXPECT_NE(run.log().find("shakeBond : ERROR low nShBondMX param: 10000"), std::string::npos);
}

}  // namespace
