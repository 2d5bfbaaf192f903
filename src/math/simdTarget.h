// The instruction set a stretch of lane code is compiled for, in the form each compiler takes:
// GCC a target pragma over the stretch, Clang the same target attribute on every function
// declared in it (Clang ignores the GCC pragma).
//   ZX_TARGET_AVX2_BEGIN ... ZX_TARGET_END     AVX2 and FMA
//   ZX_TARGET_AVX512_BEGIN ... ZX_TARGET_END   AVX-512F
#pragma once

#if defined(__clang__)
#define ZX_TARGET_AVX2_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,fma\"))), apply_to = function)")
#define ZX_TARGET_AVX512_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx512f\"))), apply_to = function)")
#define ZX_TARGET_END _Pragma("clang attribute pop")
#else
#define ZX_TARGET_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma\")")
#define ZX_TARGET_AVX512_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f\")")
#define ZX_TARGET_END _Pragma("GCC pop_options")
#endif
