#include "energy/torsionTerm.h"

#include <algorithm>
#include <cmath>

#include "energy/bondedLanes.h"
#include "io/status.h"

namespace zx {

namespace {

const float perpMin = 0.1f;  // Å: an outer bond (nearly) along the middle bond

const char* const fmtTorsQuartet = "(a10,i6,1x,a8,4i6)";
const char* const fmtTorsAtom = "(a8,3f12.3)";

[[gnu::cold, gnu::noinline]] void warnTorsDkj() {
  writeLog("torsanglenf: WARNING!! dkj=zero, return ZERO force!");
}

[[gnu::cold, gnu::noinline]] void warnTorsPerp(float dm, float dn) {
  writeLog("torsanglenf: WARNING!! dim,dln=zero, return ZERO force!", dm, dn);
}

// Chebyshev polynomial Tn(c) and its derivative, n = 1..4.
inline void chebT(int n, float c, float& t, float& dt) {
  const float c2 = c * c;
  switch (n) {
    case 1: t = c; dt = 1.0f; break;
    case 2: t = 2.0f * c2 - 1.0f; dt = 4.0f * c; break;
    case 3: t = (4.0f * c2 - 3.0f) * c; dt = 12.0f * c2 - 3.0f; break;
    default: t = (8.0f * c2 - 8.0f) * c2 + 1.0f; dt = (32.0f * c2 - 16.0f) * c; break;
  }
}

}  // namespace

void torsanglenf(const float* x1, const float* x2, const float* x3, const float* x4, int nTerm,
                 const float* par, float& e, float* f1, float* f2, float* f3, float* f4,
                 int& errFlag) {
  DihedralArms a;
  if (!dihedralStart(x1, x2, x3, x4, e, f1, f2, f3, f4, errFlag, a)) {
    warnTorsDkj();
    return;
  }
  float m[4], n[4];
  for (int k = 1; k <= 3; ++k) {
    m[k] = a.dij[k] - a.p * a.dkj[k];
    n[k] = a.q * a.dkj[k] - a.dkl[k];
  }
  const float dm = std::sqrt(dot3(m, m)), dn = std::sqrt(dot3(n, n));
  if (dm <= perpMin || dn <= perpMin) {
    warnTorsPerp(dm, dn);
    errFlag = 1;
    return;
  }
  float mh[4], nh[4];
  for (int k = 1; k <= 3; ++k) {
    mh[k] = m[k] / dm;
    nh[k] = n[k] / dn;
  }
  const float c = dot3(mh, nh);
  float dEdc = 0.0f;
  for (int t = 1; t <= nTerm; ++t) {
    const float v = par[4 * t - 2], d = par[4 * t - 1];
    const int mult = static_cast<int>(par[4 * t] + 0.1f);
    if (v == 0.0f || mult < 1 || mult > 4) continue;
    float tn, dtn;
    chebT(mult, c, tn, dtn);
    e += v * (1.0f + d * tn);
    dEdc += v * d * dtn;
  }
  for (int k = 1; k <= 3; ++k) {
    f1[k] = -dEdc * (nh[k] - c * mh[k]) / dm;
    f4[k] = -dEdc * (mh[k] - c * nh[k]) / dn;
  }
  spreadDihedralForce(a.p, a.q, f1, f4, f2, f3);
}

namespace {

[[gnu::cold, gnu::noinline]] void reportTorsion(int unit, const char* head, int t, const int* at,
                                                const float* xyz) {
  writeFree(unit, head);
  writeFmt(unit, fmtTorsQuartet, "quartetN: ", t, "i-j-k-l:", at[1], at[2], at[3], at[4]);
  const char* const label[5] = {"", "atom1:", "atom2:", "atom3:", "atom4:"};
  for (int k = 1; k <= 4; ++k) {
    const float* x = at3(xyz, at[k]);
    writeFmt(unit, fmtTorsAtom, label[k], x[1], x[2], x[3]);
  }
}

// Torsion t on its atoms at[1..4] by the kernel, a degenerate one reported on unit warnUnit.
auto torsionKernel(const float* xyz, const float* torsPar, const int* nTorsHarm, int warnUnit,
                   const char* warnHead) {
  return [=](int t, const int* at, float& et, float* f1, float* f2, float* f3, float* f4) {
    int errFlag;
    torsanglenf(at3(xyz, at[1]), at3(xyz, at[2]), at3(xyz, at[3]), at3(xyz, at[4]), nTorsHarm[t],
                torsPar + 16 * t - 16, et, f1, f2, f3, f4, errFlag);
    if (errFlag > 0) reportTorsion(warnUnit, warnHead, t, at, xyz);
  };
}

// A block of torsions: torsanglenf lane by lane, a lane it would refuse marked for it to take.
struct TorsBlock : LaneTerms<4> {
  float par[17][bondedLanes];  // the torsion's 16 values, 1-based
  int nTerm[bondedLanes];
};
TorsBlock torsBlock;

[[gnu::always_inline]] inline void torsionLanes(TorsBlock& b) {
  for (int l = 0; l < bondedLanes; ++l) {
    const DihedralArms a = dihedralArmsLane(b, l);
    float m[4], n[4];
    for (int k = 1; k <= 3; ++k) {
      m[k] = a.dij[k] - a.p * a.dkj[k];
      n[k] = a.q * a.dkj[k] - a.dkl[k];
    }
    const float dm = std::sqrt(dot3(m, m)), dn = std::sqrt(dot3(n, n));
    b.refused[l] = int((a.dkj2 <= dkjMin2) | (dm <= perpMin) | (dn <= perpMin));
    float mh[4], nh[4];
    for (int k = 1; k <= 3; ++k) {
      mh[k] = m[k] / dm;
      nh[k] = n[k] / dn;
    }
    const float cs = dot3(mh, nh), c2 = cs * cs;
    const float t[5] = {0.0f, cs, 2.0f * c2 - 1.0f, (4.0f * c2 - 3.0f) * cs, (8.0f * c2 - 8.0f) * c2 + 1.0f};
    const float dt[5] = {0.0f, 1.0f, 4.0f * cs, 12.0f * c2 - 3.0f, (32.0f * c2 - 16.0f) * cs};
    float e = 0.0f, dEdc = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      // The multiplicity n truncated from s = n + 0.1 by comparisons (1 for 1 <= s < 2, ..,
      // 4 for 4 <= s < 5): the values of a term past the torsion's own count are whatever the
      // record or an earlier block holds there, and no lane converts them.
      const float v = b.par[4 * k - 2][l], d = b.par[4 * k - 1][l], s = b.par[4 * k][l] + 0.1f;
      const bool on = (k <= b.nTerm[l]) & (v != 0.0f) & (s >= 1.0f) & (s < 5.0f);
      const float tn = s < 2.0f ? t[1] : s < 3.0f ? t[2] : s < 4.0f ? t[3] : t[4];
      const float dtn = s < 2.0f ? dt[1] : s < 3.0f ? dt[2] : s < 4.0f ? dt[3] : dt[4];
      e += on ? v * (1.0f + d * tn) : 0.0f;
      dEdc += on ? v * d * dtn : 0.0f;
    }
    b.e[l] = e;
    for (int k = 1; k <= 3; ++k)
      spreadDihedralLane(b, l, k, a, -dEdc * (nh[k] - cs * mh[k]) / dm, -dEdc * (mh[k] - cs * nh[k]) / dn);
  }
}

}  // namespace

void allAtTorsEforce(const float* xyz, int natom, const int* quar1234List, int nQuar1234,
                     const float* torsPar, const int* nTorsHarm, float& e, float* f) {
  TorsBlock& b = torsBlock;
  laneTermSum<4>(
      xyz, natom, quar1234List, nQuar1234, e, f, b, LaneSets<TorsBlock, torsionLanes>::forRun(),
      [&](int l, const int* t) {
        // the four values of Fourier term k of each torsion, of which the lanes read V, d, n;
        // a term past the count of all four is left as the block held it (no lane adds it)
        int most = 0;
        for (int q = 0; q < 4; ++q) {
          b.nTerm[l + q] = nTorsHarm[t[q]];
          most = std::max(most, nTorsHarm[t[q]]);
        }
        for (int k = 1; k <= std::min(most, 4); ++k) {
          const float* const w[4] = {torsPar + 16 * t[0] - 19 + 4 * k, torsPar + 16 * t[1] - 19 + 4 * k,
                                     torsPar + 16 * t[2] - 19 + 4 * k, torsPar + 16 * t[3] - 19 + 4 * k};
          windowsToLanes(w, b.par[4 * k - 2] + l, b.par[4 * k - 1] + l, b.par[4 * k] + l);
        }
      },
      torsionKernel(xyz, torsPar, nTorsHarm, kanal00.kanalRunOut, "allAtVgeoDefEforce:torsEng:Warning!:"));
}

void allAtTorsEforceLig(const float* xyz, int ligSelFlag, const int* quar1234LigFlag, int natom,
                        const int* quar1234List, int nQuar1234, const float* torsPar,
                        const int* nTorsHarm, float& e, float* f) {
  withLigandSelection(ligSelFlag, quar1234LigFlag, [&](auto take) {
    quartetSum(natom, quar1234List, nQuar1234, e, f, take,
               torsionKernel(xyz, torsPar, nTorsHarm, kanal00.kanalStdOut, "allAtVgeoDefEforce:torsEng:"));
  });
}

}  // namespace zx
