#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/integrator/mdTimeStep.h"
#include "dynamics/integrator/mdUnits.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "../mdFragment.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// Three atoms at rest in a constant force field, atom 2 fixed; state set by hand.
struct ThreeAtoms {
  ThreeAtoms() {
    zx::pdbinfo3a.natom = 3;
    zx::moveatom.nmoveatom = 2;
    zx::moveatom.moveAtomList[1] = 1;
    zx::moveatom.moveAtomList[2] = 3;
    zx::moveatom.mvFlag[1] = zx::moveatom.mvFlag[3] = 1;
    for (int i = 1; i <= 3; ++i) {
      zx::pdbinfo3a.atomMass[i] = 2.0f * float(i);
      for (int c = 1; c <= 3; ++c) {
        at3(zx::mdatxyz.atomXYZmd, i)[c] = float(i) + 0.1f * float(c);
        at3(zx::mdatvel.atomVelm, i)[c] = 0.5f - 0.2f * float(c);
        at3(zx::enforceft.atomForceTot, i)[c] = 3.0f * float(c) - 4.0f;
      }
    }
  }
};

// Without SHAKE and superposition the step is the plain leap-frog update, for the moving
// atoms only, and the new half-step velocity becomes the old one.
TEST(MdTimeStepProp01, PlainLeapFrogUpdate) {
  zxtest::RunDir run;
  ThreeAtoms s;
  const float dt = 0.002f;
  std::vector<float> x0(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 10),
      vm0(zx::mdatvel.atomVelm, zx::mdatvel.atomVelm + 10);
  zx::mdTimeStepProp01(2, zx::moveatom.moveAtomList, zx::moveatom.mvFlag, dt, {});
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 3; ++c) {
      const int k = 3 * i - 3 + c;
      if (i == 2) {
        EXPECT_EQ(zx::mdatxyz.atomXYZmd[k], x0[size_t(k)]);
        EXPECT_EQ(zx::mdatvel.atomVelm[k], vm0[size_t(k)]);
        continue;
      }
      const float f = dt * zx::accelFac / zx::pdbinfo3a.atomMass[i];
      const float vp = vm0[size_t(k)] + f * zx::enforceft.atomForceTot[k];
      EXPECT_EQ(zx::mdatvel.atomVelp[k], vp);
      EXPECT_EQ(zx::mdatvel.atomVelm[k], vp);
      EXPECT_EQ(zx::mdatxyz.atomXYZmd[k], x0[size_t(k)] + dt * vp);
      EXPECT_EQ(zx::mdatxyz.NewatomXYZ[k], x0[size_t(k)] + dt * vp);
      EXPECT_EQ(zx::mdatvel.atomVel[k], (vm0[size_t(k)] + vp) * 0.5f);
    }
}

// The one-pass step gives every atom the same bits whether the list runs 1, 2, .., n (done
// over whole arrays) or in another order (atom by atom), over several blocks of atoms and
// with the last atom fixed.
TEST(MdTimeStepProp01, ListInOrderOrNotGivesTheSameBits) {
  zxtest::RunDir run;
  const int natom = 600, nmove = 599;
  struct State {
    std::vector<float> x, xNew, v, vm, vp;
  };
  const auto setUp = [&](bool inOrder) {
    zx::pdbinfo3a.natom = natom;
    zx::moveatom.nmoveatom = nmove;
    for (int i = 1; i <= natom; ++i) zx::moveatom.mvFlag[i] = i <= nmove ? 1 : 0;
    for (int k = 1; k <= nmove; ++k) zx::moveatom.moveAtomList[k] = inOrder ? k : nmove + 1 - k;
    unsigned seed = 2024u;
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 9) / float(1u << 23);  // [0, 1)
    };
    for (int i = 1; i <= natom; ++i) {
      zx::pdbinfo3a.atomMass[i] = 1.0f + 30.0f * next();
      for (int c = 1; c <= 3; ++c) {
        at3(zx::mdatxyz.atomXYZmd, i)[c] = 40.0f * next() - 20.0f;
        at3(zx::mdatxyz.NewatomXYZ, i)[c] = at3(zx::mdatvel.atomVel, i)[c] = -1.0f;
        at3(zx::mdatvel.atomVelm, i)[c] = 20.0f * next() - 10.0f;
        at3(zx::mdatvel.atomVelp, i)[c] = -1.0f;
        at3(zx::enforceft.atomForceTot, i)[c] = 200.0f * next() - 100.0f;
      }
    }
  };
  const auto stepped = [&](bool inOrder) {
    setUp(inOrder);
    zx::mdTimeStepProp01(nmove, zx::moveatom.moveAtomList, zx::moveatom.mvFlag, 0.001f, {});
    const auto copy = [](const float* a) { return std::vector<float>(a, a + 3 * natom + 1); };
    return State{copy(zx::mdatxyz.atomXYZmd), copy(zx::mdatxyz.NewatomXYZ),
                 copy(zx::mdatvel.atomVel), copy(zx::mdatvel.atomVelm),
                 copy(zx::mdatvel.atomVelp)};
  };
  const State a = stepped(true), b = stepped(false);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.xNew, b.xNew);
  EXPECT_EQ(a.v, b.v);
  EXPECT_EQ(a.vm, b.vm);
  EXPECT_EQ(a.vp, b.vp);
  EXPECT_EQ(a.vp[3 * natom], -1.0f);  // the fixed atom is left alone
}

// Rigid-body atoms advance their translational half-step velocity from the force share
// and move with it; their half-step velocity adds the rotational one. Without the body
// arrays the step refuses to run.
TEST(MdTimeStepProp01, RigidBodyAtomsMoveWithTheirTranslationalVelocity) {
  zxtest::RunDir run;
  ThreeAtoms s;
  zx::option_par.OPT_RigidBodyMd = 1;
  std::vector<int> flag = {0, 1, 0, 0};
  std::vector<float> fTrans(10, 1.5f), vTm(10, 0.25f), vTp(10, 0.0f), vRot(10, -0.125f);
  const zx::RigidBodyStep rigid{flag.data(), fTrans.data(), vTm.data(), vTp.data(), vRot.data()};
  const float dt = 0.001f;
  const float x1 = zx::mdatxyz.atomXYZmd[1], vm3 = zx::mdatvel.atomVelm[7];
  zx::mdTimeStepProp01(2, zx::moveatom.moveAtomList, zx::moveatom.mvFlag, dt, {}, &rigid);
  const float vt = 0.25f + dt * zx::accelFac / 2.0f * 1.5f;
  EXPECT_EQ(vTp[1], vt);
  EXPECT_EQ(vTm[1], vt);
  EXPECT_EQ(zx::mdatxyz.atomXYZmd[1], x1 + dt * vt);
  EXPECT_EQ(zx::mdatvel.atomVelp[1], vt + -0.125f);
  EXPECT_EQ(zx::mdatvel.atomVelp[7], vm3 + dt * zx::accelFac / 6.0f * zx::enforceft.atomForceTot[7]);
  EXPECT_EQ(vTp[7], 0.0f);  // atom 3 is in no body

  EXPECT_THROW(zx::mdTimeStepProp01(2, zx::moveatom.moveAtomList, zx::moveatom.mvFlag, dt, {}),
               zx::RunStop);
}

TEST(MdTimeStepProp02, KicksTheListedAtoms) {
  std::vector<float> mass = {0, 2, 4}, force = {0, 1, 2, 3, 4, 5, 6}, vel(7, 1.0f);
  const int list[] = {0, 2};
  zx::mdTimeStepProp02(1, list, 99, mass.data(), 0.01f, force.data(), vel.data());
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(vel[size_t(c)], 1.0f);
    EXPECT_EQ(vel[size_t(3 + c)], 1.0f + 0.01f * zx::accelFac / 4.0f * force[size_t(3 + c)]);
  }
}

// E = K/4·(r² − b0²)²; with r = b0 + x, r² − b0² = 2·b0·x + x², so E = K·b0²·x² + O(x³): a
// spring of k = 2·K·b0² kcal/(mol·Å²), and ω² = 418.4·2·K·b0²/μ (1/ps²), μ = m1·m2/(m1 + m2).
// The cubic and quartic terms shift ω by −(3/4)·(A/b0)² (Landau-Lifshitz), 5e-5 here, and
// leap-frog by (ω·dt)²/24, below 1e-5.
TEST(MdTimeStepProp01, TwoAtomBondOscillatesWithTheAnalyticPeriod) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  const float m1 = 12.011f, m2 = 15.999f, K = 100.0f, b0 = 1.2f, A = 0.01f;
  const zxtest::MdFragment frag = zxtest::twoAtomBond(m1, m2, K, b0, b0 + A);
  zxtest::loadFragment(frag);
  const float dt = 0.0001f;
  zx::mdrungv.mdTimeStep = dt;
  zx::initMDStart(0.0f);

  const double mu = double(m1) * double(m2) / (double(m1) + double(m2));
  const double omega = std::sqrt(418.4 * 2.0 * double(K) * double(b0) * double(b0) / mu);
  const double period = 2.0 * M_PI / omega;
  const int nSteps = int(5.2 * period / double(dt));
  // Turning points: sign changes of the relative velocity along the bond (atomVel is the
  // velocity at the start time of the step, (step − 1)·dt), interpolated linearly.
  std::vector<double> turns;
  double uPrev = 0.0;
  zxtest::runSteps(frag, nSteps, dt, [&](int step, float) {
    const double u = double(zx::mdatvel.atomVel[4]) - double(zx::mdatvel.atomVel[1]);
    if (step > 2 && (u > 0.0) != (uPrev > 0.0))
      turns.push_back((step - 2 + uPrev / (uPrev - u)) * double(dt));
    uPrev = u;
  });
  ASSERT_GE(turns.size(), 9u);
  const double measured = 2.0 * (turns.back() - turns.front()) / double(turns.size() - 1);
  const double shift = 1.0 - 0.75 * double(A) * double(A) / (double(b0) * double(b0));
  EXPECT_NEAR(measured / period, 1.0 / shift, 3e-5) << "measured " << measured << " ps, analytic "
                                                    << period << " ps";
  const double pTot = double(m1) * double(zx::mdatvel.atomVel[1]) + double(m2) * double(zx::mdatvel.atomVel[4]);
  EXPECT_NEAR(pTot, 0.0, 1e-4);
}

// A free rotor of two heavy atoms (300 amu, the weight of free atoms beside rigid bodies)
// 150 Å from the origin, its bond held by SHAKE, no force: its kinetic energy stays what it
// was. A velocity rebuilt as (x(t+dt) − x(t))/dt from coordinates of that size would carry
// their rounding (1.5e-5 Å over 0.5 fs) into every step, and the rotor's kinetic energy
// would wander by tens of per cent.
TEST(MdTimeStepProp01, HeavyRotorUnderShakeKeepsItsKineticEnergy) {
  zxtest::RunDir run;
  const float m = 300.0f, b0 = 1.5f, dt = 0.0005f;
  zxtest::MdFragment frag = zxtest::twoAtomBond(m, m, 100.0f, b0, b0);
  for (int k = 1; k <= 6; ++k) frag.xyz[size_t(k)] += 150.0f + 7.0f * float(k % 3);
  zxtest::loadFragment(frag);
  for (int i = 1; i <= 2; ++i)
    for (int c = 1; c <= 3; ++c) {
      at3(zx::mdatxyz.atomXYZmd, i)[c] = at3(zx::pdbinfo4.atomXYZ, i)[c];
      at3(zx::enforceft.atomForceTot, i)[c] = 0.0f;
      // 1 Å/ps each way along y, and a common drift
      at3(zx::mdatvel.atomVelm, i)[c] = (c == 2 ? (i == 1 ? -1.0f : 1.0f) : 0.0f) + 0.3f;
    }
  zx::shake01.shake = 2;
  const zx::ShakeBondSet bonds = frag.shakeBonds();
  auto kinetic = [&] { return zxtest::kineticSum(frag, zx::mdatvel.atomVelm); };
  const double k0 = kinetic();
  double worst = 0.0;
  for (int s = 1; s <= 4000; ++s) {
    zx::mdTimeStepProp01(2, zx::moveatom.moveAtomList, zx::moveatom.mvFlag, dt, bonds);
    worst = std::max(worst, std::fabs(kinetic() - k0) / k0);
  }
  EXPECT_LT(worst, 5e-3);  // the rounding SHAKE takes out along the bond at each step
  EXPECT_LT(zxtest::maxBondError(frag, zx::mdatxyz.atomXYZmd, 1, 1), 1e-4);
}

// Energy of the dipeptide in vacuum, bonds, angles and torsions, constant energy, 0.5 fs,
// 2000 steps: the total energy drifts by less than 1% of the kinetic energy.
struct Drift {
  double drift, keMean, spread;
};
Drift energyDrift(int shakeMode) {
  zxtest::LinkFragmentStages link;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::loadFragment(frag);
  zx::shake01.shake = shakeMode;
  const float dt = 0.0005f;
  zx::mdrungv.mdTimeStep = dt;
  zx::initMDStart(300.0f);
  const int nSteps = 2000, window = 200;
  std::vector<double> eTot;
  double keSum = 0.0;
  zxtest::runSteps(frag, nSteps, dt, [&](int, float ePot) {
    const double ke = double(zx::kinEngFac) * zxtest::kineticSum(frag, zx::mdatvel.atomVel);
    keSum += ke;
    eTot.push_back(double(ePot) + ke);
  });
  double head = 0.0, tail = 0.0, lo, hi;
  for (int k = 0; k < window; ++k) {
    head += eTot[size_t(k)] / window;
    tail += eTot[size_t(nSteps - window + k)] / window;
  }
  lo = hi = eTot[10];  // after the first steps, in which SHAKE takes out the bond velocities
  for (size_t k = 10; k < eTot.size(); ++k) lo = std::min(lo, eTot[k]), hi = std::max(hi, eTot[k]);
  const double keMean = keSum / nSteps;
  return {std::fabs(tail - head) / keMean, keMean, (hi - lo) / keMean};
}

TEST(MdTimeStepProp01, DipeptideConservesEnergy) {
  for (int mode : {0, 2}) {
    zxtest::RunDir run;
    const Drift d = energyDrift(mode);
    std::printf("[ energy  ] shake %d: drift %.4f%% of the mean kinetic energy %.3f kcal/mol, "
                "spread %.3f%%\n",
                mode, 100.0 * d.drift, d.keMean, 100.0 * d.spread);
    EXPECT_LT(d.drift, 0.01) << "shake " << mode;
    EXPECT_GT(d.keMean, 1.0);
  }
}

}  // namespace
