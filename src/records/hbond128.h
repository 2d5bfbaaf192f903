// Records of the hb128 hydrogen-bond term: donor-hydrogen and acceptor types and the
// parameters of each (hydrogen type, acceptor type) pair.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nHXhb128MAX = 4;                             // donor-hydrogen types
constexpr int nYYhb128MAX = 7;                             // acceptor types
constexpr int nHXYYhb128MAX = nHXhb128MAX * nYYhb128MAX;  // type pairs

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

}  // namespace zx
