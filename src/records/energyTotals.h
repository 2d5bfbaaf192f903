// Records of the energy totals and the compactness restraint energy.
#pragma once
#include "records/record.h"

namespace zx {

struct Enforceft {
  float tempT0;  // start temperature of dynamics, K
};
ZX_RECORD(Enforceft, enforceft);

struct Compef02 {
  float eCompcEng;
};
ZX_RECORD(Compef02, compef02);

}  // namespace zx
