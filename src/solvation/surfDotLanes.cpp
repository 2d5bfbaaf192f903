#include "solvation/surfDotLanes.h"

#include "math/simdPack.h"
#include "math/simdPack16.h"
#include "math/simdPack8.h"

namespace zx {

namespace {

namespace w4 {
using Pack = simd::Pack4;
using Mask = Pack::Mask;
#include "solvation/surfDotLanes.inc"
}  // namespace w4

// The same compiled for AVX2 and for AVX-512, each run only where the processor has it.
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace w8 {
using Pack = simd::Pack8;
using Mask = Pack::Mask;
#include "solvation/surfDotLanes.inc"
}  // namespace w8
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace w16 {
using Pack = simd::Pack16;
using Mask = Pack::Mask;
#include "solvation/surfDotLanes.inc"
}  // namespace w16
#pragma GCC pop_options

}  // namespace

SurfDotKernels surfDotKernels(int w) {
  if (w == 16) return {w16::buryDots, w16::dotPotentials};
  if (w == 8) return {w8::buryDots, w8::dotPotentials};
  return {w4::buryDots, w4::dotPotentials};
}

}  // namespace zx
