// The Fourier terms of the torsions as the torsion lanes read them, formed once and kept while
// the torsions' parameters stay as they were: the lanes take each block's terms from here in
// place of gathering and sorting them out in every call.
#pragma once
#include "energy/bondedLanes.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int torsLaneMAX = np1234MAX / 4;  // torsions the list holds

// The torsions t0..t0+bondedLanes−1 of a block, torsion t0 + l in lane l. Row k = 0..nOn−1 of
// lane l holds the (k+1)-th term the lane takes: the terms it would add (k <= nTorsHarm, V ≠ 0,
// 1 <= n + 0.1 < 5) in their order, then V = d = 0 up to nOn. term[k][0] = V, [1] = d,
// [2] = V·d, [3] = s = n + 0.1 (1.1 past the lane's own terms).
struct TorsLaneBlock {
  int nOn;  // the most terms a lane of the block adds, 0..4
  float term[4][4][bondedLanes];
};

// The blocks of torsions 1..nTors and the parameters they were formed from (nTors = −1: none
// formed).
struct TorsLaneTable {
  int nTors = -1;
  float torsPar[16 * torsLaneMAX + 1];
  int nTorsHarm[torsLaneMAX + 1];
  TorsLaneBlock block[torsLaneMAX / bondedLanes + 2];  // block of torsion t: (t − 1)/bondedLanes + 1
};
inline TorsLaneTable torsLaneTable;

// The table for the n <= torsLaneMAX torsions with the values torsPar[1..16n] and term counts
// nTorsHarm[1..n] (torsionTerm.h): kept when n and both arrays are, bit for bit, those it holds,
// formed anew otherwise.
const TorsLaneTable& torsLanesFor(int n, const float* torsPar, const int* nTorsHarm);

}  // namespace zx
