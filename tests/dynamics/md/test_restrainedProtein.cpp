// Restraints through the whole program on ubiquitin (1UBQ without its waters, completed
// with our hydrogens, every atom moving): backbone positional restraints in 1 ps of
// dynamics at 300 K, and a distance restraint in a minimisation whose objective holds the
// restraint energies (about 4 s and 9 s in release).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "math/superpose.h"
#include "records/restrDistA2.h"
#include "records/xyzPDBinfo.h"
#include "../ubiquitinRun.h"

namespace {

using namespace zx;

// 1 ps of dynamics: 500 steps of 2 fs from velocities drawn at 300 K, a 300 K bath, SHAKE
// on the bonds with hydrogen, the medium level every second step.
const char* const dynamicsPar =
    "$doZOvu\n$runMDnstep 500\n$mdTimeStep 0.002\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
    "$shake 1\n$multStepF2 2\n$updateR1PL 10\n$nwtra 500\n";

// The atom named `name` in residue r.
int atomOf(int r, const char* name) {
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == name) return i;
  return 0;
}

float distance(const float* xyz, int a, int b) {
  float s = 0.0f;
  for (int c = 1; c <= 3; ++c) s += (at3(xyz, a)[c] - at3(xyz, b)[c]) * (at3(xyz, a)[c] - at3(xyz, b)[c]);
  return std::sqrt(s);
}

// RMS deviation of the backbone atoms N, CA, C, O of pdbinfo4 from the start coordinates
// (pdbinfo5), after the best superposition.
float backboneRmsd() {
  static float x[3 * atomMAX + 1], y[3 * atomMAX + 1], w[atomMAX + 1];
  int n = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    const Text<4>& a = pdbinfo2.atomName[i];
    if (!(a == "N" || a == "CA" || a == "C" || a == "O")) continue;
    ++n;
    for (int c = 1; c <= 3; ++c) {
      at3(x, n)[c] = at3(pdbinfo4.atomXYZ, i)[c];
      at3(y, n)[c] = at3(pdbinfo5.atomXYZstart, i)[c];
    }
    w[n] = 1.0f;
  }
  double U[10];
  kabsch8(x, y, n, w, U);
  float rmsd = 0.0f;
  xyz_rmsd(x, y, n, rmsd);
  return rmsd;
}

class RestrainedUbiquitin : public zxtest::UbiquitinRunTest {
 protected:
  struct ProgramRun : Result {
    float backboneRmsd = 0.0f;  // final against start, after superposition, Å
    float pairDist = 0.0f;      // the distance-restrained pair at the end, Å
  };
  static ProgramRun runRestrained(const std::string& par) {
    ProgramRun r;
    static_cast<Result&>(r) = runUbiquitin(par);
    if (r.status != 0 || pdbinfo3a.natom != 1231) return r;
    EXPECT_EQ(atomOf(76, "CA"), 1226);
    EXPECT_EQ(atomOf(40, "CA"), 624);
    r.backboneRmsd = backboneRmsd();
    r.pairDist = distance(pdbinfo4.atomXYZ, 1226, 624);
    return r;
  }
};

// No restraint file: the backbone of every residue, at 20 kcal/(mol·Å²), against the same
// run without restraints.
TEST_F(RestrainedUbiquitin, BackboneRestraintsHoldTheBackboneInDynamics) {
  ZX_RELEASE_BUILD_ONLY();
  const ProgramRun restrained = runRestrained(std::string(dynamicsPar) + "$harmAt1PosRst 20.0\n");
  const ProgramRun free = runRestrained(dynamicsPar);
  std::printf("[ figures  ] backbone RMSD after 1 ps: %.3f A restrained, %.3f A free\n",
              double(restrained.backboneRmsd), double(free.backboneRmsd));
  ASSERT_EQ(restrained.status, 0);
  ASSERT_EQ(free.status, 0);
  EXPECT_TRUE(zxtest::hasLine(restrained.log, "nRestr1atom : 304"));
  EXPECT_GT(free.backboneRmsd, 0.3f);
  EXPECT_LT(restrained.backboneRmsd, 0.5f * free.backboneRmsd);
}

// CA of LYS 76 at the end of the free tail pulled 1.8 Å towards CA of GLN 40 (13.36 Å apart
// in the completed structure), the backbone of 1-70 held lightly; short cut-offs keep the
// 100 iterations (the minimiser's cap) cheap. The pair ends within 0.2 Å of d0, and the
// minimiser's objective, with the restraint energies in it, never rises: every line
// minimum is at most its start, and the next iteration starts there.
TEST_F(RestrainedUbiquitin, DistanceRestraintPullsItsPairInMinimisation) {
  ZX_RELEASE_BUILD_ONLY();
  zxtest::put("restrAt1.inp", "RESTAT   1  70PBB\n");
  zxtest::put("distRestrA2.inp", "RESTA2  1226   624  11.56  50.00\n");
  const ProgramRun m = runRestrained(
      "$engOptim\n$nOptStep 200\n$harmAt1PosRst 1.0\n$distRestrA2\n$rcutV  6.0\n"
      "$rcutC  8.0\n");
  const float start = distance(pdbinfo5.atomXYZstart, 1226, 624);
  std::printf("[ figures  ] restrained pair: %.3f A at the start, %.3f A minimised, d0 11.56 A\n",
              double(start), double(m.pairDist));
  ASSERT_EQ(m.status, 0);
  EXPECT_GT(start - 11.56f, 1.5f);
  EXPECT_NEAR(m.pairDist, 11.56f, 0.2f);

  const std::string tag = "Fletcher: finit,fncLmin=";
  std::vector<std::pair<double, double>> its;
  for (const std::string& l : m.log)
    if (l.compare(0, tag.size(), tag) == 0) {
      double a = 0.0, b = 0.0;
      ASSERT_EQ(std::sscanf(l.c_str() + tag.size(), "%lf %lf", &a, &b), 2) << l;
      its.emplace_back(a, b);
    }
  ASSERT_GE(its.size(), 50u);
  for (size_t k = 0; k < its.size(); ++k) {
    EXPECT_LE(its[k].second, its[k].first) << "iteration " << k + 1;
    if (k > 0) {
      EXPECT_NEAR(its[k].first, its[k - 1].second, 1e-5 * std::fabs(its[k].first));
    }
  }
  EXPECT_LT(its.back().second, its.front().first);
}

}  // namespace
