// Rigid bodies through the whole program on ubiquitin (1UBQ without its waters, completed
// with our hydrogens, every atom moving): the β-hairpin 1-17 and the helix 23-34 as two
// bodies in 1 ps of dynamics without temperature coupling (about 5 s in release), and the
// elastic network of the same bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/restrDistA2.h"
#include "records/rigidBody.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "dynamics/integrator/mdUnits.h"
#include "../ubiquitinRun.h"

namespace {

using namespace zx;

const char* const bodies = "! the hairpin and the helix\nRIGB     1  17\nRIGB    23  34\nEND\n";
// 1000 steps of 1 fs from 300 K, constant energy, no SHAKE.
const char* const dynamicsPar =
    "$doZOvu\n$runMDnstep 999\n$mdTimeStep 0.001\n$initMDTemp 300.0\n$NTV 0\n$nwtra 100\n"
    "$updateR1PL 10\n";

class RigidUbiquitin : public zxtest::UbiquitinRunTest {
 protected:
  void SetUp() override {
    UbiquitinRunTest::SetUp();
    zxtest::put("rigBody.inp", bodies);
  }
  int runRigid(const std::string& par) {
    const Result r = runUbiquitin(par);
    out_ = r.out;
    return r.status;
  }
  // engTotal of every record of the energy trajectory.
  static std::vector<double> totalEnergies() {
    std::vector<double> e;
    for (const std::string& l : zxtest::linesOf(zxtest::slurp("engMd.tra")))
      if (l.compare(0, 10, "engTotal :") == 0) e.push_back(std::stod(l.substr(10)));
    return e;
  }
  // The largest change of a distance between two atoms of one body, start to now (mdatxyz).
  static double worstBodyDistortion() {
    const Rigbodyd010& b = rigbodyd010;
    double worst = 0.0;
    auto dist = [](const float* x, int i, int j) {
      double s = 0.0;
      for (int c = 1; c <= 3; ++c) s += std::pow(double(at3(x, i)[c]) - double(at3(x, j)[c]), 2);
      return std::sqrt(s);
    };
    for (int k = 1; k <= b.nRigBody; ++k)
      for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i)
        for (int j = i + 1; j <= b.stopAtInRGB[k]; ++j)
          worst = std::max(worst, std::fabs(dist(mdatxyz.atomXYZmd, i, j) -
                                            dist(pdbinfo5.atomXYZstart, i, j)));
    return worst;
  }

  std::vector<std::string> out_;
};

TEST_F(RigidUbiquitin, BodiesStayRigidInDynamics) {
  ZX_RELEASE_BUILD_ONLY();
  ASSERT_EQ(runRigid(std::string(dynamicsPar) + "$rigidBodyMd\n"), 0);
  const Rigbodyd010& b = rigbodyd010;
  ASSERT_EQ(b.nRigBody, 2);
  EXPECT_EQ(b.startAtInRGB[1], 1);
  EXPECT_EQ(b.stopAtInRGB[2], pdbinfo3b.stopAtInRes[34]);
  EXPECT_TRUE(zxtest::hasLine(out_, "initRigBodyMDStart: nAtFreeDg: " +
                                        std::to_string(3 * 1231 + 12 - 3 * b.nAtRigBody)));
  EXPECT_EQ(mdrungv.nstepTotal, 1000);
  const double worst = worstBodyDistortion();
  const std::vector<double> eRigid = totalEnergies();
  // Both bodies moved: they turn and travel while keeping their shape.
  double turned = 0.0;
  for (int k = 1; k <= 2; ++k) {
    const float* w = at3(rigbodyd04.rgbOmegaRotM, k);
    turned = std::max(turned, double(std::sqrt(w[1] * w[1] + w[2] * w[2] + w[3] * w[3])));
  }

  ASSERT_EQ(runRigid(dynamicsPar), 0);
  const std::vector<double> eFree = totalEnergies();
  ASSERT_EQ(eRigid.size(), 10u);
  ASSERT_EQ(eFree.size(), 10u);
  auto spread = [](const std::vector<double>& e) {
    return *std::max_element(e.begin(), e.end()) - *std::min_element(e.begin(), e.end());
  };
  std::printf("[ figures  ] worst change of a distance within a body after 1 ps: %.5f A\n", worst);
  std::printf("[ figures  ] total energy 0.1 ps to 1 ps (kcal/mol): with bodies %.2f -> %.2f "
              "(drift %+.2f, spread %.2f); without %.2f -> %.2f (drift %+.2f, spread %.2f)\n",
              eRigid.front(), eRigid.back(), eRigid.back() - eRigid.front(), spread(eRigid),
              eFree.front(), eFree.back(), eFree.back() - eFree.front(), spread(eFree));
  EXPECT_LT(worst, 0.02);
  EXPECT_GT(turned, 0.01);  // rad/ps
  for (double e : eRigid) EXPECT_TRUE(std::isfinite(e));
  EXPECT_LT(std::fabs(eRigid.back() - eRigid.front()), 0.01 * std::fabs(eRigid.front()));
}

// SHAKE on the bonds with hydrogen beside two bodies (residues 3-20 and 36-58), 400 steps of
// 0.5 fs from 300 K without coupling: the bodies move only as bodies, so the total energy
// keeps within a few kcal/mol as it does without SHAKE, and every record's temperature is
// its kinetic energy over the degrees of freedom with each constraint counted once: the
// bodies' 6 each, and one per bond to a hydrogen outside them.
TEST_F(RigidUbiquitin, ShakeBesideTheBodiesKeepsTheEnergy) {
  ZX_RELEASE_BUILD_ONLY();
  zxtest::put("rigBody.inp", "RIGB     3  20\nRIGB    36  58\nEND\n");
  const std::string par =
      "$doZOvu\n$runMDnstep 399\n$mdTimeStep 0.0005\n$initMDTemp 300.0\n$NTV 0\n$nwtra 20\n"
      "$updateR1PL 10\n$rigidBodyMd\n";
  auto spread = [](const std::vector<double>& e) {
    return *std::max_element(e.begin(), e.end()) - *std::min_element(e.begin(), e.end());
  };
  ASSERT_EQ(runRigid(par), 0);
  const std::vector<double> ePlain = totalEnergies();

  ASSERT_EQ(runRigid(par + "$shake 1\n"), 0);
  const std::vector<double> eShake = totalEnergies();
  const Rigbodyd010& b = rigbodyd010;
  int nFreeH = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    nFreeH += b.rgbFlag[i] == 0 && pdbinfo2.atomName[i].view().substr(0, 1) == "H";
  const int dof = 3 * pdbinfo3a.natom + 12 - 3 * b.nAtRigBody - nFreeH;
  EXPECT_EQ(shake01.nShBond, nFreeH);
  EXPECT_TRUE(zxtest::hasLine(out_, "initRigBodyMDStart: nAtFreeDg: " + std::to_string(dof)));
  int nRec = 0;
  double kin = 0.0;
  for (const std::string& l : zxtest::linesOf(zxtest::slurp("engMd.tra"))) {
    if (l.compare(0, 10, "kinEng   :") == 0) kin = std::stod(l.substr(10));
    if (l.compare(0, 10, "Temp(K)  :") != 0) continue;
    ++nRec;
    EXPECT_NEAR(std::stod(l.substr(10)) * dof / (double(tempFac) / double(kinEngFac)), kin,
                1e-4 * kin);
  }
  EXPECT_EQ(nRec, 20);
  ASSERT_EQ(eShake.size(), 20u);
  std::printf("[ figures  ] total energy over 0.2 ps beside two bodies (kcal/mol): with SHAKE "
              "%.2f -> %.2f (spread %.2f); without %.2f -> %.2f (spread %.2f)\n",
              eShake.front(), eShake.back(), spread(eShake), ePlain.front(), ePlain.back(),
              spread(ePlain));
  EXPECT_LT(spread(ePlain), 8.0);
  EXPECT_LT(spread(eShake), 8.0);
}

// Unminimised starts, 2 steps from 300 K: with SHAKE on the bonds with hydrogen at 0.5, 1 and
// 2 fs, with and without the bodies of residues 3-20 and 36-58, and with the bodies alone.
// The first record's temperature is the start temperature, within what the forces of the
// unminimised structure add over the first step (which grows with dt). The first SHAKE step
// once turned the completed molecule's bond errors into velocity (2383, 821 and 436 K
// without bodies, 661 146, 165 526 and 41 621 K with them), and the bodies alone started at
// 321 K. The run at 1 fs without bodies is coupled to a 300 K bath, whose target at the
// second record follows the first record's temperature.
TEST_F(RigidUbiquitin, FirstRecordIsAtTheStartTemperature) {
  ZX_RELEASE_BUILD_ONLY();
  zxtest::put("rigBody.inp", "RIGB     3  20\nRIGB    36  58\nEND\n");
  struct Case {
    bool bodies;
    const char* dt;
    int shake;
  };
  const Case cases[] = {{false, "0.0005", 1}, {false, "0.001", 1}, {false, "0.002", 1},
                        {true, "0.0005", 1},  {true, "0.001", 1},  {true, "0.002", 1},
                        {true, "0.001", 0}};
  for (const Case& c : cases) {
    const bool bath = !c.bodies && std::string(c.dt) == "0.001";
    const std::string par = std::string("$doZOvu\n$runMDnstep 1\n$mdTimeStep ") + c.dt +
                            "\n$initMDTemp 300.0\n$bathMDTemp 300.0\n$NTV " +
                            (bath ? "1" : "0") + "\n$nwtra 1\n$shake " +
                            std::to_string(c.shake) + "\n" + (c.bodies ? "$rigidBodyMd\n" : "");
    ASSERT_EQ(runRigid(par), 0) << par;
    std::vector<double> T, target;
    for (const std::string& l : zxtest::linesOf(zxtest::slurp("engMd.tra"))) {
      if (l.compare(0, 10, "Temp(K)  :") == 0) T.push_back(std::stod(l.substr(10)));
      if (l.compare(0, 7, "#nstep:") == 0)
        target.push_back(std::stod(l.substr(l.find("tgT(K):") + 7)));
    }
    ASSERT_EQ(T.size(), 2u);
    std::printf("[ figures  ] unminimised, shake %d, %s, dt %s ps: first records %.2f K, %.2f K\n",
                c.shake, c.bodies ? "two bodies" : "no body", c.dt, T[0], T[1]);
    EXPECT_NEAR(T[0], 300.0, 0.5 + 5.0 * std::stod(c.dt) / 0.001) << par;
    if (bath) {
      EXPECT_NEAR(target[1], 300.0, 5.0);
    }
  }
}

// The elastic network of the two bodies: each of their atoms named H, CA or O is tied to
// twelve others (three neighbours, nine spaced ones), at the start distances; the free
// atoms weigh the mean body size times their mass.
TEST_F(RigidUbiquitin, ElasticNetworkJoinsTheDistanceRestraints) {
  ASSERT_EQ(runRigid("$engCalc\n$rigBodyCAdist 10.0\n"), 0);
  const Rigbodyd010& b = rigbodyd010;
  int nSet = 0;
  for (int k = 1; k <= 2; ++k)
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i)
      nSet += pdbinfo2.atomName[i] == "H" || pdbinfo2.atomName[i] == "CA" ||
              pdbinfo2.atomName[i] == "O";
  EXPECT_GT(nSet, 40);
  EXPECT_EQ(restrdista21.nRestrDistA2, 12 * nSet);
  EXPECT_EQ(restrdista21.restrDistA2DistHK[2], 10.0f);
  EXPECT_NEAR(enforcef1.eRstH2At, 0.0f, 1e-3f);  // every pair at its start distance
  const int s = b.nAtRigBody / 2;
  const int free = pdbinfo3b.startAtInRes[40];  // N of GLN 40
  EXPECT_EQ(pdbinfo2.atomName[free], "N");
  EXPECT_FLOAT_EQ(pdbinfo3a.atomMass[free], 14.01f * float(s));
}

}  // namespace
