// A pair-by-pair reference in double precision of the cluster-pair non-bonded terms over the
// records' lists: the V list, the scaled 1-4 runs and the C list that the list rules give,
// each pair taken in its zone by the squared distance in single precision as the terms form
// it, the pair formulas evaluated in double; and the comparison of a term with it (energy
// within 1e-5 of the sum of the absolute pair terms, every force component finite and within
// 1e-4 of the largest force).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../pairlist/clusterPairCheck.h"
#include "math/simdSet.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/surfDielectric.h"

namespace zxtest {

// The lane widths the cluster terms are checked in: the sets the processor runs, and the
// 16-lane kernels on the portable pack (their logic where the processor has no AVX-512).
inline constexpr int widths[] = {4, 8, 16, zx::emulated16};

inline std::string lanesName(int w) { return w == zx::emulated16 ? "16 (emulated)" : std::to_string(w); }

struct RefTerm {
  double e = 0.0, absSum = 0.0;
  std::vector<double> f;
};

// Coulomb energy and g = (1/r)·dE/dr of model M at p (without the factor 332); the surface
// dielectric of model 3 is taken at the pair's own distance r.
inline void coulombRef(int model, int i, int j, double p, double r, double qq, double rc1, double rc2, double& e,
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

inline Pair pairOf(int i, int j) {
  const float* xi = zx::at3(zx::pdbinfo4.atomXYZ, i);
  const float* xj = zx::at3(zx::pdbinfo4.atomXYZ, j);
  const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
  Pair p{i, j, {double(dx), double(dy), double(dz)}, 0.0, dx * dx + dy * dy + dz * dz};
  p.r = std::sqrt(p.rij[0] * p.rij[0] + p.rij[1] * p.rij[1] + p.rij[2] * p.rij[2]);
  return p;
}

// Adds e and F = g·rij (on i, −F on j) times scale to t.
inline void addRef(RefTerm& t, const Pair& p, double e, double g, double scale) {
  t.e += scale * e;
  t.absSum += std::fabs(scale * e);
  for (int c = 0; c < 3; ++c) {
    t.f[size_t(3 * p.i - 2 + c)] += scale * g * p.rij[c];
    t.f[size_t(3 * p.j - 2 + c)] -= scale * g * p.rij[c];
  }
}

// The soft core at rs of a pair whose E and g are taken at p = max(r, rs).
template <class Eval>
inline void withCore(const Pair& p, double rs, Eval eval, double& e, double& g) {
  const bool core = !(p.r > rs);
  eval(core ? rs : p.r, e, g);
  if (core) e += (p.r - rs) * rs * g;
}

// Short-range term of model `model` over the V list and the scaled 1-4 runs.
inline void shortRangeRef(int model, RefTerm& vdw, RefTerm& coul) {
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
inline void longRangeRef(int model, RefTerm& coul) {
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

inline void expectNear(const char* what, float e, const std::vector<float>& f, const RefTerm& ref) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(double(e), ref.e, 1e-5 * ref.absSum) << "sum of |pair terms| " << ref.absSum;
  double fmax = 0.0, worst = 0.0;
  int nonFinite = 0, firstNonFinite = 0;  // (a max over differences passes a NaN over)
  for (size_t k = 1; k < ref.f.size(); ++k) fmax = std::max(fmax, std::fabs(ref.f[k]));
  for (size_t k = 1; k < ref.f.size(); ++k) {
    if (!std::isfinite(f[k])) {
      if (nonFinite++ == 0) firstNonFinite = int(k);
      continue;
    }
    worst = std::max(worst, std::fabs(double(f[k]) - ref.f[k]));
  }
  EXPECT_EQ(nonFinite, 0) << "force components not finite, the first of atom " << (firstNonFinite + 2) / 3;
  EXPECT_LE(worst, 1e-4 * fmax) << "largest force " << fmax;
  EXPECT_GT(ref.absSum, 0.0);
}

}  // namespace zxtest
