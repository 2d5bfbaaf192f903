// The exchange step of replica exchange on filled records: its rule (two one-way moves per
// pair of neighbouring slots on the cycle-minimum energies, with the heat-capacity
// correction), its draws and its acceptance frequencies against the Metropolis probability.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/sampling/replicaExchange.h"
#include "math/random.h"
#include "records/replicaEx.h"
#include "records/xyzPDBinfo.h"
#include "io/units.h"
#include "../../testutil/testState.h"

namespace {

// nRepL replicas of natom atoms at the temperatures T; replica r has coordinates 100·r + k
// and velocities r + k/1000 at value k (k = 1..3·natom) and the cycle-minimum engPOTENT1
// e[r]. The generator is seeded.
void fillRecords(int natom, const std::vector<float>& T, const std::vector<float>& e) {
  zx::pdbinfo3a.natom = natom;
  const int nRepL = int(T.size());
  zx::repl012.nRepLica = nRepL;
  const int n3 = 3 * natom;
  for (int r = 1; r <= nRepL; ++r) {
    zx::repl012.tempRepL[r] = T[size_t(r - 1)];
    zx::repl043.mdEngRepL0MixMin[r][2] = e[size_t(r - 1)];
    for (int k = 1; k <= n3; ++k) {
      zx::repl020.xyzRepL[n3 * (r - 1) + k] = 100.0f * float(r) + float(k);
      zx::repl020.velRepL[n3 * (r - 1) + k] = float(r) + 0.001f * float(k);
    }
  }
  zx::repl002.nMDsimCycle = 1;
  float x = 0.0f;
  int seed = 4711;
  zx::random(x, seed);
}

// Draws of the generator since the state `before` (up to 10).
int drawsSince(const zx::RandomState& before) {
  const zx::RandomState now = zx::randomState;
  zx::randomState = before;
  float x = 0.0f;
  int seed = 0;
  for (int n = 0; n <= 10; ++n) {
    if (zx::randomState.a == now.a && zx::randomState.nUsed == now.nUsed) {
      zx::randomState = now;
      return n;
    }
    zx::random(x, seed);
  }
  zx::randomState = now;
  return -1;
}

// Slot `slot` after the step holds replica `from`'s configuration with velocities × vScale.
void expectSlot(int slot, int from, float vScale) {
  const int n3 = 3 * zx::pdbinfo3a.natom;
  for (int k = 1; k <= n3; ++k) {
    ASSERT_EQ(zx::repl020.xyzRepL[n3 * (slot - 1) + k], 100.0f * float(from) + float(k))
        << "slot " << slot << " value " << k;
    ASSERT_FLOAT_EQ(zx::repl020.velRepL[n3 * (slot - 1) + k],
                    (float(from) + 0.001f * float(k)) * vScale)
        << "slot " << slot << " value " << k;
  }
}

struct SlotWant {
  int from;
  float vScale;
};

struct RuleCase {
  const char* what;
  int natom;
  std::vector<float> T, e;
  int draws;
  std::vector<SlotWant> slots;
  std::vector<float> pDownUp;  // expDeltaExch of the pairs, from the top down: pDown, pUp
};

}  // namespace

// Delta = |1/Tj − 1/Ti|·(ei − ej − (Ti − Tj)·0.00075·N)/0.002; pDown = exp(−Delta) for
// Delta > 0, pUp = exp(Delta) for Delta < 0, the other 1; a probability of 1 is accepted
// without a draw; an accepted move copies the configuration with velocities × sqrt(Tnew/Told).
TEST(DoRepLMCexch, ExchangeRule) {
  const float s11 = std::sqrt(330.0f / 300.0f);
  const float s12 = std::sqrt(360.0f / 330.0f);
  const float c4 = 30.0f * 0.00075f * 4.0f;  // the correction of 30 K with N = 4, as computed
  const float dBeta = 1.0f / 300.0f - 1.0f / 330.0f;
  const std::vector<RuleCase> cases = {
      // 330 K less 300 K with N = 1000: the correction 30·0.00075·1000 = 22.5 kcal/mol makes
      // an energy difference of 22.5 a Delta of 0: both moves without a draw, a swap.
      {"Delta 0 after the 22.5 kcal/mol correction", 1000, {300, 330}, {-500.0f, -477.5f}, 0,
       {{2, 1.0f / s11}, {1, s11}}, {1.0f, 1.0f}},
      // equal energies: the correction alone, Delta = −dBeta·22.5/0.002 < 0; the move up is
      // drawn (rejected: u > 0.03), the move down done.
      {"equal energies: the correction favours the move down", 1000, {300, 330},
       {-500.0f, -500.0f}, 1, {{2, 1.0f / s11}, {2, 1.0f}},
       {1.0f, std::exp(-dBeta * 22.5f / 0.002f)}},
      // Delta > 0 with the move down rejected: slot 2 gets slot 1's configuration with
      // velocities × sqrt(330/300); slot 1 keeps its own; slot 2's configuration is gone.
      {"Delta > 0, move down rejected", 10, {300, 330}, {0.0f, 1000.0f}, 1,
       {{1, 1.0f}, {1, s11}}, {0.0f, 1.0f}},
      {"Delta < 0, move up rejected", 10, {300, 330}, {1000.0f, 0.0f}, 1,
       {{2, 1.0f / s11}, {2, 1.0f}}, {1.0f, 0.0f}},
      // three slots, every move accepted: each move reads the states of the start, so a
      // configuration moves one slot at most; slot 2 gets slot 3's (pair 3-2) and then slot
      // 1's configuration (pair 2-1), and the later write remains.
      {"three slots, all moves", 4, {300, 330, 360}, {0.0f, c4, 2.0f * c4}, 0,
       {{2, 1.0f / s11}, {1, s11}, {2, s12}}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {"one replica changes nothing", 5, {300}, {-10.0f}, 0, {{1, 1.0f}}, {}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::TempRunLog run;
    fillRecords(c.natom, c.T, c.e);
    const zx::RandomState before = zx::randomState;
    int cycle = 1;
    zx::doRepLMCexch(cycle);
    EXPECT_EQ(drawsSince(before), c.draws);
    for (size_t s = 0; s < c.slots.size(); ++s)
      expectSlot(int(s) + 1, c.slots[s].from, c.slots[s].vScale);
    const int nRepL = int(c.T.size());
    EXPECT_EQ(zx::repl030.expDeltaExch[1], 0.0f);
    EXPECT_EQ(zx::repl030.expDeltaExch[2], 0.0f);
    for (int i = nRepL, k = 0; i >= 2; --i, k += 2) {
      EXPECT_NEAR(zx::repl030.expDeltaExch[2 * i - 1], c.pDownUp[size_t(k)], 1e-6f) << i;
      EXPECT_NEAR(zx::repl030.expDeltaExch[2 * i], c.pDownUp[size_t(k + 1)], 1e-6f) << i;
    }
    EXPECT_NE(run.text().find("doRepLMCexch: nMDstep DONE"), std::string::npos);
  }
}

// With the cycle-minimum energies at a fixed difference, the moves are accepted with the
// Metropolis probability of Delta: over 10^4 exchange steps the frequency of each decision is
// within 0.02 of its probability, and the exchange log's flags record every accepted move.
TEST(DoRepLMCexch, AcceptanceFrequenciesMatchTheMetropolisProbability) {
  const float dBeta = 1.0f / 300.0f - 1.0f / 330.0f;
  for (const float delta : {0.1f, 0.7f, 2.3f, -0.4f, -1.6f}) {
    SCOPED_TRACE(testing::Message() << "Delta " << delta);
    zxtest::TempRunLog run;
    zx::openUnit(zx::kanal00.kanalRunOut, "/dev/null", "unknown");  // 10^4 steps of trace
    const float de = delta * 0.002f / dBeta;  // N = 1: the correction is 0.0225 kcal/mol
    fillRecords(1, {300, 330}, {0.0f, de + 30.0f * 0.00075f});
    const std::vector<float> xyz0(zx::repl020.xyzRepL, zx::repl020.xyzRepL + 7);
    const std::vector<float> vel0(zx::repl020.velRepL, zx::repl020.velRepL + 7);
    const int nDraw = 10000;
    int nDown = 0, nUp = 0;
    for (int k = 1; k <= nDraw; ++k) {
      std::copy(xyz0.begin(), xyz0.end(), zx::repl020.xyzRepL);
      std::copy(vel0.begin(), vel0.end(), zx::repl020.velRepL);
      zx::repl030.doRepLexch[3] = zx::repl030.doRepLexch[4] = 0;
      int cycle = 1;
      zx::doRepLMCexch(cycle);
      nDown += zx::repl030.doRepLexch[3];
      nUp += zx::repl030.doRepLexch[4];
      // an accepted move up puts slot 1's configuration in slot 2
      ASSERT_EQ(zx::repl020.xyzRepL[4] == 101.0f, zx::repl030.doRepLexch[4] == 1);
    }
    const double pDown = delta > 0.0f ? std::exp(-double(delta)) : 1.0;
    const double pUp = delta < 0.0f ? std::exp(double(delta)) : 1.0;
    EXPECT_NEAR(zx::repl030.expDeltaExch[3], pDown, 1e-4);
    EXPECT_NEAR(zx::repl030.expDeltaExch[4], pUp, 1e-4);
    EXPECT_NEAR(double(nDown) / nDraw, pDown, 0.02);
    EXPECT_NEAR(double(nUp) / nDraw, pUp, 0.02);
  }
}
