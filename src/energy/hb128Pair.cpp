/*
 * Turns an atom pair into the acceptor and hydrogen of an hb128 pair, with its type-pair
 * parameters, and runs the older triplet search on top of that lookup. Per-atom hb128 types decide
 * the roles: 0 is not hb128, 1..nHXhb128 are hydrogen types, and higher values are acceptor types.
 */
#include "energy/hb128Pair.h"

#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

[[noreturn, gnu::cold]] void stopTooManyXHYtriplets(int capacity) {
  writeLog("getHbXHYtriplet: ERROR! nHBbondHxYMAX is small !", capacity);
  writeErrorRecord(" getHbXHYtriplet: more hb128 triplets than nHBbondHxYMAX =", capacity,
                   " (hbond128)");
  stopFatal();
}

}  // namespace

bool hb128PairYH(int i, int j, int& Y, int& H, float& rMin, float& eMin, float& A, float& B) {
  Y = H = 0;
  rMin = eMin = A = B = 0.0f;
  const int nHX = hb128_01.nHXhb128;
  const int ti = hb128_06.hb128AtType[i], tj = hb128_06.hb128AtType[j];
  if (ti == 0 || tj == 0) return false;
  // Both atoms on the same side of nHX are rejected, whether they are two hydrogen types or two
  // acceptor types.
  if ((ti <= nHX) == (tj <= nHX)) return false;  // two hydrogens or two acceptors
  int hn, ym;
  if (ti > nHX) {
    Y = i, H = j, ym = ti - nHX, hn = tj;
  } else {
    Y = j, H = i, ym = tj - nHX, hn = ti;
  }
  // Row-major index over hydrogen type rows of nYYhb128 acceptor columns. For example, nYY = 5,
  // hydrogen type 2 and acceptor type 3 give p = 5 + 3 = 8.
  const int p = (hn - 1) * hb128_01.nYYhb128 + ym;
  rMin = hb128_02.hb128RmEm[p][1];
  eMin = hb128_02.hb128RmEm[p][2];
  A = hb128_02.hb128AB[p][1];
  B = hb128_02.hb128AB[p][2];
  return true;
}

void getHb128ijPar(int i, int j, float& rMin, float& eMin, float& A, float& B, int& found) {
  int Y, H;
  found = hb128PairYH(i, j, Y, H, rMin, eMin, A, B) ? 1 : 0;
}

void getHbXHYtriplet(const float* xyz, const Text<2>* ffAtomName, int nmove, const int* moveList,
                     const int* listV, const int* startV, const int* countV,
                     const int* donorOfH, float rcut, int capacity, int& nTrip,
                     int (*tripYHX)[3 + 1], float (*tripPar)[4 + 1]) {
  nTrip = 0;
  forHb128Vpairs(xyz, nmove, moveList, listV, startV, countV, rcut, [&](int i, int j) {
    float rMin, eMin, A, B;
    int found;
    getHb128ijPar(i, j, rMin, eMin, A, B, found);
    if (found != 1) return;
    // The test comes before the increment, so at most capacity triplets are stored.
    if (nTrip >= capacity) stopTooManyXHYtriplets(capacity);
    // H is picked here by the first letter of the force-field name, not by the hb128 type used in
    // the lookup.
    const int H = ffAtomName[i].at(1) == 'H' ? i : j;
    ++nTrip;
    tripYHX[nTrip][1] = H == i ? j : i, tripYHX[nTrip][2] = H;
    tripYHX[nTrip][3] = donorOfH[H];
    tripPar[nTrip][1] = rMin, tripPar[nTrip][2] = eMin, tripPar[nTrip][3] = A;
    tripPar[nTrip][4] = B;
  });
}

}  // namespace zx
