// Records of the disulfide detection: distance limit, partner names, switch.
#pragma once
#include "records/record.h"

namespace zx {

struct Ssbond01 {
  float ssBondDist2MX;  // Å²
};
ZX_RECORD(Ssbond01, ssbond01);

struct Ssbond02 {
  Text<4> ssResName, ssAtName;
};
ZX_RECORD(Ssbond02, ssbond02);

struct Ssbond03 {
  int optSSbonds;
};
ZX_RECORD(Ssbond03, ssbond03);

}  // namespace zx
