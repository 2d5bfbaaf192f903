#include "solvation/surfDotLanes.h"

#include "math/simdPack.h"
#include "math/simdPack16.h"
#include "math/simdPack8.h"

namespace zx {

namespace {

// The kernels in the lanes of each set the processor may run.
#define ZX_LANE_KERNELS "solvation/surfDotLanes.inc"
#include "math/simdEachSet.inc"

}  // namespace

SurfDotKernels surfDotKernels(int w) {
  if (w == 16) return {w16::buryDots, w16::dotPotentials};
  if (w == 8) return {w8::buryDots, w8::dotPotentials};
  return {w4::buryDots, w4::dotPotentials};
}

}  // namespace zx
