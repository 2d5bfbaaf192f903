// The instruction set of the lane kernels: the widest the processor runs, or the one that
// ZEPHALIX_SIMD names when the processor runs it; other requests are refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "../testutil/simdLanes.h"
#include "math/simdSet.h"

namespace {

TEST(SimdSet, RequestsOnEachProcessor) {
  struct Case {
    const char* request;
    bool has8, has16;
    int lanes;
    const char* refusal;  // a part of the refusal ("" when none)
  };
  const Case cases[] = {
      {nullptr, true, true, 16, ""},
      {"", true, false, 8, ""},
      {nullptr, false, false, 4, ""},
      {"avx512", true, true, 16, ""},
      {"avx2", true, true, 8, ""},
      {"sse2", true, true, 4, ""},
      {"sse2", false, false, 4, ""},
      {"avx512", true, false, 0, "ZEPHALIX_SIMD=avx512: this processor has no AVX-512; it runs: avx2 sse2"},
      {"avx2", false, false, 0, "this processor has no AVX2 and FMA; it runs: sse2"},
      {"AVX2", true, true, 0, "ZEPHALIX_SIMD=AVX2: no such instruction set; this processor runs: avx512 avx2 sse2"},
      {"neon", false, false, 0, "no such instruction set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request ? c.request : "(none)");
    std::string refusal;
    EXPECT_EQ(zx::simdLanesFor(c.request, c.has8, c.has16, refusal), c.lanes);
    EXPECT_EQ(refusal.empty(), *c.refusal == '\0') << refusal;
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

TEST(SimdSet, KernelsLineNamesTheLanes) {
  for (int w : {4, 8, 16}) {
    const std::string line = zx::simdKernelsLine(w), lanes = std::to_string(w) + " lanes (";
    EXPECT_NE(line.find(lanes), std::string::npos) << line;
  }
  EXPECT_NE(zx::simdKernelsLine(8).find("(AVX2 and FMA)"), std::string::npos);
}

// The emulated 16 lanes a test chooses reach the kernels that have that form alone: every
// other lane kernel runs in 4 lanes, which any processor runs.
TEST(SimdSet, EmulatedLanesOnlyForTheKernelsThatHaveThem) {
  {
    const zxtest::SimdLanes chosen(zx::emulated16);
    EXPECT_EQ(zx::simdLanesOrEmulated(), zx::emulated16);
    EXPECT_EQ(zx::simdLanes(), 4);
  }
  EXPECT_EQ(zx::simdLanesOrEmulated(), zx::simdLanes());
  EXPECT_GE(zx::simdLanes(), 4);
}

}  // namespace
