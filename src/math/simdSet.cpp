/*
 * Chooses the lane width of the vector kernels (16, 8 or 4) from the processor's features and the
 * ZEPHALIX_SIMD request, or from a test's override. simdLanesFor only makes the decision and takes
 * its inputs as arguments. checkSimdRequest and simdLanes feed it the real environment and
 * processor and stop the run on a refusal. The shared testLanes, set by setSimdLanes, takes
 * precedence in simdLanes, simdLanesOrEmulated and simdKernelsLine. The processor features are
 * queried once and cached.
 */
#include "math/simdSet.h"

#include <cstdlib>
#include <cstring>

#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

struct SetRow {
  const char* name;  // as ZEPHALIX_SIMD names it
  int lanes;
  const char* label;  // as the run log names it
};
// Rows run widest first, so the list of sets this processor runs in a refusal comes out in that
// order.
constexpr SetRow setRows[] = {{"avx512", 16, "AVX-512"}, {"avx2", 8, "AVX2 and FMA"}, {"sse2", 4, "SSE2"}};

// Null for a width no row has, such as emulated16 (-16).
const SetRow* rowOf(int w) {
  for (const SetRow& r : setRows)
    if (r.lanes == w) return &r;
  return nullptr;
}

// 4 lanes need no feature; 8 needs has8 and 16 needs has16, independently of each other.
bool runsOn(int w, bool has8, bool has16) { return w == 4 || (w == 8 && has8) || (w == 16 && has16); }

bool processorHas8() {
  // A function-local static, so the processor is queried on the first call only.
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

bool processorHas16() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}

const char* requestOfRun() { return std::getenv("ZEPHALIX_SIMD"); }

int testLanes = 0;  // a test's choice (0: none)

}  // namespace

// Worked case: request "avx512" with has8 true and has16 false gives sets = " avx2 sse2". The
// matching row's 16 lanes do not run, so the refusal reads "ZEPHALIX_SIMD=avx512: this processor
// has no AVX-512; it runs: avx2 sse2" and 0 is returned. Matching is an exact, case-sensitive
// strcmp.
int simdLanesFor(const char* request, bool has8, bool has16, std::string& refusal) {
  refusal.clear();
  // Without a request has16 wins even when has8 is false.
  if (request == nullptr || *request == '\0') return has16 ? 16 : has8 ? 8 : 4;
  std::string sets;
  for (const SetRow& r : setRows)
    if (runsOn(r.lanes, has8, has16)) sets += std::string(" ") + r.name;
  for (const SetRow& r : setRows) {
    if (std::strcmp(request, r.name) != 0) continue;
    if (runsOn(r.lanes, has8, has16)) return r.lanes;
    refusal = std::string("ZEPHALIX_SIMD=") + request + ": this processor has no " + r.label +
              "; it runs:" + sets;
    return 0;
  }
  refusal = std::string("ZEPHALIX_SIMD=") + request + ": no such instruction set; this processor runs:" + sets;
  return 0;
}

void checkSimdRequest() {
  std::string refusal;
  if (simdLanesFor(requestOfRun(), processorHas8(), processorHas16(), refusal) != 0) return;
  writeFree(kanal00.kanalErr, "Error:", " ", refusal);  // the status records are not set yet
  stopFatal();
}

bool simdRuns(int w) { return w == emulated16 || runsOn(w, processorHas8(), processorHas16()); }

int simdLanes() {
  // A test's choice overrides both the environment and the processor; emulated16 maps to 4, so
  // every other lane kernel runs in 4 lanes.
  if (testLanes != 0) return testLanes == emulated16 ? 4 : testLanes;
  std::string refusal;
  const int w = simdLanesFor(requestOfRun(), processorHas8(), processorHas16(), refusal);
  if (w == 0) {
    writeLog("ERROR! ", refusal);
    writeErrorRecord(" ", refusal);
    stopFatal();
  }
  return w;
}

void setSimdLanes(int w) {
  // A width that is neither 0 nor runnable leaves the previous choice in force.
  if (w == 0 || simdRuns(w)) testLanes = w;
}

// Only this accessor passes emulated16 through; simdLanes() turns it into 4.
int simdLanesOrEmulated() { return testLanes == emulated16 ? emulated16 : simdLanes(); }

std::string simdKernelsLine(int w) {
  if (w == emulated16) return "non-bonded kernels: cluster pairs in 16 lanes (emulated, for tests)";
  const SetRow* r = rowOf(w);
  const char* request = requestOfRun();
  // The line credits ZEPHALIX_SIMD only when no test choice is active and the variable is
  // non-empty.
  const bool named = testLanes == 0 && request != nullptr && *request != '\0';
  return std::string("non-bonded kernels: cluster pairs in ") + std::to_string(w) + " lanes (" +
         (r != nullptr ? r->label : "?") + ")" + (named ? ", set by ZEPHALIX_SIMD" : "");
}

}  // namespace zx
