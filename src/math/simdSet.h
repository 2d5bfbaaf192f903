// The vector instruction set of the lane kernels, by its lanes: 16 (AVX-512), 8 (AVX2 with
// FMA) or 4 (SSE2, which every x86-64 processor runs). The run takes the widest set the
// processor runs, or the one the environment variable ZEPHALIX_SIMD names (avx512, avx2,
// sse2) for benchmarks and comparisons; a set the processor lacks, or a name it does not
// know, stops the run at its start.
#pragma once
#include <string>

namespace zx {

// The lanes of the set a request names on a processor with (has8, has16): 0 when it is
// refused (refusal then says why). No request (null or empty) gives the widest set.
int simdLanesFor(const char* request, bool has8, bool has16, std::string& refusal);

// Refuses, at the start of the run (before any file is written), a ZEPHALIX_SIMD that names
// no set this processor runs: the "Error:" record with the reason on standard output, then
// the run stops.
void checkSimdRequest();

// Whether this processor runs the set of w lanes (emulated16: every processor).
bool simdRuns(int w);

// The lanes of the run's set (a test's choice first); a refused ZEPHALIX_SIMD writes its log
// and "Error:" records and stops the run.
int simdLanes();
// A test's choice of lanes (one the processor runs, or emulated16; others are ignored), or 0
// for the run's.
void setSimdLanes(int w);

// Tests only: the choice of setSimdLanes that runs the 16-lane cluster-pair kernels and the
// cluster-pair scan on a portable pack (math/simdPackEmu16.h) on any processor, and every
// other lane kernel in 4 lanes (simdLanes() then gives 4); never a set of the processor nor
// of ZEPHALIX_SIMD.
constexpr int emulated16 = -16;
// The lanes of the kernels that have the emulated form: simdLanes(), or emulated16 where a
// test chose it.
int simdLanesOrEmulated();

// The run-log line that names the kernels of w lanes ("... w lanes (set) ...").
std::string simdKernelsLine(int w);

// A routine Lanes(job) compiled for 16, 8 and 4 lanes (its loops vectorised for each set, the
// same operations in each); forRun() gives the run's.
template <class Job, void (*Lanes)(Job&)>
struct LaneSets {
  [[gnu::target("avx512f")]] static void run16(Job& b) { Lanes(b); }
  [[gnu::target("avx2,fma")]] static void run8(Job& b) { Lanes(b); }
  static void run4(Job& b) { Lanes(b); }
  static auto forRun() {
    const int w = simdLanes();
    return w == 16 ? run16 : w == 8 ? run8 : run4;
  }
};

}  // namespace zx
