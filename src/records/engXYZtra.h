// Records of the trajectory analyses.
#pragma once
#include "records/record.h"

namespace zx {

struct Protbb00 {
  int essModeAtSet;  // 1 CA atoms, 2 backbone atoms
};
ZX_RECORD(Protbb00, protbb00);

}  // namespace zx
