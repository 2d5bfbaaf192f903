// Shared pieces of the bonded term loops (bond, angle, improper, torsion) and their ligand
// twins.
//
// Array arguments of the loops are 1-based views of the record arrays, counted as the
// records count them: element j of a list, parameter or flag array is p[j] (for a record
// array with slot 0 unused, the array itself). Coordinates and forces are (3, natom) arrays
// stored flat and 1-based (slot 0 unused, atom i at 3i-2..3i), read through at3.
#pragma once
#include <algorithm>

#include "math/vector3.h"
#include "records/record.h"

namespace zx {

// Which terms a loop takes.
struct TakeAll {
  bool operator()(int) const { return true; }
};
struct TakeNone {
  bool operator()(int) const { return false; }
};
struct TakeFlagged {
  const int* flag;  // per-term ligand flag, 1-based view
  bool operator()(int k) const { return flag[k] == 1; }
};

// Runs a term body with the ligand twins' selection, decided once per call: every term
// while the ligand-only pass is off (ligSelFlag 0), only the flagged terms while it is on
// (ligSelFlag 1), no term for any other value.
template <class Body>
void withLigandSelection(int ligSelFlag, const int* flag, Body body) {
  if (ligSelFlag == 0)
    body(TakeAll{});
  else if (ligSelFlag == 1)
    body(TakeFlagged{flag});
  else
    body(TakeNone{});
}

// A term loop starts from energy 0 and zero forces on atoms 1..natom, f[1..3·natom].
inline void clearTerm(int natom, float& e, float* f) {
  e = 0.0f;
  std::fill(f + 1, f + 3 * natom + 1, 0.0f);
}

// Adds a kernel's force fk (1-based view) to atom i of the force array.
inline void addForce(float* f, int i, const float* fk) {
  float* fi = at3(f, i);
  for (int c = 1; c <= 3; ++c) fi[c] += fk[c];
}

inline void zeroForces4(float* f1, float* f2, float* f3, float* f4) {
  for (int k = 1; k <= 3; ++k) f1[k] = f2[k] = f3[k] = f4[k] = 0.0f;
}

const float dkjMin2 = 0.1f;  // Å²: the middle bond of a dihedral too short

// The bond vectors of a dihedral 1-2-3-4 (1-based views): dij = x1 − x2, dkj = x3 − x2,
// dkl = x3 − x4, |dkj|², and the projections p = (dij·dkj)/|dkj|², q = (dkl·dkj)/|dkj|².
struct DihedralArms {
  float dij[4], dkj[4], dkl[4];
  float dkj2, p, q;
};

// Common start of the dihedral kernels: energy 0, errFlag 0, zero forces, the arms. False,
// with errFlag = 1 (p and q not formed), when the middle bond is too short: |dkj|² <= 0.1 Å².
inline bool dihedralStart(const float* x1, const float* x2, const float* x3, const float* x4,
                          float& e, float* f1, float* f2, float* f3, float* f4, int& errFlag,
                          DihedralArms& a) {
  e = 0.0f;
  errFlag = 0;
  zeroForces4(f1, f2, f3, f4);
  a.dkj2 = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    a.dij[k] = x1[k] - x2[k];
    a.dkj[k] = x3[k] - x2[k];
    a.dkl[k] = x3[k] - x4[k];
    a.dkj2 += a.dkj[k] * a.dkj[k];
  }
  if (a.dkj2 <= dkjMin2) {
    errFlag = 1;
    return false;
  }
  a.p = dot3(a.dij, a.dkj) / a.dkj2;
  a.q = dot3(a.dkl, a.dkj) / a.dkj2;
  return true;
}

// Spreads the forces f1, f4 on the outer atoms of a dihedral to the middle atoms, with
// p = (dij·dkj)/|dkj|² and q = (dkl·dkj)/|dkj|²: f2 = (p − 1)·f1 − q·f4, f3 = −f1 − f2 − f4.
inline void spreadDihedralForce(float p, float q, const float* f1, const float* f4, float* f2,
                                float* f3) {
  for (int k = 1; k <= 3; ++k) {
    f2[k] = (p - 1.0f) * f1[k] - q * f4[k];
    f3[k] = -f1[k] - f2[k] - f4[k];
  }
}

// Sums a four-atom kernel over a list of quadruples (term t at list[4t−3..4t]) into e and
// the forces: term(t, at, et, f1, f2, f3, f4) evaluates term t on the atoms at[1..4].
template <class Take, class Term>
void quartetSum(int natom, const int* list, int n, float& e, float* f, Take take, Term term) {
  clearTerm(natom, e, f);
  for (int t = 1; t <= n; ++t) {
    if (!take(t)) continue;
    const int* at = list + 4 * t - 4;
    float et, f1[4], f2[4], f3[4], f4[4];
    term(t, at, et, f1, f2, f3, f4);
    e += et;
    addForce(f, at[1], f1);
    addForce(f, at[2], f2);
    addForce(f, at[3], f3);
    addForce(f, at[4], f4);
  }
}

}  // namespace zx
