#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/integrator/mdUnits.h"
#include "math/random.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "../mdFragment.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// Two atoms of masses 2 and 4 amu on the fragment's stages, with the given stages replaced.
template <class Edit>
void loadTwoAtoms(Edit edit, float r = 1.0f) {
  zxtest::loadFragment(zxtest::twoAtomBond(2.0f, 4.0f, 1.0f, 1.0f, r));
  zx::MdStartStages s = zx::mdStartStages();
  edit(s);
  zx::setMdStartStages(s);
}
void keepStages(zx::MdStartStages&) {}

// The start on the dipeptide: coordinates taken over, velocities at exactly T over 3·natom
// degrees of freedom, and the half-step velocities ∓ (dt·418.4·0.5/m)·F with the forces of
// the force field at the start coordinates.
TEST(InitMDStart, TakesCoordinatesDrawsVelocitiesAndHalfStepsFromTheStartForces) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::loadFragment(frag);
  zx::mdrungv.mdTimeStep = 0.001f;
  zx::initMDStart(300.0f);

  const int n = frag.natom;
  EXPECT_TRUE(std::equal(frag.xyz.begin(), frag.xyz.end(), zx::mdatxyz.atomXYZmd));
  EXPECT_NEAR(double(zx::tempFac) * zxtest::kineticSum(frag, zx::mdatvel.atomVel) / (3.0 * n),
              300.0, 300.0 * 1e-5);
  std::vector<float> f(size_t(3 * n + 1));
  zxtest::fragmentForces(frag.xyz.data(), f.data());
  float fmax = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float x = 0.001f * zx::accelFac * 0.5f / frag.mass[size_t(i)];
    for (int c = 1; c <= 3; ++c) {
      const float fc = at3(f.data(), i)[c], v = at3(zx::mdatvel.atomVel, i)[c];
      fmax = std::max(fmax, std::fabs(fc));
      EXPECT_EQ(at3(zx::enforceft.atomForceTot, i)[c], fc);
      EXPECT_EQ(at3(zx::mdatvel.atomVelm, i)[c], v - x * fc);
      EXPECT_EQ(at3(zx::mdatvel.atomVelp, i)[c], v + x * fc);
    }
  }
  EXPECT_GT(fmax, 1.0f);  // the torsions are off their minima: a real start force
  const std::string log = run.log();
  const size_t start = log.find("*    initMDStart: start       *");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(log.rfind("* * * * * * * * * * * * * * * *", start), 0u);
  EXPECT_GT(log.find("initMDStart: DONE initMDStart:"), log.find("initVelocity: VCmass:"));
}

// Level weights and moving atoms only: F = F1 + w7·F(R1-R2) + w9·F(solvation), at rest.
const float fastF = 2.0f, coulF = 3.0f, solvF = 5.0f;
std::vector<float> coulArr, solvArr;
void constFast(const float*, float& e, float*, float& ePot, float* f1, bool) {
  e = ePot = 0.0f;
  std::fill_n(f1 + 1, 3 * zx::pdbinfo3a.natom, fastF);
}
const float* constCoul(const float*, bool) { return coulArr.data(); }
const float* constSolv(const float*) { return solvArr.data(); }

TEST(InitMDStart, WeighsTheForceLevelsAndTouchesOnlyMovingAtoms) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  coulArr.assign(3 * zx::atomMAX + 1, coulF);
  solvArr.assign(3 * zx::atomMAX + 1, solvF);
  loadTwoAtoms([](zx::MdStartStages& s) {
    s.fastForces = constFast;
    s.coulombR2Force = constCoul;
    s.solvationForce = constSolv;
  });
  zx::moveatom.nmoveatom = 1;  // atom 2 fixed
  zx::moveatom.mvFlag[2] = 0;
  zx::enforcewf.fEngWF[7] = 0.5f;
  zx::enforcewf.fEngWF[9] = 0.25f;
  zx::mdrungv.mdTimeStep = 0.002f;
  for (int c = 1; c <= 3; ++c) at3(zx::mdatvel.atomVelm, 2)[c] = at3(zx::mdatvel.atomVelp, 2)[c] = 9.0f;

  for (int solv : {0, 1}) {
    zx::option_par.OPT_SolvGS = solv;
    zx::initMDStart(0.0f);
    const float fTot = fastF + 0.5f * coulF + (solv ? 0.25f * solvF : 0.0f);
    const float x = 0.002f * zx::accelFac * 0.5f / 2.0f;
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(at3(zx::enforcef02.atomForceF2, 1)[c], 0.5f * coulF);
      EXPECT_EQ(at3(zx::enforcef03.atomForceF3, 1)[c], solv ? 0.25f * solvF : 0.0f);
      EXPECT_EQ(at3(zx::enforceft.atomForceTot, 1)[c], fTot) << solv;
      EXPECT_EQ(at3(zx::mdatvel.atomVel, 1)[c], 0.0f);
      EXPECT_FLOAT_EQ(at3(zx::mdatvel.atomVelm, 1)[c], -x * fTot);
      EXPECT_FLOAT_EQ(at3(zx::mdatvel.atomVelp, 1)[c], x * fTot);
      EXPECT_EQ(at3(zx::mdatvel.atomVelm, 2)[c], 9.0f);
      EXPECT_EQ(at3(zx::enforceft.atomForceTot, 2)[c], 0.0f);
    }
  }
}

// The start gives the triplets their class weights without the global factor.
void threeTriplets(const float*) {
  zx::hb128_03.nHBbondHxY = 3;
  const int type[] = {0, 1, 2, 1};
  std::copy(type, type + 4, zx::hb128_04.hb128TypeList);
}

TEST(InitMDStart, Hb128TripletsGetTheirClassWeights) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  loadTwoAtoms([](zx::MdStartStages& s) { s.buildHb128Triplets = threeTriplets; });
  zx::option_par.OPT_hBond128 = 1;
  zx::enforcewf.fEngWF[10] = 0.7f;
  zx::enforcewf.fEngWF[11] = 0.4f;
  zx::hb128_04.hB128WfScaleALL = 2.0f;
  zx::initMDStart(0.0f);
  EXPECT_EQ(zx::hb128_04.hB128WfList[1], 0.7f);
  EXPECT_EQ(zx::hb128_04.hB128WfList[2], 0.4f);
  EXPECT_EQ(zx::hb128_04.hB128WfList[3], 0.7f);
}

// Restart: the file's coordinates and velocities are taken, no velocity is drawn; the file's
// velocity is the half step before the start, which the first step kicks by a whole step.
std::string restartName;
void fakeRestart(const zx::Text<80>& file, int natom, float* xyz, float* vel, int& nRec,
                 int& nstepTotal) {
  restartName = file.str();
  for (int k = 1; k <= 3 * natom; ++k) {
    xyz[k] = 0.5f * float(k);
    vel[k] = 0.1f * float(k + 1);
  }
  nRec = 17;
  nstepTotal = 4000;
}

TEST(InitMDStart, RestartTakesTheFilesCoordinatesAndVelocities) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  loadTwoAtoms([](zx::MdStartStages& s) { s.readRestart = fakeRestart; });
  zx::option_par.OPT_mdRestart = 1;
  zx::filedat03.mdRestXYZVfile = "prot_fin.pdb";
  zx::mdrungv.mdTimeStep = 0.001f;
  zx::initMDStart(300.0f);
  EXPECT_EQ(restartName, "prot_fin.pdb");
  EXPECT_EQ(zx::filedat10.nRecPdb, 17);
  EXPECT_EQ(zx::mdrungv.nstepTotal, 4000);
  EXPECT_EQ(zx::randomState.firstCall, 1);  // the random stream is untouched
  std::vector<float> f(7);
  zxtest::fragmentForces(zx::pdbinfo4.atomXYZ, f.data());
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(zx::pdbinfo4.atomXYZ[k], 0.5f * float(k));
    EXPECT_EQ(zx::mdatxyz.atomXYZmd[k], 0.5f * float(k));
    const float v = 0.1f * float(k + 1);
    const float x = 0.001f * zx::accelFac * 0.5f / (k <= 3 ? 2.0f : 4.0f) * f[size_t(k)];
    EXPECT_EQ(zx::mdatvel.atomVelm[k], v);
    EXPECT_EQ(zx::mdatvel.atomVel[k], v + x);
    EXPECT_EQ(zx::mdatvel.atomVelp[k], v + x + x);
  }
}

// A negative shake value stops the start before it changes anything.
TEST(InitMDStart, NegativeShakeIsRefusedBeforeAnythingMoves) {
  zxtest::RunDir run;
  zxtest::LinkFragmentStages link;
  loadTwoAtoms(keepStages, 1.2f);
  zx::shake01.shake = -1;
  try {
    zx::initMDStart(300.0f);
    FAIL() << "no stop";
  } catch (const zx::RunStop& stop) {
    EXPECT_EQ(stop.status, zx::exitFatal);
  }
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(zx::mdatxyz.atomXYZmd[k], 0.0f);
    EXPECT_EQ(zx::mdatvel.atomVel[k], 0.0f);
  }
  EXPECT_NE(run.log().find("initMDStart: ERROR! negative shake value:"), std::string::npos);
  EXPECT_NE(run.out().find("Error: initMDStart: negative shake value:"), std::string::npos);
}

// An unlinked stage is named and stops the run; no start runs on forces it did not make.
TEST(InitMDStart, UnlinkedStageStopsTheRun) {
  struct Case {
    int restart;
    const char* stage;
  };
  for (const Case& c : {Case{0, "pair-list build"}, Case{1, "restart reader"}}) {
    zxtest::RunDir run;
    zxtest::loadFragment(zxtest::twoAtomBond(2.0f, 4.0f, 1.0f, 1.0f, 1.2f));
    const zx::MdStartStages old = zx::setMdStartStages({});
    zx::option_par.OPT_mdRestart = c.restart;
    EXPECT_THROW(zx::initMDStart(300.0f), zx::RunStop);
    zx::setMdStartStages(old);
    EXPECT_NE(run.out().find(std::string("Error: initMDStart: no ") + c.stage), std::string::npos)
        << run.out();
    EXPECT_EQ(zx::mdatvel.atomVel[1], 0.0f);
  }
}

}  // namespace
