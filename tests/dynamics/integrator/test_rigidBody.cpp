// Rigid bodies: the rigid-body file, the body atoms and the mass factor, the elastic
// network, the degrees of freedom, and the body step against the mechanics of a rigid body
// (constant force, free rotation about a principal axis, rest, a shifted body).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../model/smallMolecule.h"
#include "../../testutil/testState.h"
#include "../../testutil/testState.h"
#include "dynamics/integrator/mdTimeStep.h"
#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/rigidBody.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

using namespace zxtest;
using zx::at3;

// Six residues N, CA, C (residue r: atoms 3r-2 .. 3r), masses 14, 12, 12, every atom moving.
void setSixResidues() {
  std::vector<SmallAtom> atoms;
  for (int r = 1; r <= 6; ++r)
    for (const char* n : {"N", "CA", "C"}) atoms.push_back({n, r});
  setSmallMolecule(atoms, {});
  for (int i = 1; i <= 18; ++i) zx::pdbinfo3a.atomMass[i] = i % 3 == 1 ? 14.0f : 12.0f;
  moveAllAtoms();
}

void readBodies(RunDir& dir, const std::string& text, int cap = zx::nRigBodyMAX) {
  dir.write("rigBody.inp", text);
  zx::readRigBodyRes("./rigBody.inp", cap, zx::rigbodyd010);
}

Ints bodyRanges() {
  return firstOf(zx::rigbodyd010.rigBodyStEndRes, 2 * zx::rigbodyd010.nRigBody);
}

TEST(RigidBodyFile, BodiesAtomsAndTheMassFactor) {
  RunDir dir;
  setSixResidues();
  zx::option_par.OPT_RigidBodyMd = 1;
  readBodies(dir, "! bodies\n\nRIGB     1   2\n# next\nRIGB     4   4\nEND\nRIGB     5   5\n");
  EXPECT_EQ(bodyRanges(), (Ints{1, 2, 4, 4}));
  const std::string log = dir.log();
  EXPECT_NE(log.find("\n! bodies\n\n"), std::string::npos) << "every line is echoed";
  EXPECT_NE(log.find("\nEND\n"), std::string::npos);
  EXPECT_EQ(log.find("RIGB     5   5"), std::string::npos) << "nothing after END is read";
  zx::initRigBodyAtList(zx::rigbodyd010);
  const zx::Rigbodyd010& b = zx::rigbodyd010;
  EXPECT_EQ(b.nAtRigBody, 9);
  EXPECT_EQ(firstOf(b.startAtInRGB, 2), (Ints{1, 10}));
  EXPECT_EQ(firstOf(b.stopAtInRGB, 2), (Ints{6, 12}));
  EXPECT_EQ(firstOf(b.nAtRigBodySeg, 2), (Ints{6, 3}));
  EXPECT_EQ(firstOf(b.rgbFlag, 18), (Ints{1, 1, 1, 1, 1, 1, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0}));
  // The mean body size, (6 + 3)/2 truncated to 4, multiplies the masses of the free atoms.
  for (int i = 1; i <= 18; ++i) {
    const float m = i % 3 == 1 ? 14.0f : 12.0f;
    EXPECT_EQ(zx::pdbinfo3a.atomMass[i], b.rgbFlag[i] == 0 ? 4.0f * m : m) << i;
  }
  EXPECT_NE(dir.out().find("nAtRigBodyAv per RigBody: 4\n"), std::string::npos) << dir.out();
}

// With the elastic network alone, overlapping bodies are allowed and the later body claims
// the shared atoms; they count in both.
TEST(RigidBodyFile, NetworkAloneLetsTheLaterBodyClaimSharedAtoms) {
  RunDir dir;
  setSixResidues();
  zx::option_par.OPT_RigidBodyCADist = 1;
  readBodies(dir, "RIGB     1   3\nRIGB     3   4\n");
  zx::initRigBodyAtList(zx::rigbodyd010);
  const zx::Rigbodyd010& b = zx::rigbodyd010;
  EXPECT_EQ(b.nAtRigBody, 15);
  EXPECT_EQ(firstOf(b.rgbFlag, 12), (Ints{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
}

TEST(RigidBodyFile, FaultsStopWithTheFileAndTheLine) {
  struct Case {
    const char* text;
    int cap;
    const char* message;
  };
  const Case cases[] = {
      {"RIGB     1   1\nRIGB     2   2\nRIGB     4   4\n", 2,
       "./rigBody.inp line 3: more than 2 rigid bodies (capacity nRigBodyMAX)"},
      {"RIGB     3   2\n", zx::nRigBodyMAX,
       "./rigBody.inp line 1: residues 3 to 2: the first is after the last"},
      {"! c\nRIGB     0   2\n", zx::nRigBodyMAX,
       "./rigBody.inp line 2: residues 0 to 2: outside 1-nres, nres = 6"},
      {"RIGB     5   7\n", zx::nRigBodyMAX, "line 1: residues 5 to 7: outside 1-nres"},
      {"RIGB     2   3\n", zx::nRigBodyMAX,
       "./rigBody.inp line 1: residues 2 to 3: atom 8 is not a moving atom"},
      {"RIGB     4   5\nRIGB     5   6\n", zx::nRigBodyMAX,
       "./rigBody.inp line 2: residues 5 to 6: shares residues with body 1 (4 to 5)"},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setSixResidues();
    zx::moveatom.mvFlag[8] = 0;
    zx::option_par.OPT_RigidBodyMd = 1;
    EXPECT_EQ(stopStatusOf([&] { readBodies(dir, c.text, c.cap); }), zx::exitFatal) << c.text;
    const std::string out = dir.out();
    const size_t last = out.rfind("Error:");
    ASSERT_NE(last, std::string::npos) << c.text;
    EXPECT_EQ(out.find('\n', last), out.size() - 1);
    EXPECT_NE(out.find(c.message, last), std::string::npos) << out;
  }
  RunDir dir;
  setSixResidues();
  EXPECT_EQ(stopStatusOf([] { zx::readRigBodyRes("./noSuch.inp", 5, zx::rigbodyd010); }),
            zx::exitFatal);
  EXPECT_NE(dir.log().find("ERROR:readRigBodyResFile:./noSuch.inp does not exist"),
            std::string::npos);
}

// The network atoms (named H, CA, O) of a body: sets of 1, 4 and 25 give 0, 12 and 300
// pairs; with 25 each atom pairs with the next three and with those 2, 4, ..., 18 further
// on, cyclically.
TEST(RigidBodyNetwork, PairPattern) {
  for (int n : {1, 4, 25}) {
    RunDir dir;
    std::vector<SmallAtom> atoms;
    for (int k = 1; k <= n; ++k) {
      atoms.push_back({k % 3 == 0 ? "O" : k % 3 == 1 ? "CA" : "H", k});
      atoms.push_back({"CB", k});  // not a network atom
    }
    setSmallMolecule(atoms, {});
    int nPair = 5;  // appended after the pairs already listed
    std::vector<int> list(size_t(2 * (5 + 12 * n) + 1), 0);
    zx::makeAt2DistList(10, 1, 2 * n, zx::pdbinfo2.atomName, nPair, zx::nRestrDistA2MX,
                        list.data());
    EXPECT_EQ(nPair - 5, n == 1 ? 0 : n == 4 ? 12 : 300) << n;
    if (n != 25) continue;
    std::vector<int> want;
    for (int p = 1; p <= 25; ++p) {
      auto at = [](int q) { return 2 * ((q - 1) % 25 + 1) - 1; };  // the set's atoms: 1, 3, ...
      for (int m = 1; m <= 3; ++m) want.insert(want.end(), {at(p), at(p + m)});
      for (int i = 2; i <= 10; ++i) want.insert(want.end(), {at(p), at(p + 2 * (i - 1))});
    }
    EXPECT_EQ(std::vector<int>(list.begin() + 11, list.end()), want);
  }
}

TEST(RigidBodyNetwork, RestraintsAtTheCurrentDistancesAndTheCapacity) {
  RunDir dir;
  setSmallMolecule({{"CA", 1}, {"O", 1}, {"H", 2}, {"CA", 2}, {"O", 2}}, {});
  zx::Rigbodyd010& b = zx::rigbodyd010;
  b.nRigBody = 1, b.startAtInRGB[1] = 1, b.stopAtInRGB[1] = 5;
  zx::Restrdista21& r = zx::restrdista21;
  r.nRestrDistA2 = 1;  // a restraint of the file stays first
  zx::initRigBodyCA2List(7.5f, b, zx::pdbinfo2.atomName, zx::pdbinfo4.atomXYZ,
                         zx::nRestrDistA2MX, r);
  ASSERT_EQ(r.nRestrDistA2, 1 + 15);  // 5 atoms: 3 neighbours each, no spaced partner
  for (int p = 2; p <= r.nRestrDistA2; ++p) {
    const int i = r.restrDistA2List[2 * p - 1], j = r.restrDistA2List[2 * p];
    EXPECT_NEAR(r.restrDistA2DistHK[2 * p - 1], std::sqrt(14.0f) * float(std::abs(i - j)), 1e-5f);
    EXPECT_EQ(r.restrDistA2DistHK[2 * p], 7.5f);
  }
  r.nRestrDistA2 = 0;
  EXPECT_EQ(stopStatusOf([&] {
              zx::initRigBodyCA2List(7.5f, b, zx::pdbinfo2.atomName, zx::pdbinfo4.atomXYZ, 14, r);
            }),
            zx::exitFatal);
  EXPECT_EQ(r.nRestrDistA2, 14);
  EXPECT_NE(dir.out().find("natA2ListMAX is too small"), std::string::npos) << dir.out();
}

TEST(RigidBodyStart, DegreesOfFreedom) {
  EXPECT_EQ(zx::rigidBodyFreedom(100, 2, 10, 30), 212);
}

// SHAKE beside rigid bodies holds a bond only when one of its atoms moves in no body: bodies
// 1 (atoms 1-3) and 2 (4-5), free atoms 6 and 7, atom 8 fixed; the first three bonds have no
// hydrogen. Each kept bond is one constraint in the degrees of freedom.
TEST(RigidBodyStart, ShakeHoldsTheBondsThatAFreeAtomCanKeep) {
  TempRunLog runLog;
  zx::pdbinfo3a.natom = 8;
  zx::moveatom.nmoveatom = 7;
  for (int i = 1; i <= 8; ++i) {
    zx::moveatom.mvFlag[i] = i <= 7 ? 1 : 0;
    zx::rigbodyd010.rgbFlag[i] = i <= 3 ? 1 : i <= 5 ? 2 : 0;
  }
  //            in body 1, body 1-2, free-free, body-free, body-fixed, free-fixed
  const std::vector<int> pairs = {0, 1, 2, 3, 4, 6, 7, 2, 6, 5, 8, 7, 8};
  std::vector<float> bPar(13);
  for (int b = 1; b <= 6; ++b) bPar[size_t(2 * b - 1)] = 100.0f, bPar[size_t(2 * b)] = 1.0f + 0.1f * float(b);
  const zx::ShakeBondSet bonds{6, 3, pairs.data(), bPar.data()};
  struct Case {
    int mode;
    Ints kept;  // bonds of the list
  };
  for (const Case& c : {Case{0, {}}, Case{1, {4, 6}}, Case{2, {3, 4, 6}}}) {
    const int n = zx::initRigBodyShake(c.mode, bonds, zx::moveatom.mvFlag);
    const zx::Rigbodyd05& s = zx::rigbodyd05;
    ASSERT_EQ(n, int(c.kept.size())) << "mode " << c.mode;
    EXPECT_EQ(s.nShBondRgb, n);
    for (int k = 1; k <= n; ++k) {
      const int b = c.kept[size_t(k - 1)];
      EXPECT_EQ(s.shBondList[2 * k - 1], pairs[size_t(2 * b - 1)]) << c.mode << " " << k;
      EXPECT_EQ(s.shBondList[2 * k], pairs[size_t(2 * b)]) << c.mode << " " << k;
      EXPECT_EQ(s.shBondPar[2 * k], bPar[size_t(2 * b)]) << c.mode << " " << k;
    }
    EXPECT_EQ(firstOf(s.shakeMvFlag, 8), (Ints{0, 0, 0, 0, 0, 1, 1, 0}));
  }
  EXPECT_EQ(zx::rigidBodyFreedom(7, 2, 3, 5), 21 + 12 - 3 - 15);
}

// A body alone in the molecule: atoms 1..n, every one moving, at rest, the leap-frog step
// with its rigid-body part (no SHAKE).
class RigidBodyMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    zx::option_par.OPT_RigidBodyMd = 1;
    zx::mdrungv.mdTimeStep = dt;
  }
  void setBody(const std::vector<std::vector<float>>& pos, const std::vector<float>& mass) {
    const int n = int(pos.size());
    zx::pdbinfo3a.natom = n;
    for (int i = 1; i <= n; ++i) {
      zx::pdbinfo3a.atomMass[i] = mass[size_t(i - 1)];
      for (int c = 1; c <= 3; ++c) {
        at3(zx::mdatxyz.atomXYZmd, i)[c] = pos[size_t(i - 1)][size_t(c - 1)];
        at3(zx::mdatvel.atomVel, i)[c] = 0.0f;
        at3(zx::enforceft.atomForceTot, i)[c] = 0.0f;
      }
    }
    moveAllAtoms();
    zx::Rigbodyd010& b = zx::rigbodyd010;
    b.nRigBody = 1, b.startAtInRGB[1] = 1, b.stopAtInRGB[1] = n;
    b.nAtRigBodySeg[1] = b.nAtRigBody = n;
    for (int i = 1; i <= n; ++i) b.rgbFlag[i] = 1;
  }
  // The velocities of a rotation ω about the centre of mass.
  void spin(const float* omega) {
    float R[4] = {0, 0, 0, 0}, M = 0.0f;
    const int n = zx::pdbinfo3a.natom;
    for (int i = 1; i <= n; ++i) {
      M += zx::pdbinfo3a.atomMass[i];
      for (int c = 1; c <= 3; ++c) R[c] += zx::pdbinfo3a.atomMass[i] * at3(zx::mdatxyz.atomXYZmd, i)[c];
    }
    for (int i = 1; i <= n; ++i) {
      const float* x = at3(zx::mdatxyz.atomXYZmd, i);
      const float r[4] = {0, x[1] - R[1] / M, x[2] - R[2] / M, x[3] - R[3] / M};
      float* v = at3(zx::mdatvel.atomVel, i);
      v[1] = omega[2] * r[3] - omega[3] * r[2];
      v[2] = omega[3] * r[1] - omega[1] * r[3];
      v[3] = omega[1] * r[2] - omega[2] * r[1];
    }
  }
  static void step() {
    const zx::RigidBodyStep* rigid =
        zx::rigidBodyTimeStep(zx::mdatxyz.atomXYZmd, zx::enforceft.atomForceTot, dt);
    zx::mdTimeStepProp01(zx::moveatom.nmoveatom, zx::moveatom.moveAtomList, zx::moveatom.mvFlag,
                         dt, zx::ShakeBondSet{}, rigid);
  }
  static constexpr float dt = 0.002f;
  TempRunLog runLog;
};

// Four atoms of different masses, off every symmetry, under forces m_i·g: no torque about
// the centre of mass, so the body only accelerates, by dt·418.4·F/M per step.
TEST_F(RigidBodyMotion, ConstantForceAcceleratesTheBody) {
  const std::vector<float> mass = {12.0f, 14.0f, 16.0f, 1.0f};
  setBody({{0.3f, -0.2f, 0.1f}, {1.7f, 0.4f, -0.3f}, {0.6f, 1.5f, 0.8f}, {-0.5f, 0.2f, 1.3f}},
          mass);
  const float g[4] = {0.0f, 0.8f, -0.5f, 0.3f};  // kcal/(mol·Å·amu)
  for (int i = 1; i <= 4; ++i)
    for (int c = 1; c <= 3; ++c) at3(zx::enforceft.atomForceTot, i)[c] = mass[size_t(i - 1)] * g[c];
  zx::initRigBodyMDStart();
  std::vector<float> x0(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 13);
  const float gain = dt * zx::accelFac;  // per step, F/M = g
  for (int s = 1; s <= 50; ++s) {
    step();
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(at3(zx::rigbodyd032.atomVelTransp, 3)[c], (float(s) - 0.5f) * gain * g[c],
                  1e-4f * float(s))
          << "step " << s;
  }
  EXPECT_NEAR(zx::rigbodyd04.rgbOmegaRotMod[1], 0.0f, 1e-6f);
  // The body moved as a whole: x(t) = x0 + ½·a·t² with a = 418.4·g.
  const float t = 50 * dt;
  for (int i = 1; i <= 4; ++i)
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(at3(zx::mdatxyz.atomXYZmd, i)[c],
                  x0[size_t(3 * i - 3 + c)] + 0.5f * zx::accelFac * g[c] * t * t, 2e-4f)
          << i << " " << c;
}

// Six atoms on the axes (±2, 0, 0), (0, ±1, 0), (0, 0, ±0.5), equal masses: the axes are
// principal with three different moments. Spun about y without torque, the body keeps |ω|
// and turns by |ω|·dt per step about y.
TEST_F(RigidBodyMotion, FreeRotationAboutAPrincipalAxis) {
  setBody({{2, 0, 0}, {-2, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}},
          std::vector<float>(6, 12.0f));
  const float omega[4] = {0.0f, 0.0f, 3.0f, 0.0f};  // rad/ps
  spin(omega);
  zx::initRigBodyMDStart();
  EXPECT_NEAR(zx::rigbodyd04.rgbOmegaRotMod[1], 3.0f, 1e-5f);
  float angle = std::atan2(-at3(zx::mdatxyz.atomXYZmd, 1)[3], at3(zx::mdatxyz.atomXYZmd, 1)[1]);
  for (int s = 1; s <= 100; ++s) {
    step();
    const float* wP = at3(zx::rigbodyd04.rgbOmegaRotP, 1);
    EXPECT_NEAR(wP[2], 3.0f, 1e-5f) << s;
    EXPECT_NEAR(std::hypot(wP[1], wP[3]), 0.0f, 1e-6f) << s;
    const float* x1 = at3(zx::mdatxyz.atomXYZmd, 1);
    const float a = std::atan2(-x1[3], x1[1]);  // right-handed about +y: x turns towards −z
    EXPECT_NEAR(std::remainder(a - angle, 2.0f * float(M_PI)), 3.0f * dt, 1e-5f) << s;
    angle = a;
    EXPECT_NEAR(std::hypot(x1[1], x1[3]), 2.0f, 1e-5f) << s;
    EXPECT_NEAR(x1[2], 0.0f, 1e-6f) << s;
  }
}

// No torque and no angular momentum: the atoms keep their positions exactly. Shifting the
// body by a constant vector before the start changes neither its inertia tensor nor its ω.
TEST_F(RigidBodyMotion, BodyAtRestAndShiftedBody) {
  const std::vector<std::vector<float>> pos = {
      {0.3f, -0.2f, 0.1f}, {1.7f, 0.4f, -0.3f}, {0.6f, 1.5f, 0.8f}, {-0.5f, 0.2f, 1.3f}};
  const std::vector<float> mass = {12.0f, 14.0f, 16.0f, 1.0f};
  setBody(pos, mass);
  zx::initRigBodyMDStart();
  const std::vector<float> x0(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 13);
  for (int s = 1; s <= 20; ++s) step();
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(zx::mdatxyz.atomXYZmd[k], x0[size_t(k)]) << k;

  const float omega[4] = {0.0f, 0.7f, -1.1f, 0.4f};
  setBody(pos, mass);
  spin(omega);
  zx::getRigBodyParam01(1, zx::mdatxyz.atomXYZmd, zx::mdatvel.atomVel);
  const std::vector<float> I(zx::rigbodyd020.rgbTensorInrt + 1, zx::rigbodyd020.rgbTensorInrt + 10);
  const std::vector<float> w(zx::rigbodyd04.rgbOmegaRot + 1, zx::rigbodyd04.rgbOmegaRot + 4);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(w[size_t(c - 1)], omega[c], 1e-4f);
  for (int i = 1; i <= 4; ++i)
    for (int c = 1; c <= 3; ++c) at3(zx::mdatxyz.atomXYZmd, i)[c] += 25.0f * float(c) - 40.0f;
  zx::getRigBodyParam01(1, zx::mdatxyz.atomXYZmd, zx::mdatvel.atomVel);
  for (int m = 1; m <= 9; ++m)
    EXPECT_NEAR(zx::rigbodyd020.rgbTensorInrt[m], I[size_t(m - 1)], 2e-3f * (1.0f + std::fabs(I[size_t(m - 1)])));
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(zx::rigbodyd04.rgbOmegaRot[c], w[size_t(c - 1)], 1e-3f);
}

// Each atom tied by a spring to an anchor, the anchors turned by 0.5 rad and shifted from
// the atoms: the body swings and turns under force and torque, and its energy, springs plus
// Σ ½·m·v² at the full steps, stays within 1% of the motion's energy over 2000 steps.
TEST_F(RigidBodyMotion, BodyOnSpringsConservesEnergy) {
  const std::vector<float> mass = {12.0f, 14.0f, 16.0f, 1.0f};
  setBody({{0.3f, -0.2f, 0.1f}, {1.7f, 0.4f, -0.3f}, {0.6f, 1.5f, 0.8f}, {-0.5f, 0.2f, 1.3f}},
          mass);
  float anchor[13];
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  for (int i = 1; i <= 4; ++i) {
    const float* x = at3(zx::mdatxyz.atomXYZmd, i);
    anchor[3 * i - 2] = c * x[1] - s * x[2] + 0.3f;
    anchor[3 * i - 1] = s * x[1] + c * x[2] - 0.2f;
    anchor[3 * i] = x[3] + 0.1f;
  }
  const float k = 5.0f;  // kcal/(mol·Å²)
  auto springs = [&] {
    float e = 0.0f;
    for (int i = 1; i <= 12; ++i) {
      const float d = zx::mdatxyz.atomXYZmd[i] - anchor[i];
      zx::enforceft.atomForceTot[i] = -k * d;
      e += 0.5f * k * d * d;
    }
    return e;
  };
  const float e0 = springs();
  zx::initRigBodyMDStart();
  double eMin = 1e30, eMax = -1e30;
  for (int st = 1; st <= 2000; ++st) {
    const float ePot = springs();
    step();
    double kin = 0.0;
    for (int i = 1; i <= 4; ++i)
      for (int m = 1; m <= 3; ++m)
        kin += 0.5 * double(mass[size_t(i - 1)]) * std::pow(double(at3(zx::mdatvel.atomVel, i)[m]), 2);
    const double e = double(ePot) + kin / double(zx::accelFac);  // amu·Å²/ps² → kcal/mol
    eMin = std::min(eMin, e);
    eMax = std::max(eMax, e);
  }
  const float* wP = at3(zx::rigbodyd04.rgbOmegaRotP, 1);
  EXPECT_GT(std::sqrt(wP[1] * wP[1] + wP[2] * wP[2] + wP[3] * wP[3]), 0.1f);  // it turns
  EXPECT_LT(eMax - eMin, 0.01 * double(e0)) << eMin << " " << eMax << " of " << e0;
}

// The principal-axes body spinning about y with a free atom 7 tied to atom 1 by a SHAKE
// bond and turning with it; the list also holds the body's own bond 1-2. SHAKE moves only
// atom 7: the body turns on at |ω| = 3 rad/ps, keeps its shape, and its atoms keep the
// body's velocities, while the free atom stays at its bond length.
TEST_F(RigidBodyMotion, SpinningBodyKeepsItsVelocityUnderShake) {
  setBody({{2, 0, 0}, {-2, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}},
          std::vector<float>(6, 12.0f));
  const float omega[4] = {0.0f, 0.0f, 3.0f, 0.0f};
  spin(omega);
  zx::pdbinfo3a.natom = 7;
  zx::pdbinfo3a.atomMass[7] = 12.0f;
  const float x7[4] = {0.0f, 3.0f, 0.0f, 0.0f}, v7[4] = {0.0f, 0.0f, 0.0f, -9.0f};  // ω × x7
  for (int c = 1; c <= 3; ++c) {
    at3(zx::mdatxyz.atomXYZmd, 7)[c] = x7[c];
    at3(zx::mdatvel.atomVel, 7)[c] = at3(zx::mdatvel.atomVelm, 7)[c] = v7[c];
    at3(zx::enforceft.atomForceTot, 7)[c] = 0.0f;
  }
  moveAllAtoms();
  zx::rigbodyd010.rgbFlag[7] = 0;
  zx::shake01.shake = 2;
  zx::shake01.shakeIterMAX = 100;
  zx::shake01.shakeTol = 1e-4f;
  const std::vector<int> pairs = {0, 1, 2, 1, 7};
  const std::vector<float> bPar = {0.0f, 100.0f, 4.0f, 100.0f, 1.0f};
  zx::initRigBodyMDStart(zx::ShakeBondSet{2, 0, pairs.data(), bPar.data()});
  EXPECT_EQ(zx::shake01.nShBond, 1);
  EXPECT_EQ(zx::moveatom.nAtFreedomDg, 21 + 6 - 1 - 18);
  auto dist = [](int i, int j) {
    float s = 0.0f;
    for (int c = 1; c <= 3; ++c) {
      const float d = at3(zx::mdatxyz.atomXYZmd, i)[c] - at3(zx::mdatxyz.atomXYZmd, j)[c];
      s += d * d;
    }
    return std::sqrt(s);
  };
  for (int s = 1; s <= 100; ++s) {
    step();
    const float* wP = at3(zx::rigbodyd04.rgbOmegaRotP, 1);
    ASSERT_NEAR(wP[2], 3.0f, 1e-5f) << s;
    for (int i = 1; i <= 6; ++i)
      for (int c = 1; c <= 3; ++c)
        ASSERT_EQ(at3(zx::mdatvel.atomVelp, i)[c],
                  at3(zx::rigbodyd032.atomVelTransp, i)[c] + at3(zx::rigbodyd031.atomVelRotp, i)[c])
            << "step " << s << " atom " << i;
    ASSERT_NEAR(dist(1, 2), 4.0f, 1e-5f) << s;
    ASSERT_NEAR(dist(1, 7), 1.0f, 1e-4f) << s;
  }
  // The body has turned by 0.6 rad about y and atom 7 with it: beyond atom 1 on its axis.
  EXPECT_NEAR(dist(7, 2), 5.0f, 2e-3f);
}

// A body of one atom, or of atoms on one line, has no inertia about that line: the run
// stops instead of dividing by a zero determinant.
TEST_F(RigidBodyMotion, SingularBodyStopsTheRun) {
  RunDir dir;
  for (const auto& pos : {std::vector<std::vector<float>>{{0.5f, 0.2f, 0.1f}},
                          std::vector<std::vector<float>>{{0, 0, 0}, {1, 1, 1}, {2.5f, 2.5f, 2.5f}}}) {
    setBody(pos, std::vector<float>(pos.size(), 12.0f));
    zx::option_par.OPT_RigidBodyMd = 1;
    zx::rigbodyd010.rigBodyStEndRes[1] = 3, zx::rigbodyd010.rigBodyStEndRes[2] = 4;
    EXPECT_EQ(stopStatusOf([] { zx::initRigBodyMDStart(); }), zx::exitFatal) << pos.size();
    EXPECT_NE(dir.out().find("Error: rigid body 1 (residues 3 4) has a singular inertia tensor"),
              std::string::npos)
        << dir.out();
  }
}

// Linear and angular momentum are 0 after initZeroRotationRigB.
TEST(RigidBodyStart, ZeroRotationTakesOffBothMomenta) {
  TempRunLog runLog;
  const int n = 5;
  zx::pdbinfo3a.natom = n;
  float xyz[16], vel[16];
  for (int i = 1; i <= n; ++i) {
    zx::pdbinfo3a.atomMass[i] = 10.0f + float(i);
    for (int c = 1; c <= 3; ++c) {
      xyz[3 * i - 3 + c] = std::sin(float(3 * i + c));
      vel[3 * i - 3 + c] = std::cos(float(5 * i + 2 * c));
    }
  }
  zx::initZeroRotationRigB(n, xyz, vel);
  double P[4] = {0, 0, 0, 0}, L[4] = {0, 0, 0, 0}, R[4] = {0, 0, 0, 0}, M = 0.0;
  for (int i = 1; i <= n; ++i) {
    M += double(zx::pdbinfo3a.atomMass[i]);
    for (int c = 1; c <= 3; ++c) R[c] += double(zx::pdbinfo3a.atomMass[i]) * double(xyz[3 * i - 3 + c]);
  }
  for (int i = 1; i <= n; ++i) {
    const double m = double(zx::pdbinfo3a.atomMass[i]);
    double r[4], v[4];
    for (int c = 1; c <= 3; ++c) r[c] = double(xyz[3 * i - 3 + c]) - R[c] / M, v[c] = double(vel[3 * i - 3 + c]);
    for (int c = 1; c <= 3; ++c) P[c] += m * v[c];
    L[1] += m * (r[2] * v[3] - r[3] * v[2]);
    L[2] += m * (r[3] * v[1] - r[1] * v[3]);
    L[3] += m * (r[1] * v[2] - r[2] * v[1]);
  }
  for (int c = 1; c <= 3; ++c) {
    EXPECT_NEAR(P[c], 0.0, 1e-4) << c;
    EXPECT_NEAR(L[c], 0.0, 1e-4) << c;
  }
}

}  // namespace
