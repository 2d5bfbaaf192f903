// Records of the hb128 hydrogen-bond term: donor-hydrogen and acceptor types and the
// parameters of each (hydrogen type, acceptor type) pair, the per-atom hb128 type, the
// current triplets with their parameters, energies, classes and weights, the search cut-off
// and the angular constants.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nHXhb128MAX = 4;                             // donor-hydrogen types
constexpr int nYYhb128MAX = 7;                             // acceptor types
constexpr int nHXYYhb128MAX = nHXhb128MAX * nYYhb128MAX;  // type pairs
constexpr int nHb128TripMAX = 8000;                        // hb128 triplets

struct Hb128_01 {
  int nHXhb128;
  int nYYhb128;
  int nHXYYhb128;
  int hb128PairHY[nHXYYhb128MAX + 1][2 + 1];  // (Hn, Ym) stored at each pair position
};
ZX_RECORD(Hb128_01, hb128_01);

struct Hb128_01b {
  Text<2> atHXhb128List[nHXhb128MAX + 1];
  Text<2> atYYhb128List[nYYhb128MAX + 1];
};
ZX_RECORD(Hb128_01b, hb128_01b);

struct Hb128_02 {
  float hb128RmEm[nHXYYhb128MAX + 1][2 + 1];  // (Rmin A, Em kcal/mol)
  float hb128AB[nHXYYhb128MAX + 1][2 + 1];    // (A, B) of A/r^12 - B/r^6
};
ZX_RECORD(Hb128_02, hb128_02);

struct Hb128_06 {
  int hb128AtType[atomMAX + 1];  // 0 none, 1..nHXhb128 donor hydrogen, nHXhb128 + k acceptor k
};
ZX_RECORD(Hb128_06, hb128_06);

// The current triplets: atoms (Y acceptor, H hydrogen, X donor) of triplet k at
// hbTripYHX[k][1..3], and its parameters (A, B, Rmin, Em) at hbTripPar[k][1..4].
struct Hb128_03 {
  int nHBbondHxY;
  int nHBbondHxYMAX;
  int hbTripYHX[nHb128TripMAX + 1][3 + 1];
};
ZX_RECORD(Hb128_03, hb128_03);

struct Hb128_03b {
  float hbTripPar[nHb128TripMAX + 1][4 + 1];  // A kcal·Å¹²/mol, B kcal·Å⁶/mol, Rmin Å, Em kcal/mol
};
ZX_RECORD(Hb128_03b, hb128_03b);

struct Hb128_04 {
  float eHB128[nHb128TripMAX + 1];  // weighted energy of each triplet, kcal/mol
  int hb128TypeList[nHb128TripMAX + 1];  // 1 backbone-backbone, 2 other
  float hB128WfList[nHb128TripMAX + 1];
  float hB128WfScaleALL;
};
ZX_RECORD(Hb128_04, hb128_04);

struct Hb128_07 {
  float rcutHb128;  // Å
};
ZX_RECORD(Hb128_07, hb128_07);

struct Hm128_02b {
  float hb128CosA0, hb128WidthA;
};
ZX_RECORD(Hm128_02b, hm128_02b);

}  // namespace zx
