#include "energy/torsionTerm.h"

#include <algorithm>
#include <cmath>

#include "energy/bondedTerm.h"
#include "io/status.h"
#include "math/simdSet.h"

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

template <class Take>
void torsionSum(const float* xyz, int natom, const int* list, int n, const float* torsPar,
                const int* nTorsHarm, float& e, float* f, int warnUnit, const char* warnHead,
                Take take) {
  quartetSum(natom, list, n, e, f, take,
             [&](int t, const int* at, float& et, float* f1, float* f2, float* f3, float* f4) {
               int errFlag;
               torsanglenf(at3(xyz, at[1]), at3(xyz, at[2]), at3(xyz, at[3]), at3(xyz, at[4]),
                           nTorsHarm[t], torsPar + 16 * t - 16, et, f1, f2, f3, f4, errFlag);
               if (errFlag > 0) reportTorsion(warnUnit, warnHead, t, at, xyz);
             });
}

// Blocks of torsions in vector lanes: the operations of torsanglenf lane by lane (so the very
// values it gives), a lane whose geometry it would refuse marked for it to take.
constexpr int torsLanes = 16;

struct TorsBlock {
  float x[4][3][torsLanes];  // atom a = 0..3 of the torsion, axis c = 0..2
  float par[17][torsLanes];  // its 16 values, 1-based
  int nTerm[torsLanes];
  float e[torsLanes], f[4][3][torsLanes];
  int refused[torsLanes];
};
TorsBlock torsBlock;

[[gnu::always_inline]] inline void torsionLanes(TorsBlock& b) {
  for (int l = 0; l < torsLanes; ++l) {
    float dij[3], dkj[3], dkl[3];
    for (int c = 0; c < 3; ++c) {
      dij[c] = b.x[0][c][l] - b.x[1][c][l];
      dkj[c] = b.x[2][c][l] - b.x[1][c][l];
      dkl[c] = b.x[2][c][l] - b.x[3][c][l];
    }
    const float dkj2 = 0.0f + dkj[0] * dkj[0] + dkj[1] * dkj[1] + dkj[2] * dkj[2];
    const float p = (dij[0] * dkj[0] + dij[1] * dkj[1] + dij[2] * dkj[2]) / dkj2;
    const float q = (dkl[0] * dkj[0] + dkl[1] * dkj[1] + dkl[2] * dkj[2]) / dkj2;
    float m[3], n[3];
    for (int c = 0; c < 3; ++c) {
      m[c] = dij[c] - p * dkj[c];
      n[c] = q * dkj[c] - dkl[c];
    }
    const float dm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const float dn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    b.refused[l] = int((dkj2 <= dkjMin2) | (dm <= perpMin) | (dn <= perpMin));
    float mh[3], nh[3];
    for (int c = 0; c < 3; ++c) {
      mh[c] = m[c] / dm;
      nh[c] = n[c] / dn;
    }
    const float cs = mh[0] * nh[0] + mh[1] * nh[1] + mh[2] * nh[2], c2 = cs * cs;
    const float t[5] = {0.0f, cs, 2.0f * c2 - 1.0f, (4.0f * c2 - 3.0f) * cs, (8.0f * c2 - 8.0f) * c2 + 1.0f};
    const float dt[5] = {0.0f, 1.0f, 4.0f * cs, 12.0f * c2 - 3.0f, (32.0f * c2 - 16.0f) * cs};
    float e = 0.0f, dEdc = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      const float v = b.par[4 * k - 2][l], d = b.par[4 * k - 1][l];
      const int mult = static_cast<int>(b.par[4 * k][l] + 0.1f);
      const bool on = (k <= b.nTerm[l]) & (v != 0.0f) & (mult >= 1) & (mult <= 4);
      const float tn = mult == 1 ? t[1] : mult == 2 ? t[2] : mult == 3 ? t[3] : t[4];
      const float dtn = mult == 1 ? dt[1] : mult == 2 ? dt[2] : mult == 3 ? dt[3] : dt[4];
      e += on ? v * (1.0f + d * tn) : 0.0f;
      dEdc += on ? v * d * dtn : 0.0f;
    }
    b.e[l] = e;
    for (int c = 0; c < 3; ++c) {
      const float f1 = -dEdc * (nh[c] - cs * mh[c]) / dm, f4 = -dEdc * (mh[c] - cs * nh[c]) / dn;
      const float f2 = (p - 1.0f) * f1 - q * f4;
      b.f[0][c][l] = f1;
      b.f[1][c][l] = f2;
      b.f[2][c][l] = -f1 - f2 - f4;
      b.f[3][c][l] = f4;
    }
  }
}

[[gnu::target("avx512f")]] void torsionLanes16(TorsBlock& b) { torsionLanes(b); }
[[gnu::target("avx2,fma")]] void torsionLanes8(TorsBlock& b) { torsionLanes(b); }
void torsionLanes4(TorsBlock& b) { torsionLanes(b); }

}  // namespace

void allAtTorsEforce(const float* xyz, int natom, const int* quar1234List, int nQuar1234,
                     const float* torsPar, const int* nTorsHarm, float& e, float* f) {
  const int w = simdLanes();
  void (*const lanes)(TorsBlock&) = w == 16 ? torsionLanes16 : w == 8 ? torsionLanes8 : torsionLanes4;
  clearTerm(natom, e, f);
  TorsBlock& b = torsBlock;
  for (int t0 = 1; t0 <= nQuar1234; t0 += torsLanes) {
    const int nl = std::min(torsLanes, nQuar1234 - t0 + 1);
    for (int l = 0; l < torsLanes; ++l) {
      const int t = t0 + std::min(l, nl - 1);  // spare lanes repeat the last torsion
      const int* at = quar1234List + 4 * t - 4;
      for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 3; ++c) b.x[a][c][l] = at3(xyz, at[a + 1])[c + 1];
      for (int j = 1; j <= 16; ++j) b.par[j][l] = torsPar[16 * t - 16 + j];
      b.nTerm[l] = nTorsHarm[t];
    }
    lanes(b);
    for (int l = 0; l < nl; ++l) {
      const int t = t0 + l;
      const int* at = quar1234List + 4 * t - 4;
      if (b.refused[l] != 0) {  // the kernel's warning, zero term and report
        float et, f1[4], f2[4], f3[4], f4[4];
        int errFlag;
        torsanglenf(at3(xyz, at[1]), at3(xyz, at[2]), at3(xyz, at[3]), at3(xyz, at[4]), nTorsHarm[t],
                    torsPar + 16 * t - 16, et, f1, f2, f3, f4, errFlag);
        if (errFlag > 0) reportTorsion(kanal00.kanalRunOut, "allAtVgeoDefEforce:torsEng:Warning!:", t, at, xyz);
        e += et;
        addForce(f, at[1], f1), addForce(f, at[2], f2), addForce(f, at[3], f3), addForce(f, at[4], f4);
        continue;
      }
      e += b.e[l];
      for (int a = 0; a < 4; ++a) {
        float* fa = at3(f, at[a + 1]);
        for (int c = 0; c < 3; ++c) fa[c + 1] += b.f[a][c][l];
      }
    }
  }
}

void allAtTorsEforceLig(const float* xyz, int ligSelFlag, const int* quar1234LigFlag, int natom,
                        const int* quar1234List, int nQuar1234, const float* torsPar,
                        const int* nTorsHarm, float& e, float* f) {
  withLigandSelection(ligSelFlag, quar1234LigFlag, [&](auto take) {
    torsionSum(xyz, natom, quar1234List, nQuar1234, torsPar, nTorsHarm, e, f,
               kanal00.kanalStdOut, "allAtVgeoDefEforce:torsEng:", take);
  });
}

}  // namespace zx
