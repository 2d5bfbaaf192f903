// A real fragment for the bonded loops: LEU 42 of the villin headpiece (1VII, NMR, with
// hydrogens) with the C of MET 41 and the N of SER 43. Atoms:
//   1 C(41)  2 N  3 CA  4 C  5 O  6 CB  7 H  8 HA  9 N(43)
// Lists as the bonded-list builder makes them (1-based views, slot 0 unused): bonds without
// hydrogen first, angles with the vertex in the middle, impropers with the centre second.
#pragma once
#include <vector>

#include "energyTestSupport.h"

namespace zxtest {

struct LeuFragment {
  static constexpr int natom = 9;
  std::vector<float> xyz = {0.0f,  // slot 0 unused
                            -0.488f, -8.912f, -2.063f,  -0.523f, -7.832f, -1.331f,
                            -1.241f, -7.824f, -0.028f,  -2.736f, -8.045f, -0.241f,
                            -3.467f, -7.134f, -0.574f,  -1.019f, -6.479f, 0.660f,
                            -0.060f, -7.024f, -1.632f,  -0.852f, -8.611f, 0.598f,
                            -3.200f, -9.245f, -0.031f};

  static constexpr int nbond = 8, nbondNoH = 6;
  int bond[1 + 2 * nbond] = {0, 1, 2, 2, 3, 3, 4, 3, 6, 4, 5, 4, 9, 3, 8, 2, 7};
  // K kcal/(mol·Å⁴), b0 Å
  float bPar[1 + 2 * nbond] = {0,    220.f, 1.335f, 190.f, 1.458f, 170.f, 1.525f, 130.f, 1.53f,
                               380.f, 1.229f, 220.f, 1.335f, 290.f, 1.09f, 420.f, 1.01f};

  static constexpr int nangle = 12;
  int angle[1 + 3 * nangle] = {0, 1, 2, 3, 1, 2, 7, 7, 2, 3, 2, 3, 4, 2, 3, 6, 2, 3, 8,
                               4, 3, 6, 4, 3, 8, 6, 3, 8, 3, 4, 5, 3, 4, 9, 5, 4, 9};
  // K kcal/mol, cos θ0
  float angPar[1 + 2 * nangle] = {0,    100.f, -0.5f,  60.f, -0.5f,  60.f, -0.5f,  120.f,
                                  -0.3420f, 110.f, -0.3420f, 80.f, -0.3338f, 110.f, -0.3338f,
                                  80.f, -0.3338f, 70.f, -0.3338f, 140.f, -0.5f,  130.f, -0.5f,
                                  150.f, -0.5f};

  static constexpr int ntors = 7;
  int tors[1 + 4 * ntors] = {0, 1, 2, 3, 4, 1, 2, 3, 6, 7, 2, 3, 4, 2, 3, 4, 9,
                             2, 3, 4, 5, 6, 3, 4, 9, 8, 3, 4, 5};
  int nTorsHarm[1 + ntors] = {0, 2, 1, 1, 3, 1, 1, 1};
  // Per torsion 4 terms × (nPass, V, d, n); unused terms 0.
  float torsPar[1 + 16 * ntors] = {
      0,
      1, 0.2f, 1, 3,  1, 0.35f, -1, 2,  0, 0, 0, 0,  0, 0, 0, 0,
      1, 0.15f, 1, 3,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
      1, 0.1f, 1, 3,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
      1, 0.3f, 1, 1,  1, 0.6f, -1, 2,  1, 0.25f, 1, 4,  0, 0, 0, 0,
      1, 0.5f, -1, 2,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
      1, 0.15f, 1, 3,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
      1, 0.12f, 1, 3,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};

  static constexpr int nimp = 2;
  int imp[1 + 4 * nimp] = {0, 1, 2, 3, 7, 3, 4, 5, 9};
  // K kcal/(mol·rad²), ξ0 rad
  float impPar[1 + 2 * nimp] = {0, 40.f, 0.f, 45.f, 0.05f};
};

// Forces of a term loop over a fragment, 1-based: the unused slot 0, natom atoms and one
// sentinel atom behind them. No loop may touch slot 0 or the sentinel.
struct TermForces {
  explicit TermForces(int natom) : natom(natom), f(size_t(3 * (natom + 1) + 1), 99.0f) {}
  int natom;
  std::vector<float> f;
  // Slot 0 (cleared) and the forces on atoms 1..natom.
  std::vector<float> used() const {
    std::vector<float> u(f.begin(), f.begin() + 3 * natom + 1);
    u[0] = 0.0f;
    return u;
  }
  bool sentinelKept() const {
    if (f[0] != 99.0f) return false;
    for (int k = 3 * natom + 1; k <= 3 * natom + 3; ++k)
      if (f[size_t(k)] != 99.0f) return false;
    return true;
  }
};

// The atoms at[1..n] of a term of the fragment as a 1-based (3, n) array (slot 0 unused).
inline std::vector<float> termAtoms(const LeuFragment& frag, const int* at, int n) {
  std::vector<float> x = {0.0f};
  for (int a = 1; a <= n; ++a)
    for (int k = 1; k <= 3; ++k) x.push_back(zx::at3(frag.xyz.data(), at[a])[k]);
  return x;
}

// A term loop over the fragment: loop(x, f) overwrites the forces f and returns E.
using TermLoop = std::function<float(const std::vector<float>& x, float* f)>;

// Runs the loop over the fragment and checks that it writes atoms 1..natom only, that its
// forces add up to zero and are −∇E; returns E, with the forces in out.
inline float checkTermLoop(const LeuFragment& frag, const TermLoop& loop, TermForces& out,
                           double h = 1e-3, double rel = 2e-3) {
  const float e = loop(frag.xyz, out.f.data());
  EXPECT_TRUE(out.sentinelKept());
  expectForcesSumToZero(out.used());
  expectForceIsMinusGradient(
      [&](const std::vector<float>& x) {
        TermForces g(frag.natom);
        return loop(x, g.f.data());
      },
      frag.xyz, out.used(), h, rel);
  return e;
}

}  // namespace zxtest
