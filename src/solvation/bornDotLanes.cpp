#include "solvation/bornDotLanes.h"

#include "math/simdPack.h"
#include "math/simdPack16.h"
#include "math/simdPack8.h"

namespace zx {

namespace {

// The kernel in the lanes of each set the processor may run.
#define ZX_LANE_KERNELS "solvation/bornDotLanes.inc"
#include "math/simdEachSet.inc"

}  // namespace

AddBornDots bornDotKernel(int w) {
  if (w == 16) return w16::addBornDots;
  if (w == 8) return w8::addBornDots;
  return w4::addBornDots;
}

}  // namespace zx
