// The uniform stream against a hand computation of its recurrence; the normal deviates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/random.h"

namespace {

// The recurrence a = (31415821 a + 1) mod 10^8 in 64-bit integers, independent of the
// generator's 4-digit halves; x drops the last decimal digit of a.
struct HandStream {
  long long a;
  explicit HandStream(int seed) : a(std::llabs(seed) % 100000000LL) {}
  float next(int& state) {
    a = (a * 31415821LL + 1) % 100000000LL;
    state = int(a);
    const float x = float(10 * (a / 10)) / 1.0e8f;
    return x > 0.0f && x <= 1.0f ? x : 0.0f;
  }
};

class Random : public testing::Test {
 protected:
  void SetUp() override { zx::resetAllRecords(); }
  void TearDown() override { zx::resetAllRecords(); }
};

}  // namespace

TEST_F(Random, FirstValuesFromSeedZero) {
  float x = -1;
  int seed = 0;
  zx::random(x, seed);
  EXPECT_EQ(seed, 1);  // a = 1 has no digit left after dropping its last one
  EXPECT_EQ(x, 0.0f);
  zx::random(x, seed);
  EXPECT_EQ(seed, 31415822);
  EXPECT_EQ(x, 0.3141582f);
  zx::random(x, seed);
  EXPECT_EQ(seed, 40519863);
  EXPECT_EQ(x, 0.4051986f);
  // further on, across two batch boundaries, against the 64-bit recurrence
  HandStream hand(0);
  int want = 0;
  for (int k = 1; k <= 3; ++k) hand.next(want);
  for (int k = 4; k <= 60; ++k) {
    const float wx = hand.next(want);
    zx::random(x, seed);
    ASSERT_EQ(seed, want) << "value " << k;
    ASSERT_EQ(x, wx) << "value " << k;
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
}

TEST_F(Random, OnlyTheFirstSeedCounts) {
  const int seeds[] = {1007, -1007, 123456789};
  for (int s0 : seeds) {
    zx::resetAllRecords();
    HandStream hand(s0);
    float x;
    int want;
    for (int k = 1; k <= 25; ++k) {
      int seed = k == 1 ? s0 : 4242 * k;  // later callers pass any seed
      const float wx = hand.next(want);
      zx::random(x, seed);
      EXPECT_EQ(seed, want) << "seed " << s0 << " value " << k;
      EXPECT_EQ(x, wx) << "seed " << s0 << " value " << k;
    }
  }
}

TEST_F(Random, ResetStartsTheStreamAgain) {
  std::vector<float> first;
  float x;
  int seed = 77;
  for (int k = 0; k < 5; ++k) { zx::random(x, seed); first.push_back(x); }
  zx::resetAllRecords();
  seed = 77;
  for (int k = 0; k < 5; ++k) { zx::random(x, seed); EXPECT_EQ(x, first[size_t(k)]); }
}

TEST_F(Random, GaussPairAndCarriedSpare) {
  // The first accepted pair of the stream from seed 1007, by hand.
  HandStream hand(1007);
  int st;
  float r, q, s;
  do {
    r = 2.0f * hand.next(st) - 1.0f;
    q = 2.0f * hand.next(st) - 1.0f;
    s = r * r + q * q;
  } while (s >= 1.0f || s == 0.0f);

  int seed = 1007;
  float g1[2], g2[2];  // out[1..n]
  const float mean = 5.0f, sigma = 2.0f;
  zx::gauss(mean, sigma, 1, g1, seed);
  zx::gauss(mean, sigma, 1, g2, seed);  // the spare of the first call
  const double d1 = (g1[1] - mean) / sigma, d2 = (g2[1] - mean) / sigma;
  EXPECT_NEAR(d1 / d2, double(r) / double(q), 1e-5);
  EXPECT_NEAR(d1 * d1 + d2 * d2, -2.0 * std::log(double(s)), 1e-4);
  // the two calls used exactly one accepted pair: the stream continues after it
  const float wx = hand.next(st);
  float x;
  zx::random(x, seed);
  EXPECT_EQ(x, wx);
  EXPECT_EQ(seed, st);
}

TEST_F(Random, GaussOddCountKeepsItsSpare) {
  int seed = 3;
  float a[4], b[2];
  zx::gauss(0.0f, 1.0f, 3, a, seed);  // two accepted pairs, one deviate kept
  float x1;
  int s1 = 0;
  zx::random(x1, s1);
  zx::resetAllRecords();
  seed = 3;
  float c[5];
  zx::gauss(0.0f, 1.0f, 4, c, seed);  // the same pairs, all four deviates
  float x2;
  int s2 = 0;
  zx::random(x2, s2);
  EXPECT_EQ(x1, x2);  // the same number of uniform draws
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(a[k], c[k]);
  zx::resetAllRecords();
  seed = 3;
  zx::gauss(0.0f, 1.0f, 3, a, seed);
  zx::gauss(0.0f, 1.0f, 1, b, seed);  // the spare, without a draw
  EXPECT_EQ(b[1], c[4]);
}

TEST_F(Random, GaussMomentsOfALongSeries) {
  constexpr int n = 20000;
  static float v[n + 1];
  int seed = 1007;
  zx::gauss(1.5f, 0.5f, n, v, seed);
  double sum = 0, sum2 = 0;
  for (int k = 1; k <= n; ++k) sum += double(v[k]);
  const double mean = sum / n;
  for (int k = 1; k <= n; ++k) sum2 += (double(v[k]) - mean) * (double(v[k]) - mean);
  EXPECT_NEAR(mean, 1.5, 0.02);                  // 4 standard errors: 4 * 0.5 / sqrt(n)
  EXPECT_NEAR(std::sqrt(sum2 / (n - 1)), 0.5, 0.01);
}
