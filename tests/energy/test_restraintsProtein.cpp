// The restraint terms on the completed ubiquitin (1UBQ, 1231 atoms), defined through the
// program's own files: every force against the central difference of its energy, and the
// compactness wall against its formula, at coordinates moved off the references.
//
// The energies are float sums over up to a few hundred restraints; moved 4.5 Å off their
// references the atom restraints sum to some 10^4 kcal/mol, whose last place is 1e-3: over
// 2h = 0.1 Å a difference then carries about 0.02 kcal/(mol·Å) of rounding. The atom
// restraints are quadratic and the wells, with weights m/M well below 1, nearly so, so the
// truncation error h²/6·E''' stays far below that at h = 0.05 Å. The distance restraints
// (about 10 kcal/mol, but E''' up to 10^3 for the pair with d0 = 0.1 Å) take h = 0.01 Å.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "compactReference.h"
#include "energy/restraintTerms.h"
#include "records/energyTotals.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace {

using namespace zx;

class UbiquitinRestraints : public zxtest::CompletionRunTest {
 protected:
  void SetUp() override {
    CompletionRunTest::SetUp();
    // Backbone of the whole chain, every atom of 30-35 on top (their backbone listed twice),
    // the group of residues 1-10, the wells of 20-30, three distances.
    zxtest::put("restrAt1.inp", "RESTAT   1  76PBB\nRESTAT  30  35ALL\n");
    zxtest::put("restrMol1.inp", "RESTML   1  10\n");
    zxtest::put("restrRes1.inp", "RESTRS  20  30\n");
    zxtest::put("distRestrA2.inp",
                "RESTA2     5  1000   9.00  10.00\nRESTA2    20   600  15.00   5.00\n"
                "RESTA2   100   101   0.05   2.00\n");
    completeUbiquitin(
        "$harmAt1PosRst 1.0\n$harmMol1PosRst 2.0\n$harmRes1PosRst 3.0\n$distRestrA2\n");
    ASSERT_GT(restr1inf01.nRestr1atom, 4 * 76);
    ASSERT_EQ(restr1hw01.nRestr1HWatom, pdbinfo3b.stopAtInRes[10]);
    ASSERT_EQ(restr1rhw03.nRestr1ResidHW, 11);
    ASSERT_EQ(restrdista21.nRestrDistA2, 3);
    // Away from every reference: the whole molecule moved by 4.5 Å (out of the 4 Å group
    // well and the 1.7 Å residue wells) and every atom by up to 0.3 Å of its own.
    x_.assign(pdbinfo4.atomXYZ, pdbinfo4.atomXYZ + 3 * pdbinfo3a.natom + 1);
    const float shift[4] = {0.0f, 3.5f, 2.5f, 1.5f};
    for (int i = 1; i <= pdbinfo3a.natom; ++i)
      for (int c = 1; c <= 3; ++c)
        x_[size_t(3 * i - 3 + c)] += shift[c] + 0.3f * std::sin(float(7 * i + 3 * c));
  }
  std::vector<float> x_;
};

// A term over the whole molecule: energy at x, forces into f.
using Term = std::function<float(const std::vector<float>&, std::vector<float>&)>;

// The atoms that feel the term (non-zero force), every step-th of them.
std::vector<int> sampleOf(const std::vector<float>& f, int step) {
  std::vector<int> atoms;
  int seen = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    const float* fi = at3(f.data(), i);
    if (fi[1] == 0.0f && fi[2] == 0.0f && fi[3] == 0.0f) continue;
    if (seen++ % step == 0) atoms.push_back(i);
  }
  return atoms;
}

void expectMinusGradient(const char* name, const Term& term, const std::vector<float>& x,
                         int step, float h) {
  SCOPED_TRACE(name);
  std::vector<float> f, g;
  const float e = term(x, f);
  EXPECT_GT(e, 0.0f);
  const std::vector<int> atoms = sampleOf(f, step);
  EXPECT_GE(atoms.size(), 3u);
  for (int a : atoms)
    for (int c = 1; c <= 3; ++c) {
      std::vector<float> xp = x, xm = x;
      const size_t k = size_t(3 * a - 3 + c);
      xp[k] += h;
      xm[k] -= h;
      const double fd = -(double(term(xp, g)) - double(term(xm, g))) / (double(xp[k]) - double(xm[k]));
      EXPECT_NEAR(f[k], fd, 0.02 + 2e-3 * std::fabs(fd)) << "atom " << a << " component " << c;
    }
}

TEST_F(UbiquitinRestraints, ForcesAreMinusTheGradientOfEachTerm) {
  const std::vector<std::string> log = runLog();
  EXPECT_TRUE(zxtest::hasLine(log, "ZephALIX_main: nRestrDistA2: 3"));
  EXPECT_TRUE(zxtest::hasLine(
      log, "ZephALIX_main: restrDistA2List: 5 1000 9 10 20 600 15 5 100 101 0.05 2"));
  EXPECT_TRUE(zxtest::hasLine(log, "initRestr1RHWAtList: Finish:"));
  const int natom = pdbinfo3a.natom;
  const Restr1inf01& at = restr1inf01;
  const Restr1hw01& hw = restr1hw01;
  const Restr1rhw03& rw = restr1rhw03;
  const Restrdista21& d = restrdista21;
  auto run = [natom](std::vector<float>& f, const std::function<void(float&, float*)>& call) {
    f.assign(size_t(3 * natom + 1), 0.0f);
    float e = 0.0f;
    call(e, f.data());
    return e;
  };
  expectMinusGradient("atom positions", [&](const std::vector<float>& x, std::vector<float>& f) {
    return run(f, [&](float& e, float* fa) {
      refAtPosRestr1EF(x.data(), natom, at.nRestr1atom, at.restr1atomList, at.refPos,
                       at.restr1AtConstList, e, fa);
    });
  }, x_, 23, 0.05f);
  expectMinusGradient("group well", [&](const std::vector<float>& x, std::vector<float>& f) {
    return run(f, [&](float& e, float* fa) {
      refMolPosRestr1HWEF(x.data(), natom, hw.nRestr1HWatom, hw.restr1MHWatList,
                          hw.atMs1MHWatList, hw.ref1MolPos, hw.restr1MHWConst, hw.size1HW, e, fa);
    });
  }, x_, 17, 0.05f);
  expectMinusGradient("residue wells", [&](const std::vector<float>& x, std::vector<float>& f) {
    return run(f, [&](float& e, float* fa) {
      refResPosRestr1RHWEF(x.data(), natom, pdbinfo3a.atomMass, pdbinfo3b.startAtInRes,
                           pdbinfo3b.stopAtInRes, rw.nRestr1ResidHW, rw.restr1HWResidList,
                           rw.restr1HWRefResidPos, rw.restr1HWResidMass, rw.restr1RHWConst,
                           rw.sizeRestr1RHW, e, fa);
    });
  }, x_, 13, 0.05f);
  expectMinusGradient("distances", [&](const std::vector<float>& x, std::vector<float>& f) {
    return run(f, [&](float& e, float* fa) {
      allAtDistA2EnForce(x.data(), natom, d.nRestrDistA2, d.restrDistA2List, d.restrDistA2DistHK,
                         e, fa);
    });
  }, x_, 1, 0.01f);
}

// The wall over the moving atoms, as the objective and the dynamics call it, against its
// formula (a pseudo-force, not a gradient): with the defaults the zone reaches 13 Å in
// from the outermost atom, so both branches occur.
TEST_F(UbiquitinRestraints, CompactnessWallFollowsItsFormula) {
  compef01 = Compef01{1.0f, 15.0f, 1.0f, 2.0f};
  float e = 0.0f;
  const float* f = compactnessForce(x_.data(), e);
  const zxtest::CompactReference want = zxtest::compactReference(
      x_.data(), pdbinfo3a.natom, moveatom.nmoveatom, moveatom.moveAtomList, compef01);
  EXPECT_GT(want.nInside, 100);
  EXPECT_LT(want.nInside, moveatom.nmoveatom - 100);
  EXPECT_NEAR(e, want.e, 1e-4 * want.e);
  double worst = 0.0, sum[4] = {0, 0, 0, 0};
  for (int i = 1; i <= 3 * pdbinfo3a.natom; ++i) {
    worst = std::max(worst, std::fabs(double(f[i]) - want.f[size_t(i)]));
    sum[(i - 1) % 3 + 1] += double(f[i]);
  }
  EXPECT_LT(worst, 1e-4);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(sum[c], 0.0, 1e-3) << c;
}

// The restraint energies enter the run's "$ENERGY:" block, their weighted sum eGeoRst and
// not ePOTENT.
TEST_F(UbiquitinRestraints, SingleEnergyReportsTheRestraintTerms) {
  const Run r = run(input_, "$engCalc\n$harmAt1PosRst 1.0\n$distRestrA2\n$compactForce 1.0\n");
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> log = runLog();
  auto value = [&](const std::string& label) {
    for (const std::string& l : log)
      if (l.compare(0, label.size(), label) == 0) return std::stod(l.substr(label.size()));
    ADD_FAILURE() << label;
    return 0.0;
  };
  const double h2 = value("eRstH2At :"), comp = value("eCompcEng:"), rst = value("eGeoRst  :");
  EXPECT_EQ(value("eRstH1At :"), 0.0);  // at the references
  EXPECT_GT(h2, 0.0);
  EXPECT_GT(comp, 0.0);
  EXPECT_NEAR(rst, h2 + comp, 1e-4 * rst);
  EXPECT_NEAR(value("ePOTENT  :"), enforceft.ePOTENT, 1e-3);
  EXPECT_NEAR(enforceft.ePOTENT, enforceft.eGeoDef + enforcef1.engVDWR1 + enforceft.eCOUL +
                                     enforcef1.engHb128,
              1e-3f * std::fabs(enforceft.ePOTENT));
}

// In dynamics the wall joins the slow level and the restraints the fast level: a short run
// reports both in its energy trajectory.
TEST_F(UbiquitinRestraints, DynamicsCarriesTheWallAndTheRestraints) {
  const Run r = run(input_, "$doZOvu\n$runMDnstep 10\n$nwtra 10\n$initMDTemp 100.0\n"
                            "$compactForce 1.0\n$distRestrA2\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(compef02.eCompcEng, 0.0f);
  EXPECT_GT(enforcef1.eRstH2At, 0.0f);
  EXPECT_NEAR(enforceft.eGeoRst, enforcef1.eRstH2At + compef02.eCompcEng,
              1e-4f * enforceft.eGeoRst);
  int nWall = 0;
  for (const std::string& l : zxtest::linesOf(zxtest::slurp("engMd.tra")))
    if (l.compare(0, 10, "eCompcEng:") == 0 && std::stod(l.substr(10)) > 0.0) ++nWall;
  EXPECT_EQ(nWall, 1);  // the output step
}

// The wall's force against central differences of its energy on minimised ubiquitin, every
// component of every atom: the force is the displacement from the centre times the slope of
// the atom's energy, of size r·S where the gradient has S, and the wall's radius follows the
// outermost atom, which the force leaves out; so the two differ by about the size of the
// force itself. The line printed is the figure the README gives (tools/readme_figures.py).
class CompactWallOnMinimisedUbiquitin : public zxtest::CompletionRunTest {};

TEST_F(CompactWallOnMinimisedUbiquitin, ForceIsNotTheGradientOfItsEnergy) {
  ZX_RELEASE_BUILD_ONLY();
  completeUbiquitin("$engOptim\n$nOptStep 20\n$compactForce 0.5\n");
  ASSERT_EQ(option_par.OPT_CompactForce, 1);
  const int natom = pdbinfo3a.natom;
  std::vector<float> x(pdbinfo4.atomXYZ, pdbinfo4.atomXYZ + 3 * natom + 1), f(x.size()), g(x.size());
  float e = 0.0f;
  compactGeoCntEF(x.data(), natom, moveatom.nmoveatom, moveatom.moveAtomList, compef01, e, f.data());
  EXPECT_GT(e, 0.0f);
  const float h = 0.01f;  // Å
  double sumD = 0.0, sumF = 0.0;
  for (int k = 1; k <= 3 * natom; ++k) {
    std::vector<float> xp = x, xm = x;
    xp[size_t(k)] += h;
    xm[size_t(k)] -= h;
    float ep, em;
    compactGeoCntEF(xp.data(), natom, moveatom.nmoveatom, moveatom.moveAtomList, compef01, ep, g.data());
    compactGeoCntEF(xm.data(), natom, moveatom.nmoveatom, moveatom.moveAtomList, compef01, em, g.data());
    const double fd = -(double(ep) - double(em)) / (double(xp[size_t(k)]) - double(xm[size_t(k)]));
    sumD += (double(f[size_t(k)]) - fd) * (double(f[size_t(k)]) - fd);
    sumF += double(f[size_t(k)]) * double(f[size_t(k)]);
  }
  const double rmsD = std::sqrt(sumD / natom), rmsF = std::sqrt(sumF / natom);  // of |vector| per atom
  std::printf("compactness wall, minimised ubiquitin ($compactForce 0.5): rms |F - FD| %.3f against an rms "
              "force of %.3f kcal/(mol*A)\n", rmsD, rmsF);
  EXPECT_GT(rmsF, 0.0);
  EXPECT_GT(rmsD, 0.5 * rmsF);  // as the README says: not a gradient
}

}  // namespace
