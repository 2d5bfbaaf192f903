// The objective function on the completed ubiquitin (1UBQ, 1231 atoms with our hydrogens):
// its gradient against central differences of its energy, term by term, for atoms of many
// kinds, in the lanes of the run's set and in the 16 lanes of the cluster kernels on the
// portable pack (math/simdPackEmu16.h).
//
// The energy is a float sum over some 10^5 terms; along a line it scatters by about one unit
// of its last place (6e-5 kcal/mol at 640 kcal/mol, 2e-4 at worst). A central difference over
// 2h = 0.01 Å thus carries about 0.02 kcal/(mol·Å) of rounding, and its truncation error
// h²/6·E''' stays below 0.01 for the stiffest bond (E''' ≈ 6·K·b0 ≈ 2000 kcal/(mol·Å³)).
// Hence the tolerance: 0.05 kcal/(mol·Å) plus 1% of the derivative.
//
// Where the force is by design not the gradient of the energy, the sample stays away:
// - inside a soft core the energy runs along its tangent while the force coefficient is
//   frozen, so every pair of a sampled atom stays at least 2h outside its soft-core radius;
// - a pair's van der Waals energy is cut at trunc(rcutV²) = 64 Å² without a shift, and a
//   hydrogen bond forms or breaks at 3.5 Å with its energy not 0 there: the stencil of a
//   sampled atom changes no pair's side of either distance.
// The Coulomb energy is shifted to 0 with its slope at rcutC and is continuous across the
// zone border, so neither needs a margin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "../testutil/simdLanes.h"
#include "smoothSample.h"
#include "energy/engOptFunct.h"
#include "energy/vdwPair.h"
#include "math/molrotate.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/hbond128.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"

namespace {

using namespace zx;

// The term slots whose weighted sum is the energy (every weight 1.0 here; the hb128 weights
// are inside engHb128).
struct Term {
  const char* name;
  const float* e;
  const float* force;
};
const Term terms[] = {
    {"bond", &enforcef1.eVbondDef, enforcef1.vbdefForce},
    {"angle", &enforcef1.eVangDef, enforcef1.vAngdefForce},
    {"improper", &enforcef1.eImpDef, enforcef1.impDefForce},
    {"torsion", &enforcef1.eTorsDef, enforcef1.torsAngForce},
    {"vdW R1", &enforcef1.engVDWR1, enforcef1.vdwForceR1},
    {"Coulomb R1", &enforcef1.engCOULR1, enforcef1.coulForceR1},
    {"Coulomb R2", &enforcef2.engCOULR2, enforcef2.coulForceR2},
    {"hb128", &enforcef1.engHb128, enforcef1.hBHxY128force},
};
constexpr int nTerm = sizeof(terms) / sizeof(terms[0]);

// Residue and atom names of the sample: backbone, side-chain heavy atoms of every kind of
// chemistry in ubiquitin, polar and apolar hydrogens, the termini.
struct Kind {
  const char* res;
  const char* atom;
};
const Kind kinds[] = {
    {"MET", "H1"},  {"MET", "SD"},   {"GLN", "N"},    {"PHE", "CZ"},   {"LYS", "HZ1"},
    {"THR", "OG1"}, {"LEU", "HD11"}, {"GLY", "CA"},   {"GLU", "OE1"},  {"ASP", "C"},
    {"ARG", "HH11"}, {"ASN", "H"},   {"ILE", "O"},    {"GLY", "OXT"},
};

class ProteinObjective : public zxtest::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    zxtest::put("in.pdb", zxtest::slurp(ZEPHALIX_SOURCE_DIR "/tests/data/pdb/1ubq.pdb"));
    zxtest::put("ZovuPar.inp", "");
    testing::internal::CaptureStdout();
    const int status = runProgram({"-c", "in.pdb"});
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(pdbinfo3a.natom, 1231);
    openUnit(kanal00.kanalRunOut, "eval.log", "replace");
    initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
    n_ = 3 * moveatom.nmoveatom;
    x_.assign(moveatom2.moveAtomXYZ, moveatom2.moveAtomXYZ + n_ + 1);
    g_.assign(size_t(n_) + 1, 0.0f);
  }

  // One evaluation at x; returns the energy and keeps the term energies in e.
  float evaluate(const std::vector<float>& x, double* e) {
    float f = 0.0f;
    engOptFunct(x.data(), f, g_.data(), 0, 0);
    for (int t = 0; t < nTerm; ++t) e[t] = *terms[t].e;
    return f;
  }

  // Moving-list slot of atom a (0 when a does not move).
  static int slotOf(int a) {
    for (int k = 1; k <= moveatom.nmoveatom; ++k)
      if (moveatom.moveAtomList[k] == a) return k;
    return 0;
  }

  // Whether the energy is smooth around atom a (smoothSample.h): the van der Waals cut at
  // trunc(rcutV²) and the hydrogen-bond distance.
  static bool smoothAround(int a, const float* u, float h) {
    return zxtest::smoothAround(pdbinfoopt.atomXYZopt, a, u, h,
                                {std::sqrt(double(std::trunc(pairlvdw.rcutV * pairlvdw.rcutV))),
                                 double(hb128_07.rcutHb128)});
  }

  int n_ = 0;
  std::vector<float> x_, g_;
};

TEST_F(ProteinObjective, GradientIsTheDerivativeOfTheEnergyTermByTerm) {
  // In the lanes of the run's set, then with the 16-lane cluster kernels on the portable pack.
  for (int width : {0, zx::emulated16}) {
    const zxtest::SimdLanes chosen(width);
    SCOPED_TRACE(width == 0 ? "the run's lanes" : "16 lanes (emulated)");
    const float h = 0.005f;  // Å
    double e0[nTerm];
    evaluate(x_, e0);
    const std::vector<float> g0 = g_;
    std::vector<float> f0[nTerm];  // the term forces at x
    for (int t = 0; t < nTerm; ++t) f0[t].assign(terms[t].force, terms[t].force + 3 * pdbinfo3a.natom + 1);
    const int nTrip = hb128_03.nHBbondHxY;
    ASSERT_GT(nTrip, 0);

    int nSampled = 0;
    for (size_t s = 0; s < sizeof(kinds) / sizeof(kinds[0]); ++s) {
      // A direction of its own for each kind, not along an axis.
      const double a1 = 1.3 * double(s) + 0.4, a2 = 0.9 * double(s) + 1.1;
      float u[4] = {0.0f, float(std::sin(a2) * std::cos(a1)), float(std::sin(a2) * std::sin(a1)),
                    float(std::cos(a2))};
      // The first atom of the kind where the energy is smooth around it.
      int atom = 0;
      for (int r = 1; r <= pdbinfo3b.nres && atom == 0; ++r) {
        if (!(pdbinfo2.resNameRes[r] == kinds[s].res)) continue;
        for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
          if (pdbinfo2.atomName[i] == kinds[s].atom && smoothAround(i, u, h)) atom = i;
      }
      if (atom == 0) continue;
      ++nSampled;
      const int k = slotOf(atom);
      ASSERT_GT(k, 0);
      SCOPED_TRACE(std::string(kinds[s].res) + " " + std::to_string(pdbinfo3a.resNumb[atom]) + " " +
                   kinds[s].atom + " (atom " + std::to_string(atom) + ")");

      std::vector<float> xp = x_, xm = x_;
      double dx[4], len = 0.0;
      for (int c = 1; c <= 3; ++c) {
        xp[size_t(3 * k - 3 + c)] += h * u[c];
        xm[size_t(3 * k - 3 + c)] -= h * u[c];
        dx[c] = double(xp[size_t(3 * k - 3 + c)]) - double(xm[size_t(3 * k - 3 + c)]);  // as rounded
        len += dx[c] * dx[c];
      }
      len = std::sqrt(len);
      double ep[nTerm], em[nTerm];
      const double fp = evaluate(xp, ep);
      EXPECT_EQ(hb128_03.nHBbondHxY, nTrip);
      const double fm = evaluate(xm, em);
      EXPECT_EQ(hb128_03.nHBbondHxY, nTrip);

      auto expectSlope = [&](const char* what, double fd, double slope) {
        EXPECT_NEAR(slope, fd, 0.05 + 1e-2 * std::fabs(fd)) << what;
      };
      double slope = 0.0;
      for (int c = 1; c <= 3; ++c) slope += double(g0[size_t(3 * k - 3 + c)]) * dx[c] / len;
      expectSlope("total", (fp - fm) / len, slope);
      for (int t = 0; t < nTerm; ++t) {
        double st = 0.0;
        for (int c = 1; c <= 3; ++c) st -= double(at3(f0[t].data(), atom)[c]) * dx[c] / len;
        expectSlope(terms[t].name, (ep[t] - em[t]) / len, st);
      }
    }
    EXPECT_GE(nSampled, 12);
  }
}

// Inside a soft core the force is by design not the gradient of the energy: on the pair of
// the completed (unminimised) molecule deepest inside its core, the slope of the energy along
// the pair axis at one of its atoms against the force there. The line
// printed is the figure the README gives (tools/readme_figures.py).
TEST_F(ProteinObjective, InsideTheSoftCoreTheForceIsNotTheGradient) {
  const float* xyz = pdbinfoopt.atomXYZopt;
  const Pair1234& p = pair1234;
  const auto listed = [](const int* list, const int* start, const int* n, int i, int j) {
    for (int k = start[i]; k < start[i] + n[i]; ++k)
      if (list[k] == j) return true;
    return false;
  };
  const auto coreOf = [](int i, int j) {
    const float* col =
        vdwpar12ab.vdwPar12[vdw12TablePos(vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype[i], pdbinfo3a.VDWtype[j])];
    return double(vdwparsc.aSC) * double(col[3]);
  };
  // The pair deepest inside its core, not excluded (nor a scaled 1-4 pair).
  int ci = 0, cj = 0;
  double best = 0.0, depth = 0.02;
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    for (int j = i + 1; j <= pdbinfo3a.natom; ++j) {
      const double d = zxtest::dist(at3(xyz, i), at3(xyz, j));
      if (coreOf(i, j) - d <= depth || listed(p.pair12List, p.startPairL12, p.nPairL12, i, j) ||
          listed(p.pair13List, p.startPairL13, p.nPairL13, i, j) ||
          listed(p.pair14List, p.startPairL14, p.nPairL14, i, j))
        continue;
      best = d, depth = coreOf(i, j) - d, ci = i, cj = j;
    }
  ASSERT_GT(ci, 0) << "no pair inside its core";
  const int k = slotOf(ci);
  ASSERT_GT(k, 0);
  double e[nTerm];
  evaluate(x_, e);
  float u[4];
  for (int c = 1; c <= 3; ++c) u[c] = float((double(at3(xyz, cj)[c]) - double(at3(xyz, ci)[c])) / best);
  const float h = 0.005f;  // Å, the pair staying inside its core
  std::vector<float> xp = x_, xm = x_;
  double slope = 0.0, len = 0.0, dx[4];
  for (int c = 1; c <= 3; ++c) {
    xp[size_t(3 * k - 3 + c)] += h * u[c];
    xm[size_t(3 * k - 3 + c)] -= h * u[c];
    dx[c] = double(xp[size_t(3 * k - 3 + c)]) - double(xm[size_t(3 * k - 3 + c)]);
    len += dx[c] * dx[c];
  }
  len = std::sqrt(len);
  const std::vector<float> g0 = g_;
  for (int c = 1; c <= 3; ++c) slope += double(g0[size_t(3 * k - 3 + c)]) * dx[c] / len;
  const double fd = (double(evaluate(xp, e)) - double(evaluate(xm, e))) / len;
  std::printf("soft core, completed ubiquitin: on a %.1f A contact (%s %d %s - %s %d %s) the force and the slope "
              "of the energy are %.0f kcal/(mol*A) apart\n",
              best, pdbinfo2.resNameRes[pdbinfo3a.resNumb[ci]].str().c_str(), pdbinfo3a.resNumb[ci],
              pdbinfo2.atomName[ci].str().c_str(), pdbinfo2.resNameRes[pdbinfo3a.resNumb[cj]].str().c_str(),
              pdbinfo3a.resNumb[cj], pdbinfo2.atomName[cj].str().c_str(), std::fabs(slope - fd));
  EXPECT_GT(std::fabs(slope - fd), 1.0);
}

}  // namespace
