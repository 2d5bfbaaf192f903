/*
 * Uniform numbers come from a = (a·31415821 + 1) mod 10^8, made twenty per batch into
 * randomState's caches and handed out one per call; gauss turns pairs of them into normal deviates
 * and stores the second.
 */
#include "math/random.h"

#include <cmath>

namespace zx {
namespace {

constexpr int mod8 = 100000000;  // 10^8
constexpr int mod4 = 10000;      // 10^4

// a * 31415821 mod 10^8 with 4-digit halves, so that 32-bit integers suffice:
// 31415821 = 3141*10^4 + 5821.
int multMod8(int a) {
  const int a1 = a / mod4, a0 = a % mod4;
  // The a1·3141 term is a multiple of 10^8 and drops out; the sum can reach about 1.58·10^8, so
  // newBatch reduces it mod 10^8 again.
  return ((a1 * 5821 + a0 * 3141) % mod4) * mod4 + a0 * 5821;
}

void newBatch(RandomState& g) {
  for (int k = 1; k <= randomBatchMX; ++k) {
    g.a = (multMod8(g.a) + 1) % mod8;
    float x = float(10 * (g.a / 10)) / 1.0e8f;  // the last decimal digit of a is dropped
    if (!(x > 0.0f && x <= 1.0f)) x = 0.0f;
    g.cacheX[k] = x;
    g.cacheA[k] = g.a;
  }
  g.nUsed = 0;
}

}  // namespace

void random(float& x, int& seed) {
  RandomState& g = randomState;
  if (g.firstCall != 0) {
    g.firstCall = 0;
    // The absolute value is taken in long long so that INT_MIN does not overflow.
    const long long s = seed < 0 ? -(long long)seed : (long long)seed;
    g.a = int(s % mod8);
    g.nUsed = randomBatchMX;
  }
  if (g.nUsed >= randomBatchMX) newBatch(g);
  ++g.nUsed;
  x = g.cacheX[g.nUsed];
  seed = g.cacheA[g.nUsed];
}

void gauss(float mean, float sigma, int n, float* out, int& seed) {
  RandomState& g = randomState;
  for (int i = 1; i <= n; ++i) {
    if (g.spareOn != 0) {
      out[i] = mean + sigma * g.spare;
      g.spareOn = 0;
      continue;
    }
    float r, q, s;
    do {
      float u, w;
      random(u, seed);
      random(w, seed);
      r = 2.0f * u - 1.0f;
      q = 2.0f * w - 1.0f;
      s = r * r + q * q;
    } while (s >= 1.0f || s == 0.0f);
    const float f = std::sqrt(-2.0f * std::log(s) / s);
    out[i] = mean + sigma * (r * f);
    g.spare = q * f;
    g.spareOn = 1;
  }
}

}  // namespace zx
