// The run's one stream of uniform random numbers (decimal linear congruential recurrence)
// and normal deviates drawn from it. Only the seed of the first call of the run is read.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int randomBatchMX = 20;  // uniform numbers made per batch

// State of the generator between calls, for the whole run.
struct RandomState {
  int firstCall = 1;                     // the seed is read only while this is on
  int a = 0;                             // recurrence value, 0 <= a < 10^8
  float cacheX[randomBatchMX + 1];       // the last batch of uniform numbers
  int cacheA[randomBatchMX + 1];         // the recurrence value behind each of them
  int nUsed = randomBatchMX;             // cached numbers already handed out
  int spareOn = 0;                       // a second normal deviate is stored
  float spare = 0.0f;                    // that deviate (unscaled)
};
ZX_RECORD(RandomState, randomState);

// x = the next uniform number in [0, 1); seed = the recurrence value that produced it.
void random(float& x, int& seed);
// out[1..n] = mean + sigma * a standard normal deviate each (polar method; the second
// deviate of a pair is kept for the next one, also across calls).
void gauss(float mean, float sigma, int n, float* out, int& seed);

}  // namespace zx
