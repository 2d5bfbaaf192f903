// Every electrostatics model the parameter file allows on the completed ubiquitin (1UBQ,
// 1231 atoms), in every lane set the processor runs: models 0, 1, 2, 3 (which the reader turns
// into 2) and 4 (generalized Born), the soft-core mix at both ends (`$aSoftCore 1`, aSC 0.65,
// and 0, aSC 0.975), the two zones of 8 and 14 Å and one zone of 12 Å. Each case runs the
// program: completion, the single energy, one minimiser iteration and ten dynamics steps,
// which must end with exit status 0 (a term that is not a number stops the run) and finite
// coordinates and velocities. On the minimised structure the cluster terms then equal the
// pair-by-pair double reference (pairReference.h) with every force component finite, and the
// forces of a sample of atoms equal central differences of the terms' energies (model 3 there
// with a surface dielectric of its own, as the run takes it as model 2).
//
// The central differences are of the three terms' energies in the reference (double), at
// fixed lists and (model 4) fixed Born radii, over 2h = 0.002 Å: their rounding and their
// truncation (h²/6 times the third derivative, for the closest pairs outside the cores) stay
// far below the tolerance of 0.01 kcal/(mol·Å) plus 0.2 %, and the kernels' energies equal
// the reference's. The sample keeps away from the soft cores and from the two cut distances,
// across which model 0 and the van der Waals energy jump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../pairlist/clusterPairCheck.h"
#include "../run/completionRun.h"
#include "../testutil/simdLanes.h"
#include "energy/nonBondClusters.h"
#include "math/simdSet.h"
#include "nonBondFixture.h"
#include "pairReference.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/mdDynamics.h"
#include "records/pairLists.h"
#include "records/xyzPDBinfo.h"
#include "smoothSample.h"
#include "io/units.h"

namespace {

using namespace zxtest;

struct Case {
  int model;       // $coulEnVar; 4: $SolvGBorn
  float softCore;  // $aSoftCore
  float rcutV, rcutC;
};

std::string caseName(const testing::TestParamInfo<Case>& p) {
  const Case& c = p.param;
  return "model" + std::to_string(c.model) + (c.softCore > 0.5f ? "_aSC065" : "_aSC0975") +
         (c.rcutV == c.rcutC ? "_oneZone12" : "_zones8and14");
}

std::string parOf(const Case& c) {
  const auto real = [](float x) { return std::to_string(int(x)) + ".0"; };
  std::string par = "$engCalc\n";
  par += c.model == 4 ? "$SolvGBorn\n" : "$coulEnVar " + std::to_string(c.model) + "\n";
  par += "$aSoftCore " + real(c.softCore) + "\n$rcutV  " + real(c.rcutV) + "\n$rcutC  " + real(c.rcutC) + "\n";
  par += "$engOptim\n$nOptStep 1\n$doZOvu\n$runMDnstep 9\n$mdTimeStep 0.001\n$initMDTemp 300.0\n";
  par += "$bathMDTemp 300.0\n$nwtra 10\n";
  return par;
}

bool allFinite(const float* v, int n) {
  for (int k = 1; k <= n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

// The three non-bonded terms of the cluster kernels at xyz.
struct Terms {
  float eV = 0.0f, eC1 = 0.0f, eC2 = 0.0f;
  std::vector<float> fV, fC1, fC2;
};

Terms clusterTerms(const float* xyz) {
  const int n = zx::pdbinfo3a.natom;
  Terms t;
  t.fV.assign(size_t(3 * n + 1), 0.0f);
  t.fC1 = t.fC2 = t.fV;
  std::vector<float> fH(t.fV);
  float eH;
  zx::clusterVdwEForceR1sc(xyz, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype,
                           zx::vdwpar12ab.vdwPar12, zx::vdwparsc.aSC, zx::pairlvdw.rcutV, zx::paircl.rcutC,
                           /*energies=*/true, t.eV,
                           t.fV.data(), t.eC1, t.fC1.data(), eH, fH.data());
  zx::clusterVdwEForceR2(xyz, zx::pdbinfo3a.atomCharge, n, zx::pairlvdw.rcutV, zx::paircl.rcutC,
                         /*energies=*/true, t.eC2,
                         t.fC2.data());
  return t;
}

class CoulombModelsOnProtein : public CompletionRunTest, public testing::WithParamInterface<Case> {
 protected:
  // The terms at the working coordinates against the reference (model as the terms run it).
  void expectTermsAsReference(int model, const Terms& t) {
    RefTerm vdw, coul, coul2;
    shortRangeRef(model, vdw, coul);
    expectNear("van der Waals, zone R1", t.eV, t.fV, vdw);
    expectNear("Coulomb, zone R1", t.eC1, t.fC1, coul);
    if (zx::pairlvdw.rcutV < zx::paircl.rcutC) {
      longRangeRef(model, coul2);
      expectNear("Coulomb, zone R1 to R2", t.eC2, t.fC2, coul2);
    } else {  // one zone: nothing beyond it
      EXPECT_EQ(t.eC2, 0.0f);
      for (size_t k = 1; k < t.fC2.size(); ++k) ASSERT_EQ(t.fC2[k], 0.0f) << "component " << k;
    }
  }

  // The forces of a sample of atoms against central differences of the terms' energies, the
  // reference's in double at fixed lists (and Born radii), over 2h = 0.002 Å.
  void expectForcesAsCentralDifferences(int model, const Terms& t) {
    const float h = 0.001f;  // Å
    const int n = zx::pdbinfo3a.natom;
    const double cuts[2] = {std::sqrt(double(std::trunc(zx::pairlvdw.rcutV * zx::pairlvdw.rcutV))),
                            std::sqrt(double(std::trunc(zx::paircl.rcutC * zx::paircl.rcutC)))};
    const bool twoZones = zx::pairlvdw.rcutV < zx::paircl.rcutC;
    float* xyz = zx::pdbinfo4.atomXYZ;
    const auto energies = [&](double* e) {
      RefTerm vdw, coul, coul2;
      shortRangeRef(model, vdw, coul);
      if (twoZones) longRangeRef(model, coul2);
      e[0] = vdw.e, e[1] = coul.e, e[2] = coul2.e;
    };
    int nSampled = 0;
    for (int a = 7; a <= n && nSampled < 6; a += 3) {
      const double a1 = 1.3 * double(a) + 0.4, a2 = 0.9 * double(a) + 1.1;
      const float u[4] = {0.0f, float(std::sin(a2) * std::cos(a1)), float(std::sin(a2) * std::sin(a1)),
                          float(std::cos(a2))};
      if (!smoothAround(xyz, a, u, h, {cuts[0], cuts[1]})) continue;
      ++nSampled;
      SCOPED_TRACE("atom " + std::to_string(a) + " (" + zx::pdbinfo2.atomName[a].str() + ")");
      const float x0[4] = {0.0f, zx::at3(xyz, a)[1], zx::at3(xyz, a)[2], zx::at3(xyz, a)[3]};
      double ep[3], em[3], dx[4], len = 0.0;
      for (int c = 1; c <= 3; ++c) zx::at3(xyz, a)[c] = x0[c] + h * u[c];
      energies(ep);
      for (int c = 1; c <= 3; ++c) {
        dx[c] = double(zx::at3(xyz, a)[c]);
        zx::at3(xyz, a)[c] = x0[c] - h * u[c];
        dx[c] -= double(zx::at3(xyz, a)[c]);  // as rounded
        len += dx[c] * dx[c];
      }
      energies(em);
      for (int c = 1; c <= 3; ++c) zx::at3(xyz, a)[c] = x0[c];
      len = std::sqrt(len);
      const char* what[3] = {"van der Waals, zone R1", "Coulomb, zone R1", "Coulomb, zone R1 to R2"};
      const std::vector<float>* f[3] = {&t.fV, &t.fC1, &t.fC2};
      for (int k = 0; k < 3; ++k) {
        double slope = 0.0;
        for (int c = 1; c <= 3; ++c) slope -= double(zx::at3(f[k]->data(), a)[c]) * dx[c] / len;
        const double fd = (ep[k] - em[k]) / len;
        EXPECT_NEAR(slope, fd, 0.01 + 2e-3 * std::fabs(fd)) << what[k];
      }
    }
    EXPECT_GE(nSampled, 3);
  }
};

TEST_P(CoulombModelsOnProtein, FiniteRunsAndForcesAsReferenceAndCentralDifferences) {
  const Case c = GetParam();
  for (int width : widths) {
    if (!zx::simdRuns(width)) continue;
    const SimdLanes chosen(width);
    SCOPED_TRACE("lanes " + lanesName(width));
    if (width != zx::emulated16) {  // (the portable pack is a test's choice, not a run's)
      const Run r = run(withoutHetatm(pdbText("1ubq.pdb")), parOf(c));
      ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
      ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
      EXPECT_EQ(countLinesStarting(runLog(), "mdRun Finish: StepDone=ntime:"), 1);
      EXPECT_TRUE(std::isfinite(zx::enforceft.engTotal));
      EXPECT_TRUE(allFinite(zx::mdatxyz.atomXYZmd, 3 * zx::pdbinfo3a.natom));
      EXPECT_TRUE(allFinite(zx::mdatvel.atomVelp, 3 * zx::pdbinfo3a.natom));
    }
    ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
    zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");  // the run closed its log
    buildMovingLists();
    int model = zx::coulpar01.coulEnVar;
    if (c.model == 3) {
      setModel(3, 3, 5, 7, 6);  // a surface dielectric of its own
      model = 3;
    }
    ASSERT_EQ(model, c.model == 3 ? 3 : c.model == 4 ? 4 : c.model);
    const Terms t = clusterTerms(zx::pdbinfo4.atomXYZ);
    expectTermsAsReference(model, t);
    expectForcesAsCentralDifferences(model, t);
  }
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int model = 0; model <= 4; ++model)
    for (float softCore : {1.0f, 0.0f})
      for (float rcutV : {8.0f, 12.0f}) all.push_back({model, softCore, rcutV, rcutV == 8.0f ? 14.0f : 12.0f});
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CoulombModelsOnProtein, testing::ValuesIn(cases()), caseName);

}  // namespace
