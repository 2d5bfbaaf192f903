// Dynamics without temperature coupling on a small protein (villin headpiece, 1VII, completed
// by the program): the total energy is conserved, and a run restarted from its final file
// continues the run it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "dynamics/integrator/mdUnits.h"
#include "energy/hb128Triplets.h"
#include "math/random.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "../mdProteinRun.h"
#include "../mdRunFixture.h"

namespace {

// The total energy of a run at its start and at each output step, ps and kcal/mol.
struct EnergySeries {
  std::vector<double> t, e;
  // Least-squares slope, kcal/mol/ps.
  double drift() const {
    const double n = double(t.size());
    double st = 0, se = 0, stt = 0, ste = 0;
    for (size_t k = 0; k < t.size(); ++k) {
      st += t[k];
      se += e[k];
      stt += t[k] * t[k];
      ste += t[k] * e[k];
    }
    return (n * ste - st * se) / (n * stt - st * st);
  }
  // Root-mean-square distance from the least-squares line, kcal/mol.
  double fluctuation() const {
    const double n = double(t.size()), d = drift();
    double mt = 0, me = 0, s = 0;
    for (size_t k = 0; k < t.size(); ++k) {
      mt += t[k] / n;
      me += e[k] / n;
    }
    for (size_t k = 0; k < t.size(); ++k) {
      const double r = e[k] - me - d * (t[k] - mt);
      s += r * r;
    }
    return std::sqrt(s / n);
  }
  // The series without its start value.
  EnergySeries outputs() const {
    EnergySeries o;
    o.t.assign(t.begin() + 1, t.end());
    o.e.assign(e.begin() + 1, e.end());
    return o;
  }
};

class MdConservation : public zxtest::MdProteinRun {
 protected:
  // The program completes villin and reads `par` (no dynamics); the dynamics stages are then
  // linked as the program links them, with the run log open.
  void completeProtein(const std::string& par) {
    ASSERT_EQ(runProgram(par), 0) << out_;
    ASSERT_EQ(zx::pdbinfo3a.natom, 596);
    openLog();
    zx::linkSystemForceStages();
  }
  // Run parameters without coupling: nSteps time steps of dt, the Coulomb force between the
  // cut-offs every second step, lists every 10 steps, an output record every outer step.
  static void setParameters(int nSteps, float dt) {
    zxtest::setRunParameters(nSteps - 2, 2);
    zx::mdrungv.mdTimeStep = dt;
    zx::mdrungv.ntimeF2 = 2;
    zx::mdrungv.NTV = 0;
  }
  // The potential energy of the start structure with the weights of the dynamics and the
  // kinetic energy of the start velocities (full step), kcal/mol.
  static double startEnergy() {
    const zx::MdStartStages& st = zx::mdStartStages();
    const float* w = zx::enforcewf.fEngWF;
    zx::setHb128TermWeights();
    float eRst = 0, ePotF1 = 0;
    static std::vector<float> rst(size_t(3 * zx::atomMAX + 1)), f1(rst);
    st.fastForces(zx::mdatxyz.atomXYZmd, eRst, rst.data(), ePotF1, f1.data(), true);
    st.coulombR2Force(zx::mdatxyz.atomXYZmd, true);
    double s = 0;
    for (int k = 1; k <= zx::moveatom.nmoveatom; ++k) {
      const int a = zx::moveatom.moveAtomList[k];
      for (int c = 1; c <= 3; ++c) {
        const double v = zx::at3(zx::mdatvel.atomVel, a)[c];
        s += double(zx::pdbinfo3a.atomMass[a]) * v * v;
      }
    }
    return double(ePotF1) + double(w[7] * zx::enforcef2.engCOULR2) + s * double(zx::kinEngFac);
  }
  // One dynamics call from the start of initMDStart at T: the energy series of the call.
  static EnergySeries runFrom(float T, bool withStart = true) {
    testing::internal::CaptureStdout();
    zx::initMDStart(T);
    EnergySeries s;
    if (withStart) {
      s.t.push_back(double(zx::mdrungv.nstepTotal) * double(zx::mdrungv.mdTimeStep));
      s.e.push_back(startEnergy());
    }
    zxtest::callMdRun(T, T);
    testing::internal::GetCapturedStdout();
    const int every = zx::mdrungv.nwtra;
    const int offset = zx::mdrungv.nstepTotal - zx::mdrungv.nstep;
    for (int k = 1; k <= zx::engtra01.nSnap; ++k) {
      s.t.push_back(double(offset + k * every) * double(zx::mdrungv.mdTimeStep));
      s.e.push_back(double(zx::engtra02.engTra[k][11]) + double(zx::engtra02.engTra[k][12]));
    }
    return s;
  }
};

// Without coupling and with "hBond128" 0.0 (the hb128 term is not continuous at its cut-off),
// at 0.5 and 1 fs: the total energy at the first output against the start (the start's
// half kick), its fluctuation about its trend (first order in dt: the kinetic energy is
// that of the last half step) and its drift. Bounds: a small multiple of what this code
// measures (jump 9.2 and 30.4 kcal/mol, fluctuation 6.0 and 11.7 kcal/mol, drift 10.0 and
// −0.7 kcal/mol/ps over 0.25 ps). A start without its half kick doubles the jump; a force
// twice its gradient (bonds, angles, torsions or the pair terms) breaks the first-order
// fluctuation, raises it beyond its bound or drifts by 50 kcal/mol/ps and more. Then the
// same run with the hb128 term on: its drift is reported.
TEST_F(MdConservation, TotalEnergyIsConservedWithoutCoupling) {
  ZX_RELEASE_BUILD_ONLY();
  completeProtein("$hBond128 0.0\n");
  const zx::RandomState seed = zx::randomState;
  struct Bound {
    float dt;
    double jump, fluctuation;
  };
  const Bound bounds[] = {{0.0005f, 1.3 * 9.2, 1.3 * 6.0}, {0.001f, 1.3 * 30.4, 1.3 * 11.7}};
  double fluct[2];
  for (int b = 0; b < 2; ++b) {
    const float dt = bounds[b].dt;
    zx::randomState = seed;
    setParameters(int(0.25f / dt + 0.5f), dt);
    const EnergySeries s = runFrom(300.0f);
    const EnergySeries out = s.outputs();
    const double jump = out.e[0] - s.e[0];
    fluct[b] = out.fluctuation();
    std::printf("hBond128 0.0, dt %g ps: jump %.3f kcal/mol, fluctuation %.3f kcal/mol, drift "
                "%.3f kcal/mol/ps\n",
                double(dt), jump, fluct[b], out.drift());
    EXPECT_LE(std::fabs(jump), bounds[b].jump) << dt;
    EXPECT_LE(fluct[b], bounds[b].fluctuation) << dt;
    EXPECT_LE(std::fabs(out.drift()), 30.0) << dt;
  }
  EXPECT_NEAR(fluct[1] / fluct[0], 2.0, 0.3);

  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  completeProtein("");
  setParameters(250, 0.001f);
  const EnergySeries on = runFrom(300.0f).outputs();
  std::printf("hBond128 1.5, dt 0.001 ps: fluctuation %.3f kcal/mol, drift %.3f kcal/mol/ps\n",
              on.fluctuation(), on.drift());
  RecordProperty("hb128DriftKcalPerMolPs", std::to_string(on.drift()));
  EXPECT_TRUE(std::isfinite(on.drift()));
}

// A run of 2N steps against a run of N steps and a restart of N steps from its final file,
// with the same settings (SHAKE on the bonds with hydrogen, the hb128 term on, no coupling;
// N a multiple of the list-update interval and of the two-step outer step): the restarted
// half continues the run. Its total energy stays at the continuous run's, step by step,
// within that run's own largest step-to-step change, and on average within a tenth of it;
// after 10 steps its atoms are within 0.01 A of the continuous run's (the file keeps three
// decimals).
TEST_F(MdConservation, RestartContinuesTheRun) {
  completeProtein("$shake 1\n");
  const int N = 100, n3 = 3 * zx::pdbinfo3a.natom;
  const zx::RandomState seed = zx::randomState;
  setParameters(2 * N, 0.001f);
  const EnergySeries whole = runFrom(300.0f, false);
  ASSERT_EQ(int(whole.e.size()), N);
  const float* at = zx::xyztra04.snapXYZ + size_t(n3) * size_t((N + 10) / 2 - 1);
  const std::vector<float> after10(at + 1, at + 1 + n3);  // step N + 10

  zx::randomState = seed;
  setParameters(N, 0.001f);
  const EnergySeries first = runFrom(300.0f, false);
  for (int k = 0; k < N / 2; ++k) ASSERT_EQ(first.e[size_t(k)], whole.e[size_t(k)]) << k;
  zx::option_par.OPT_mdRestart = 1;
  zx::filedat03.mdRestXYZVfile = "./molMdFin.pdb";
  setParameters(N, 0.001f);
  const EnergySeries second = runFrom(300.0f, false);
  ASSERT_EQ(zx::mdrungv.nstepTotal, 2 * N);
  ASSERT_EQ(int(second.e.size()), N / 2);
  EXPECT_DOUBLE_EQ(second.t[0], whole.t[size_t(N / 2)]);

  double maxStep = 0, meanDiff = 0;
  for (size_t k = 1; k < whole.e.size(); ++k)
    maxStep = std::max(maxStep, std::fabs(whole.e[k] - whole.e[k - 1]));
  for (size_t k = 0; k < second.e.size(); ++k) {
    const double d = second.e[k] - whole.e[size_t(N / 2) + k];
    EXPECT_LE(std::fabs(d), maxStep) << k;
    meanDiff += d / double(second.e.size());
  }
  EXPECT_LE(std::fabs(meanDiff), 0.1 * maxStep);
  const float* x10 = zx::xyztra04.snapXYZ + size_t(n3) * 4;  // the restart's step 10
  float worst = 0.0f;
  for (int k = 1; k <= n3; ++k) worst = std::max(worst, std::fabs(x10[k] - after10[size_t(k - 1)]));
  std::printf("restart: mean energy difference %.3f kcal/mol (largest step-to-step change %.3f),"
              " positions after 10 steps within %.4f A\n",
              meanDiff, maxStep, double(worst));
  EXPECT_LE(worst, 0.01f);
}

}  // namespace
