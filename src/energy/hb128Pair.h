// hb128 pair lookups: the acceptor and hydrogen of an atom pair with the parameters of their
// type pair, and the older triplet search that keeps its donors in a per-atom array.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>

#include "records/hbond128.h"

namespace zx {

// Calls onPair(i, j) for every pair of the V list of the driving atoms moveList[1..nmove]
// closer than rcut (d² < rcut², Å) that may form an hb128 pair (hb128PairYH: a donor hydrogen
// and an acceptor by their hb128 types; no other pair is looked at), in list order: driving
// atom i, then its run.
template <class F>
void forHb128Vpairs(const float* xyz, int nmove, const int* moveList, const int* listV,
                    const int* startV, const int* countV, float rcut, F&& onPair) {
  const float r2 = rcut * rcut;
  const int* const type = hb128_06.hb128AtType;
  const int nHX = hb128_01.nHXhb128;
  for (int m = 1; m <= nmove; ++m) {
    const int i = moveList[m];
    if (type[i] == 0) continue;
    // The partner types of i, lo..hi: the acceptors of a hydrogen, the hydrogens of an
    // acceptor. A run is tested in chunks without a branch per partner (the types of the
    // partners are not predictable), then the bits of the chunk are taken in run order.
    const bool iHydrogen = type[i] <= nHX;
    if (!iHydrogen && nHX < 1) continue;  // no hydrogen type at all
    const unsigned lo = iHydrogen ? unsigned(nHX) + 1u : 1u;
    const unsigned span = iHydrogen ? ~0u - lo : unsigned(nHX) - 1u;
    const float* xi = at3(xyz, i);
    const int k0 = startV[i], k1 = k0 + countV[i];
    for (int kc = k0; kc < k1; kc += 64) {
      const int nc = std::min(64, k1 - kc);
      std::uint64_t bits = 0;
      for (int l = 0; l < nc; ++l)
        bits |= std::uint64_t(unsigned(type[listV[kc + l]]) - lo <= span) << l;
      for (; bits != 0; bits &= bits - 1) {
        const int j = listV[kc + std::countr_zero(bits)];
        const float* xj = at3(xyz, j);
        float d2 = 0.0f;
        for (int c = 1; c <= 3; ++c) d2 += (xj[c] - xi[c]) * (xj[c] - xi[c]);
        if (d2 < r2) onPair(i, j);
      }
    }
  }
}

// The hb128 pair of atoms i and j (either order), from their hb128 types (hb128_06): true
// when one is a donor hydrogen and the other an acceptor; then Y the acceptor, H the
// hydrogen and Rmin (Å), Em (kcal/mol), A, B of their type pair (hb128_02). Otherwise false
// with Y = H = 0 and all values 0.
bool hb128PairYH(int i, int j, int& Y, int& H, float& rMin, float& eMin, float& A, float& B);

// The parameters of the hb128 pair of atoms i and j: found = 1 when they form a pair
// (hb128PairYH), else 0 with all values 0.
void getHb128ijPar(int i, int j, float& rMin, float& eMin, float& A, float& B, int& found);

// Older triplet search over the V pair list of the driving atoms moveList[1..nmove]: every
// listed pair closer than rcut (d² < rcut², Å) that forms an hb128 pair (getHb128ijPar) is
// stored in search order; its hydrogen H is i when the force-field type of i begins with
// "H", else j, the other atom is Y, and X = donorOfH[H] (0 when the array has none).
// tripYHX[k][1..3] = (Y, H, X) and tripPar[k][1..4] = (Rmin, Em, A, B). Nothing is cleared
// first and no class is set; the count starts at 0. A triplet past capacity stops the run.
void getHbXHYtriplet(const float* xyz, const Text<2>* ffAtomName, int nmove, const int* moveList,
                     const int* listV, const int* startV, const int* countV,
                     const int* donorOfH, float rcut, int capacity, int& nTrip,
                     int (*tripYHX)[3 + 1], float (*tripPar)[4 + 1]);

}  // namespace zx
