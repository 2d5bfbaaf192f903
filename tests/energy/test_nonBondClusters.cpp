// The non-bonded terms over the cluster pairs against a pair-by-pair reference in double
// precision on whole proteins completed by the program (ubiquitin, haemoglobin): every
// electrostatics model, every lane width the processor runs, and the 16-lane kernels on the
// portable pack on any processor. The reference walks the V list, the scaled 1-4 runs and the
// C list that the list rules give (built by the list engine), takes each pair in its zone by
// the squared distance in single precision as the terms form it, and evaluates the pair
// formulas in double. Energies must agree within 1e-5 of the sum of
// the absolute pair terms, forces within 1e-4 of the largest force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../pairlist/clusterPairCheck.h"
#include "../pairlist/nonbondListFixture.h"
#include "../run/completionRun.h"
#include "energy/nonBondClusters.h"
#include "energy/nonBondTerms.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "model/forcefield/ffMassVdw.h"
#include "nonBondFixture.h"
#include "records/clusterPairs.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "solvation/surfDielectric.h"
#include "io/stop.h"
#include "io/units.h"

namespace {

using namespace zxtest;

// The lane widths the cluster terms are checked in: the sets the processor runs, and the
// 16-lane kernels on the portable pack (their logic where the processor has no AVX-512).
constexpr int widths[] = {4, 8, 16, zx::emulated16};

std::string lanesName(int w) { return w == zx::emulated16 ? "16 (emulated)" : std::to_string(w); }

struct RefTerm {
  double e = 0.0, absSum = 0.0;
  std::vector<double> f;
};

// Coulomb energy and g = (1/r)·dE/dr of model M at p (without the factor 332); the surface
// dielectric of model 3 is taken at the pair's own distance r.
void coulombRef(int model, int i, int j, double p, double r, double qq, double rc1, double rc2, double& e,
                double& g) {
  const double s = 1.0 / p + rc1 * (rc2 * p * p - 3.0) / 2.0, ds = 1.0 / (p * p * p) - rc1 * rc2;
  switch (model) {
    case 0:
      e = qq / p;
      g = -e / (p * p);
      break;
    case 1:
      e = qq * s;
      g = -qq * ds;
      break;
    case 2: {
      const double epsr = double(zx::coulpar01.epsConstR) * p;
      e = qq * s / epsr;
      g = -qq * ds / epsr - e / (p * p);
      break;
    }
    case 3: {
      float D, dD;
      zx::getDijConst05(zx::sasdat05.dielSASpar, zx::sasdat04.atBurial, zx::sasdat04.atExposure, i, j, float(r),
                        D, dD);
      e = qq * s / double(D);
      g = (-qq * ds - e * double(dD) / p) / double(D);
      break;
    }
    default: {  // generalized Born
      const double B = double(zx::solgb01.atBornRad[i]) * double(zx::solgb01.atBornRad[j]);
      const double invIn = 1.0 / double(zx::coulpar01.epsIN), dEps = 1.0 / double(zx::coulpar01.epsSOL) - invIn;
      const double eb = std::exp(-p * p / (4.0 * B)), fgb = std::sqrt(p * p + B * eb);
      const double gg = invIn + dEps * p / fgb;
      const double gp = dEps * (1.0 / fgb - p * p * (1.0 - 0.25 * eb) / (fgb * fgb * fgb));
      const double sp = rc1 * rc2 * p - 1.0 / (p * p);
      e = qq * gg * s;
      g = qq * (gg * sp + gp * s) / p;
    }
  }
}

struct Pair {
  int i, j;
  double rij[3], r;
  float d2;  // as the terms form it
};

Pair pairOf(int i, int j) {
  const float* xi = zx::at3(zx::pdbinfo4.atomXYZ, i);
  const float* xj = zx::at3(zx::pdbinfo4.atomXYZ, j);
  const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
  Pair p{i, j, {double(dx), double(dy), double(dz)}, 0.0, dx * dx + dy * dy + dz * dz};
  p.r = std::sqrt(p.rij[0] * p.rij[0] + p.rij[1] * p.rij[1] + p.rij[2] * p.rij[2]);
  return p;
}

// Adds e and F = g·rij (on i, −F on j) times scale to t.
void addRef(RefTerm& t, const Pair& p, double e, double g, double scale) {
  t.e += scale * e;
  t.absSum += std::fabs(scale * e);
  for (int c = 0; c < 3; ++c) {
    t.f[size_t(3 * p.i - 2 + c)] += scale * g * p.rij[c];
    t.f[size_t(3 * p.j - 2 + c)] -= scale * g * p.rij[c];
  }
}

// The soft core at rs of a pair whose E and g are taken at p = max(r, rs).
template <class Eval>
void withCore(const Pair& p, double rs, Eval eval, double& e, double& g) {
  const bool core = !(p.r > rs);
  eval(core ? rs : p.r, e, g);
  if (core) e += (p.r - rs) * rs * g;
}

// Short-range term of model `model` over the V list and the scaled 1-4 runs.
void shortRangeRef(int model, RefTerm& vdw, RefTerm& coul) {
  const int n = zx::pdbinfo3a.natom;
  vdw = coul = RefTerm{};
  vdw.f.assign(size_t(3 * n + 1), 0.0);
  coul.f.assign(size_t(3 * n + 1), 0.0);
  const float L1 = float(int(zx::pairlvdw.rcutV * zx::pairlvdw.rcutV));
  const double rc1 = 1.0 / double(zx::paircl.rcutC), rc2 = rc1 * rc1;
  auto pairTerms = [&](int i, int j, double sV, double sC) {
    const Pair p = pairOf(i, j);
    if (!(p.d2 < L1)) return;
    const float* col = zx::vdwpar12ab.vdwPar12[zx::vdw12TablePos(zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype[i],
                                                                 zx::pdbinfo3a.VDWtype[j])];
    const float rscF = zx::vdwparsc.aSC * col[3];
    const double rs = double(rscF > 0.0f ? rscF : 1.2f), A = double(col[1]), B = double(col[2]);
    double e, g;
    withCore(p, rs, [&](double x, double& ex, double& gx) {
      const double x6 = x * x * x * x * x * x;
      ex = A / (x6 * x6) - B / x6;
      gx = 6.0 * B / (x6 * x * x) - 12.0 * A / (x6 * x6 * x * x);
    }, e, g);
    addRef(vdw, p, e, g, sV);
    const double qq = double(zx::pdbinfo3a.atomCharge[i]) * double(zx::pdbinfo3a.atomCharge[j]);
    if (qq == 0.0 || model < 0 || model > 4) return;
    withCore(p, rs, [&](double x, double& ex, double& gx) { coulombRef(model, i, j, x, p.r, qq, rc1, rc2, ex, gx); }, e, g);
    addRef(coul, p, e, g, 332.0 * sC);
  };
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    for (int k = zx::pairlvdw.startnbPairLV[i]; k < zx::pairlvdw.startnbPairLV[i] + zx::pairlvdw.nnbPairLV[i]; ++k)
      pairTerms(i, zx::pairlvdw.nbpairListV[k], 1.0, 1.0);
  }
  for (const auto& [i, j] : scaled14Pairs()) pairTerms(i, j, 0.25, 0.125);
}

// Long-range term over the C list.
void longRangeRef(int model, RefTerm& coul) {
  const int n = zx::pdbinfo3a.natom;
  coul = RefTerm{};
  coul.f.assign(size_t(3 * n + 1), 0.0);
  const float L1 = float(int(zx::pairlvdw.rcutV * zx::pairlvdw.rcutV));
  const float L2 = float(int(zx::paircl.rcutC * zx::paircl.rcutC));
  const double rc1 = 1.0 / double(zx::paircl.rcutC), rc2 = rc1 * rc1, rs = model == 4 ? 1.0 : 1.2;
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    for (int k = zx::paircl.startnbPairLC[i]; k < zx::paircl.startnbPairLC[i] + zx::paircl.nnbPairLC[i]; ++k) {
      const int j = zx::paircl.nbpairListC[k];
      const Pair p = pairOf(i, j);
      if (!(L1 <= p.d2 && p.d2 < L2)) continue;
      const double qq = double(zx::pdbinfo3a.atomCharge[i]) * double(zx::pdbinfo3a.atomCharge[j]);
      if (qq == 0.0) continue;
      double e, g;
      withCore(p, rs, [&](double x, double& ex, double& gx) { coulombRef(model, i, j, x, p.r, qq, rc1, rc2, ex, gx); }, e, g);
      addRef(coul, p, e, g, 332.0);
    }
  }
}

void expectNear(const char* what, float e, const std::vector<float>& f, const RefTerm& ref) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(double(e), ref.e, 1e-5 * ref.absSum) << "sum of |pair terms| " << ref.absSum;
  double fmax = 0.0, worst = 0.0;
  for (size_t k = 1; k < ref.f.size(); ++k) fmax = std::max(fmax, std::fabs(ref.f[k]));
  for (size_t k = 1; k < ref.f.size(); ++k) worst = std::max(worst, std::fabs(double(f[k]) - ref.f[k]));
  EXPECT_LE(worst, 1e-4 * fmax) << "largest force " << fmax;
  EXPECT_GT(ref.absSum, 0.0);
}

// A cluster term against the list term: energy within 2e-5, forces within 1e-4 of the largest.
void expectClose(float e, float eRef, const std::vector<float>& f, const std::vector<float>& fRef) {
  float fmax = 0.0f, worst = 0.0f;
  for (size_t k = 1; k < f.size(); ++k) fmax = std::max(fmax, std::fabs(fRef[k]));
  for (size_t k = 1; k < f.size(); ++k) worst = std::max(worst, std::fabs(f[k] - fRef[k]));
  EXPECT_NEAR(e, eRef, 2e-5f * std::fabs(eRef) + 1e-6f);
  EXPECT_LE(worst, 1e-4f * fmax);
}

// The list term of zone R1 over the records' lists (soft-core factor aSC, cut-offs 6 and 10 Å).
void listTermR1(float aSC, float& eV, std::vector<float>& fV, float& eC, std::vector<float>& fC) {
  std::vector<float> fH(fV.size());
  float eH;
  zx::allAtVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, zx::pdbinfo3a.natom, zx::moveatom.nmoveatom,
                         zx::moveatom.moveAtomList, zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName,
                         zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
                         zx::pair1234.pair14VList, zx::pair1234.startPairL14V, zx::pair1234.nPairL14V,
                         zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, eV,
                         fV.data(), eC, fC.data(), eH, fH.data());
}

// The cluster term of zone R1 over the records' molecule (soft-core factor aSC, cut-offs 6
// and 10 Å); then the same call forming the forces alone, as dynamics makes it at the steps
// whose energies nobody reads: the very forces, bit for bit, with energies 0.
void clusterTermR1(float aSC, float& eV, std::vector<float>& fV, float& eC, std::vector<float>& fC) {
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fH(fV.size()), gV(fV.size()), gC(fV.size()), gH(fV.size());
  float eH, aloneV = 1.0f, aloneC = 1.0f, aloneH;
  zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                           zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, true, eV, fV.data(),
                           eC, fC.data(), eH, fH.data());
  zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                           zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, false, aloneV,
                           gV.data(), aloneC, gC.data(), aloneH, gH.data());
  EXPECT_EQ(aloneV, 0.0f);
  EXPECT_EQ(aloneC, 0.0f);
  EXPECT_TRUE(gV == fV) << "van der Waals forces formed alone";
  EXPECT_TRUE(gC == fC) << "Coulomb forces formed alone";
  EXPECT_TRUE(gH == fH && aloneH == eH) << "hb128 term";
}

class NonBondClustersOnProtein : public CompletionRunTest {
 protected:
  // Every model at every lane width against the reference, on the records' molecule.
  void expectTermsMatchReference() {
    zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");  // the run closed its log
    buildMovingLists();  // the V and C lists by the rules, then the cluster pairs
    const int n = zx::pdbinfo3a.natom;
    std::vector<float> fV(size_t(3 * n + 1)), fC(fV), fH(fV);
    for (int model = 0; model <= 4; ++model) {
      setModel(model, 3, 5, 7, 6);
      RefTerm vdw, coul, coul2;
      shortRangeRef(model, vdw, coul);
      longRangeRef(model, coul2);
      for (int width : widths) {
        if (!zx::simdRuns(width)) continue;
        const zxtest::SimdLanes chosen(width);
        SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width));
        float eV, eC, eH;
        zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                                 zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, zx::vdwparsc.aSC, zx::pairlvdw.rcutV,
                                 zx::paircl.rcutC, true, eV, fV.data(), eC, fC.data(), eH, fH.data());
        expectNear("van der Waals, zone R1", eV, fV, vdw);
        expectNear("Coulomb, zone R1", eC, fC, coul);
        zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::pairlvdw.rcutV,
                               zx::paircl.rcutC, true, eC, fC.data());
        expectNear("Coulomb, zone R1 to R2", eC, fC, coul2);
      }
    }
  }
};

TEST_F(NonBondClustersOnProtein, MatchDoublePrecisionPairByPairOnUbiquitin) {
  completeUbiquitin();
  expectTermsMatchReference();
}

TEST_F(NonBondClustersOnProtein, MatchDoublePrecisionPairByPairOnHaemoglobin) {
  ZX_RELEASE_BUILD_ONLY();
  const Run r = run(withoutHetatm(pdbText("2hhb.pdb")));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 8766);
  expectTermsMatchReference();
}

// Inside the soft cores: the villin headpiece with a few atoms moved 0.3 to 1.15 Å from others
// (no excluded pairs), its scaled 1-4 runs from distances, lists that reach down to 0 Å; the cluster terms
// against the list terms over the same lists, in every model and lane width, with zone R2
// opened down to 1 Å² so that its soft core is met too.
TEST_F(NonBondClustersOnProtein, SoftCoresAsTheListTerms) {
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  const std::vector<FixAtom> atoms = villinAtoms();
  std::vector<float> q;
  for (size_t k = 0; k < atoms.size(); ++k) q.push_back(k % 7 == 3 ? 0.0f : 0.6f * std::sin(1.3f * float(k)));
  fillAtoms(atoms, q, {5, 77, 300});
  buildLists(2.6f, 9.0f, 7.0f, 15.0f, 1.5f);  // for its scaled 1-4 runs
  const int moved[] = {40, 120, 200, 280, 360, 440};
  const float dist[] = {0.3f, 0.5f, 0.8f, 1.05f, 1.1f, 1.15f};  // Å from the atom before
  for (int k = 0; k < 6; ++k) {
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, moved[k]);
    const float* y = zx::at3(zx::pdbinfo4.atomXYZ, moved[k] - 1);
    for (int c = 1; c <= 3; ++c) x[c] = y[c] + dist[k] / std::sqrt(3.0f);
  }
  setFullCapacities();
  setCutoffs({6.0f, 10.0f, 6.0f, 1.0f, 6.0f, 1.0f});
  buildMovingLists();
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fV(size_t(3 * n + 1)), fC(fV), gV(fV), gC(fV);
  for (int model = 0; model <= 4; ++model) {
    setModel(model, 2, 4, 9, 5);
    float eV, eC, rV, rC;
    listTermR1(0.65f, rV, gV, rC, gC);
    for (int width : widths) {
      if (!zx::simdRuns(width)) continue;
      const zxtest::SimdLanes chosen(width);
      SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width));
      clusterTermR1(0.65f, eV, fV, eC, fC);
      expectClose(eV, rV, fV, gV);
      expectClose(eC, rC, fC, gC);
    }
    zx::allAtVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::moveatom.nmoveatom,
                         zx::moveatom.moveAtomList, zx::paircl.nbpairListC, zx::paircl.startnbPairLC,
                         zx::paircl.nnbPairLC, 1.0f, 10.0f, rC, gC.data());
    for (int width : widths) {
      if (!zx::simdRuns(width)) continue;
      const zxtest::SimdLanes chosen(width);
      SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width) << ", zone R2");
      zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, 1.0f, 10.0f, true, eC, fC.data());
      expectClose(eC, rC, fC, gC);
      float alone = 1.0f;
      zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, 1.0f, 10.0f, false, alone,
                             fV.data());
      EXPECT_EQ(alone, 0.0f);
      EXPECT_TRUE(fV == fC) << "forces formed alone";
    }
  }
}

// More van der Waals types than the kernels hold in registers: the villin headpiece with its
// atoms spread over 16 types (as many as the registers hold) and over 20 (read from the
// tables in memory), the cluster terms against the list terms in every lane width; between
// the two, the 16 types once more with other parameters on the same clusters, then with the B
// table alone changed (the kernels' kept column tables follow the A and the B table they
// were filled from, not only the clusters).
TEST_F(NonBondClustersOnProtein, ManyVdwTypesAsTheListTerms) {
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  const std::vector<FixAtom> atoms = villinAtoms();
  std::vector<float> q;
  for (size_t k = 0; k < atoms.size(); ++k) q.push_back(0.5f * std::sin(0.7f * float(k)));
  fillAtoms(atoms, q);
  buildLists(2.6f, 9.0f, 7.0f, 15.0f, 1.5f);
  setFullCapacities();
  setCutoffs({6.0f, 10.0f, 6.0f, 1.0f, 6.0f, 1.0f});
  buildMovingLists();
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fV(size_t(3 * n + 1)), fC(fV), gV(fV), gC(fV);
  setModel(2, 2, 4, 9, 5);
  struct Types {
    int n;
    float depth;   // kcal/mol, of type 1 (type t: depth + 0.012·(t − 1))
    float bScale;  // the B table times this, the A table as it is
  };
  for (int width : widths) {
    if (!zx::simdRuns(width)) continue;
    const zxtest::SimdLanes chosen(width);
    for (const Types types :
         {Types{16, 0.022f, 1.0f}, Types{16, 0.05f, 1.0f}, Types{16, 0.05f, 1.5f}, Types{20, 0.022f, 1.0f}}) {
      const int nType = types.n;
      SCOPED_TRACE(testing::Message() << "lanes " << lanesName(width) << ", " << nType << " types, depth "
                                      << types.depth << ", B times " << types.bScale);
      zx::vdwpar12ab.nVDWtype = nType;
      for (int t1 = 1; t1 <= nType; ++t1)
        for (int t2 = t1; t2 <= nType; ++t2) {
          float* col = zx::vdwpar12ab.vdwPar12[zx::vdw12TablePos(nType, t1, t2)];
          zx::vdw12Par(1.0f + 0.06f * float(t1), types.depth + 0.012f * float(t1 - 1), 1.0f + 0.06f * float(t2),
                       types.depth + 0.012f * float(t2 - 1), col[3], col[4], col[1], col[2]);
          col[2] *= types.bScale;
        }
      for (int i = 1; i <= n; ++i) zx::pdbinfo3a.VDWtype[i] = 1 + (7 * i) % nType;
      float eV, eC, rV, rC;
      listTermR1(0.65f, rV, gV, rC, gC);
      clusterTermR1(0.65f, eV, fV, eC, fC);
      expectClose(eV, rV, fV, gV);
      expectClose(eC, rC, fC, gC);
    }
  }
}

// The run log names the kernels' lanes once; ZEPHALIX_SIMD picks a narrower set.
TEST_F(NonBondClustersOnProtein, LanesOfTheRunOnItsLog) {
  EnvVar simd("ZEPHALIX_SIMD", "sse2");
  completeUbiquitin("$engCalc\n$engOptim\n$nOptStep 2\n");
  const std::vector<std::string> log = runLog();
  EXPECT_EQ(countLinesStarting(log, "non-bonded kernels:"), 1);
  EXPECT_TRUE(hasLine(log, "non-bonded kernels: cluster pairs in 4 lanes (SSE2), set by ZEPHALIX_SIMD"));
}

// The kernels refuse cluster pairs that are not those of the last moving-atom build.
TEST_F(NonBondClustersOnProtein, StopOnClusterPairsOfAnotherBuild) {
  completeUbiquitin();
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  buildMovingLists();
  ++zx::pairlvdw.ncallNBPL;
  float e;
  std::vector<float> f(size_t(3 * zx::pdbinfo3a.natom + 1));
  EXPECT_EQ(stopStatusOf([&] {
              zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, zx::pdbinfo3a.natom,
                                     zx::pairlvdw.rcutV, zx::paircl.rcutC, true, e, f.data());
            }),
            zx::exitFatal);
}

}  // namespace
