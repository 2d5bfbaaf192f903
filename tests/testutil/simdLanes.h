// A test's choice of kernel lanes for as long as the guard lives: the run's own set comes back
// however the scope ends (a failed ASSERT returns early), so no later test of the same process
// runs in the lanes another test chose.
#pragma once
#include "math/simdSet.h"

namespace zxtest {

class SimdLanes {
 public:
  explicit SimdLanes(int w) { zx::setSimdLanes(w); }
  ~SimdLanes() { zx::setSimdLanes(0); }
  SimdLanes(const SimdLanes&) = delete;
  SimdLanes& operator=(const SimdLanes&) = delete;
};

}  // namespace zxtest
