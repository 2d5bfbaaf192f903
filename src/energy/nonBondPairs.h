// The pair machinery of the non-bonded terms. A driving atom's run is taken in chunks: the
// gather walks the run in order and keeps the pairs that pass the zone test (branch-free
// compaction), the kernels then run over the kept pairs as plain arrays (no dependence
// between pairs, so the compiler can vectorise them), and the sums run last, pair by pair in
// run order. Every pair sees the same arithmetic as in a one-pair-at-a-time loop and every
// sum is formed in the same order, so the results are the same to the last bit. The force
// of the driving atom is summed in a local started from its array value: no partner of its
// run is the atom itself, so nothing else writes that entry meanwhile.
#pragma once
#include <cmath>
#include <type_traits>

#include "energy/coulombPair.h"
#include "energy/vdwPair.h"
#include "records/record.h"
#include "solvation/bornPairKernel.h"
#include "solvation/surfDielectric.h"

namespace zx::nonbond {

constexpr int chunkMAX = 128;  // pairs per chunk
const float rscBornR2 = 1.0f;  // Å, soft core of the generalized-Born kernel in zone R2

// The pairs of one chunk that passed the zone test, in run order, with what the kernels
// read of each partner j laid out contiguously. rx, ry, rz = rj − ri.
struct PairChunk {
  int n;
  int j[chunkMAX];
  float rx[chunkMAX], ry[chunkMAX], rz[chunkMAX], d2[chunkMAX], r[chunkMAX];
  float q[chunkMAX];                             // charge of j (0: no Coulomb term)
  float A[chunkMAX], B[chunkMAX], rm[chunkMAX];  // van der Waals pair parameters
  float rsc[chunkMAX];                           // soft-core radius (short-range term)
};

// Energies and forces F = g·rij of the kept pairs.
struct PairResult {
  float e[chunkMAX], fx[chunkMAX], fy[chunkMAX], fz[chunkMAX];
};

// Entries k0 .. k1−1 of the run (k1 − k0 <= chunkMAX) whose partner j and d² pass
// accept(j, d2); then r = √d² of the kept ones.
template <class Accept>
inline void gatherPairs(const float* xyz, const float* xi, const int* list, int k0, int k1,
                        Accept accept, PairChunk& c) {
  int n = 0;
  for (int k = k0; k < k1; ++k) {
    const int j = list[k];
    const float* xj = at3(xyz, j);
    const float rx = xj[1] - xi[1], ry = xj[2] - xi[2], rz = xj[3] - xi[3];
    const float d2 = rx * rx + ry * ry + rz * rz;
    c.j[n] = j, c.rx[n] = rx, c.ry[n] = ry, c.rz[n] = rz, c.d2[n] = d2;
    n += accept(j, d2) ? 1 : 0;
  }
  c.n = n;
  for (int p = 0; p < n; ++p) c.r[p] = std::sqrt(c.d2[p]);
}

// The charges of the kept partners.
inline void gatherCharges(const float* charge, PairChunk& c) {
  for (int p = 0; p < c.n; ++p) c.q[p] = charge[c.j[p]];
}

// A, B, rm of the kept pairs of atom i: column colOfType[type of j] of the pair table.
inline void gatherVdwPar(const int* vdwType, const int* colOfType,
                         const float (*vdwPar12)[4 + 1], PairChunk& c) {
  for (int p = 0; p < c.n; ++p) {
    const float* col = vdwPar12[colOfType[vdwType[c.j[p]]]];
    c.A[p] = col[1], c.B[p] = col[2], c.rm[p] = col[3];
  }
}

inline void store(PairResult& res, int p, float scale, float e, const float* f) {
  res.e[p] = scale * e;
  res.fx[p] = scale * f[1], res.fy[p] = scale * f[2], res.fz[p] = scale * f[3];
}

// Van der Waals of the kept pairs: kernel(d2, r, rij, A, B, rm, e, f) returns the pair's
// soft-core radius, kept in c.rsc. Results times scale.
template <class Kernel>
inline void vdwPairs(PairChunk& c, Kernel kernel, float scale, PairResult& res) {
  for (int p = 0; p < c.n; ++p) {
    const float rij[4] = {0.0f, c.rx[p], c.ry[p], c.rz[p]};
    float e, f[4];
    c.rsc[p] = kernel(c.d2[p], c.r[p], rij, c.A[p], c.B[p], c.rm[p], e, f);
    store(res, p, scale, e, f);
  }
}

// Models as types, so that the model test leaves the pair loops.
template <int M>
using Model = std::integral_constant<int, M>;
constexpr int noCoulomb = -1;

template <class Body>
inline void withCoulombModel(int model, Body body) {
  switch (model) {
    case 0: body(Model<0>{}); break;
    case 1: body(Model<1>{}); break;
    case 2: body(Model<2>{}); break;
    case 3: body(Model<3>{}); break;
    case 4: body(Model<4>{}); break;
    default: body(Model<noCoulomb>{}); break;
  }
}

// The values a Coulomb model needs besides the pair.
struct CoulombSetting {
  float rc1, rc2;           // 1/Rc, 1/Rc² of the outer cut-off
  float eps;                // model 2: epsConstR
  float invEpsIn, dEps;     // model 4: 1/ε_in, 1/ε_sol − 1/ε_in
  const float* bornRad;     // model 4: Born radius per atom
  float* dielPar;           // model 3: sasdat05.dielSASpar
  const float* burial;      // model 3: per-atom burial and exposure
  const float* exposure;
};

CoulombSetting coulombSetting(float rcutC);

template <int M>
inline void coulombPair(const CoulombSetting& s, int i, int j, float d2, float r,
                        const float* rij, float qi, float qj, float rsc, float& e, float* f) {
  if constexpr (M == 0) {
    coulenforceij0sc(d2, r, rij, qi, qj, rsc, e, f);
  } else if constexpr (M == 1) {
    coulenforceij01sc(s.rc1, s.rc2, d2, r, rij, qi, qj, rsc, e, f);
  } else if constexpr (M == 2) {
    coulenforceij02sc(s.eps, s.rc1, s.rc2, d2, r, rij, qi, qj, rsc, e, f);
  } else if constexpr (M == 3) {
    float D, dD;
    getDijConst05(s.dielPar, s.burial, s.exposure, i, j, r, D, dD);
    coulenforceij03sc(D, dD, s.rc1, s.rc2, d2, r, rij, qi, qj, rsc, e, f);
  } else {
    bornPairEF(s.invEpsIn, s.dEps, s.rc1, s.rc2, d2, r, rij, qi, qj, rsc, s.bornRad[i],
               s.bornRad[j], e, f);
  }
}

// Coulomb of the kept pairs of a charged atom i, model M; the soft-core radius is the
// pair's own (c.rsc) when pairRsc, else rscAll. Pairs with an uncharged j are left out of
// the sums (model 3 does not even evaluate them: its dielectric counts its calls).
template <int M, bool pairRsc>
inline void coulombPairs(const CoulombSetting& s, int i, float qi, const PairChunk& c,
                         float rscAll, float scale, PairResult& res) {
  for (int p = 0; p < c.n; ++p) {
    const int j = c.j[p];
    const float qj = c.q[p];
    if constexpr (M == 3)
      if (qj == 0.0f) continue;
    const float rij[4] = {0.0f, c.rx[p], c.ry[p], c.rz[p]};
    float e, f[4];
    coulombPair<M>(s, i, j, c.d2[p], c.r[p], rij, qi, qj, pairRsc ? c.rsc[p] : rscAll, e, f);
    store(res, p, scale, e, f);
  }
}

// The sums, pair by pair in run order: e += e_p, atom i += F_p, atom j −= F_p. With
// chargedOnly, pairs with an uncharged j are skipped.
template <bool chargedOnly>
inline void sumPairs(const PairChunk& c, const PairResult& res, float& e, float* fi,
                     float* force) {
  for (int p = 0; p < c.n; ++p) {
    if (chargedOnly && c.q[p] == 0.0f) continue;
    e += res.e[p];
    fi[1] += res.fx[p], fi[2] += res.fy[p], fi[3] += res.fz[p];
    float* fj = at3(force, c.j[p]);
    fj[1] -= res.fx[p], fj[2] -= res.fy[p], fj[3] -= res.fz[p];
  }
}

// Local sum of atom i's force, started from and written back to its array entry.
struct AtomForce {
  float* at;
  float f[4];
  AtomForce(float* force, int i) : at(at3(force, i)), f{0.0f, at[1], at[2], at[3]} {}
  void store() const { at[1] = f[1], at[2] = f[2], at[3] = f[3]; }
};

// Zeroes e and forces 1..natom.
inline void clearSlot(int natom, float& e, float* force) {
  e = 0.0f;
  for (int k = 1; k <= 3 * natom; ++k) force[k] = 0.0f;
}

// Multiplies e and forces 1..natom by the Coulomb factor.
void applyCoulFac(int natom, float& e, float* force);

}  // namespace zx::nonbond
