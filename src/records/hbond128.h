// Records of the hb128 hydrogen-bond term: the triplet capacity and weights, the search
// cut-off and the angular constants.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nHb128TripMAX = 8000;  // hb128 triplets

struct Hb128_03 {
  int nHBbondHxY;
  int nHBbondHxYMAX;
};
ZX_RECORD(Hb128_03, hb128_03);

struct Hb128_04 {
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
