// The term table: its soundness check refuses the faults that a new or edited row can bring
// (a row dropped, two rows on one call place, a shared slot away from its kernel, a slow row
// without its term, a ligand twin without its call, a switch that cannot act or a row that
// names none, a restraint row missing from the replica reports), the full evaluation reaches
// every row through it, and every level calls a row only under its switch. The row-by-row force sums keep the bits of the sums element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "../testutil/testState.h"
#include "energy/energyTerms.h"
#include "energy/forceDrivers.h"
#include "math/simdSet.h"
#include "peptidePair.h"
#include "records/xyzPDBinfo.h"

namespace {

using namespace zx;
using Table = std::array<EnergyTerm, nEnergyTerms>;

Table tableCopy() {
  Table t;
  std::copy(std::begin(energyTerms), std::end(energyTerms), t.begin());
  return t;
}

TEST(EnergyTermTable, SoundnessCheckRefusesMutatedTables) {
  EXPECT_TRUE(termTableSound(tableCopy().data(), nEnergyTerms));
  struct Case {
    const char* name;
    std::function<int(Table&)> mutate;  // returns the row count left
  };
  const Case cases[] = {
      {"a row dropped",
       [](Table& t) {
         std::copy(t.begin() + tTorsion + 1, t.end(), t.begin() + tTorsion);
         return nEnergyTerms - 1;
       }},
      {"two rows on one call place",
       [](Table& t) {
         t[tHpSol].call = t[tWatBrg].call;
         return nEnergyTerms;
       }},
      {"a shared row away from its kernel's row",
       [](Table& t) {
         std::swap(t[tHb128].call, t[tCoulR2].call);
         return nEnergyTerms;
       }},
      {"a row of its own without its call",
       [](Table& t) {
         t[tBond].eval = nullptr;
         return nEnergyTerms;
       }},
      {"a slow row without its term",
       [](Table& t) {
         t[tSolvGS].slowTerm = nullptr;
         return nEnergyTerms;
       }},
      {"a set-up without its name",
       [](Table& t) {
         t[tBornPolz].setUpStage = nullptr;
         return nEnergyTerms;
       }},
      {"a fast row outside the drivers",
       [](Table& t) {
         t[tAngle].driver = TermDriver::none;
         t[tAngle].eval = nullptr;
         return nEnergyTerms;
       }},
      {"a ligand energy without its twin's call",
       [](Table& t) {
         t[tTorsion].ligEval = nullptr;
         return nEnergyTerms;
       }},
      {"a ligand slot shared with a row without a twin",
       [](Table& t) {
         t[tVdwR1].ligEnergy = nullptr;
         t[tVdwR1].ligEval = nullptr;
         return nEnergyTerms;
       }},
      {"two rows in the caller's slot",
       [](Table& t) {
         t[tRestrAt].energy = nullptr;
         t[tRestrAt].force = nullptr;
         return nEnergyTerms;
       }},
      {"a shared row with a switch of its own (its kernel's row's call would ignore it)",
       [](Table& t) {
         t[tHb128].option = &OptionPar::OPT_hBond128;
         t[tHb128].alwaysOn = false;
         return nEnergyTerms;
       }},
      {"a row with neither a switch nor always on (a new row that forgot its switch)",
       [](Table& t) {
         t[tRestrDist].option = nullptr;
         return nEnergyTerms;
       }},
      {"a row with a switch said to be always on",
       [](Table& t) {
         t[tRestrAt].alwaysOn = true;
         return nEnergyTerms;
       }},
      {"a restraint row without its place in the replica reports",
       [](Table& t) {
         t[tRestrDist].lines.repl = 0;
         return nEnergyTerms;
       }},
      {"a restraint row without its replica label",
       [](Table& t) {
         t[tCompact].repLabel = nullptr;
         return nEnergyTerms;
       }},
      {"two rows on one replica place",
       [](Table& t) {
         t[tRestrHW].lines.repl = t[tRestrAt].lines.repl;
         return nEnergyTerms;
       }},
      {"a row of another total in the replica restraint lines",
       [](Table& t) {
         t[tAngle].lines.repl = 5;
         t[tAngle].repLabel = "eVangDef :";
         return nEnergyTerms;
       }},
  };
  for (const Case& c : cases) {
    Table t = tableCopy();
    const int n = c.mutate(t);
    EXPECT_FALSE(termTableSound(t.data(), n)) << c.name;
  }
}

// The slots of every row set to NaN (the caller's from eRHW, fRHW), so that a row the call
// does not reach keeps them.
void poisonSlots(const AllForceSlots& s) {
  for (int id = 0; id < nEnergyTerms; ++id) {
    if (s.e[size_t(id)] == nullptr) continue;
    s[id].e = NAN;
    if (s.f[size_t(id)] != nullptr) std::fill(s[id].f + 1, s[id].f + 3 * pdbinfo3a.natom + 1, NAN);
  }
}

// The switches of the fast rows at on (1) or off (0).
void setFastSwitches(int on) {
  for (const EnergyTerm& t : energyTerms)
    if (t.level == TermLevel::fast && t.option != nullptr) option_par.*t.option = on;
}

// With the short- and long-range switches on, the rows' own switches on and the slots not
// cleared (a nonzero call count), the full evaluation writes the slot of every fast and
// medium row, each through its own call or its kernel's row, and leaves the slow rows to
// their switches.
TEST(EnergyTermTable, FullEvaluationWritesEveryFastAndMediumRow) {
  zxtest::TempRunLog runLog;
  zxtest::setPeptidePair();
  std::vector<float> g;
  zxtest::peptideObjective(g, 0, 0);  // pair lists and triplets
  setFastSwitches(1);
  float eRHW = 0.0f;
  static float fRHW[3 * atomMAX + 1];
  const AllForceSlots s = systemForceSlots(eRHW, fRHW);
  poisonSlots(s);
  int fcall = 1;
  initAllForce(fcall, pdbinfo4.atomXYZ, 1, 1, 0, s);
  for (int id = 0; id < nEnergyTerms; ++id) {
    const bool written = energyTerms[id].level != TermLevel::slow;
    EXPECT_EQ(!std::isnan(s[id].e), written) << energyTerms[id].label;
    EXPECT_EQ(!std::isnan(s[id].f[1]), written) << energyTerms[id].label;
  }
  setFastSwitches(0);
  fcall = 0;
  initAllForce00(fcall);  // no NaN left behind
}

// A fast row with its switch off is called by no level: not by the full evaluation, the fast
// dynamics level or the ligand pass (the restraints, whose empty lists here would give 0
// whatever the switch says); with it on, by each. The always-on rows are called either way.
TEST(EnergyTermTable, EveryLevelCallsARowOnlyUnderItsSwitch) {
  zxtest::TempRunLog runLog;
  zxtest::setPeptidePair();
  std::vector<float> g;
  zxtest::peptideObjective(g, 0, 0);  // pair lists and triplets
  float eRHW = 0.0f;
  static float fRHW[3 * atomMAX + 1], f1[3 * atomMAX + 1];
  const AllForceSlots s = systemForceSlots(eRHW, fRHW);
  MdLigEnergies lig{};
  const AllForceSlots ls = ligandSlots(lig);
  const float w[12] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (const int on : {0, 1}) {
    setFastSwitches(on);
    for (int level = 0; level < 3; ++level) {
      const AllForceSlots& slots = level == 2 ? ls : s;
      poisonSlots(slots);
      int fcall = 1;
      float ePotF1 = 0.0f;
      if (level == 0) initAllForce(fcall, pdbinfo4.atomXYZ, 1, 1, 0, slots);
      if (level == 1) initAllForce01(fcall, w, pdbinfo4.atomXYZ, slots, ePotF1, f1, true);
      if (level == 2) initAllForceLig(fcall, pdbinfo4.atomXYZ, slots);
      for (int id = 0; id < nEnergyTerms; ++id) {
        const EnergyTerm& t = energyTerms[id];
        if (t.level != TermLevel::fast || slots.e[size_t(id)] == nullptr) continue;
        const bool called = t.option == nullptr || on == 1;
        EXPECT_EQ(!std::isnan(slots[id].e), called) << t.label << " level " << level << " on " << on;
      }
    }
  }
  setFastSwitches(0);
  int fcall = 0;
  initAllForce00(fcall);  // no NaN left behind
}

// The row-by-row sums give every element the bits of the element's own weighted (or plain)
// sum, over sets with groups of one and of several rows, across block edges, with signed
// zeros and values of every size, in each instruction set; they write elements 1..n only.
TEST(EnergyTermTable, RowSumsHaveTheBitsOfTheElementSums) {
  const int n = 1300;  // more than two blocks, not a whole number of them
  static float rows[nEnergyTerms][n + 2];
  unsigned seed = 12345u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (auto& row : rows)
    for (float& v : row) {
      const unsigned u = next();
      v = u % 7 == 0 ? (u % 2 == 0 ? 0.0f : -0.0f)
                     : (float(u % 2001) - 1000.0f) * std::ldexp(1.0f, int(u % 41) - 20);
    }
  float w[wHb128Side + 1];
  for (float& x : w) x = float(next() % 1000) / 370.0f;
  const float* byId[nEnergyTerms];
  for (int id = 0; id < nEnergyTerms; ++id) byId[id] = rows[id];
  const auto bits = [](float x) {
    unsigned u;
    std::memcpy(&u, &x, sizeof u);
    return u;
  };
  static float out[n + 2];
  for (const int lanes : {4, 8, 16}) {
    if (!simdRuns(lanes)) continue;
    setSimdLanes(lanes);
    for (const TermSet& set :
         {termsOfLevel(TermLevel::fast), allTerms(), termsOfLevel(TermLevel::slow)}) {
      const TermGroups g = termGroups(set);
      std::fill(out, out + n + 2, 7.0f);
      weightedRowSums(g, w, byId, n, out);
      EXPECT_EQ(out[0], 7.0f);
      EXPECT_EQ(out[n + 1], 7.0f);
      int wrong = 0;
      for (int k = 1; k <= n; ++k)
        wrong += bits(out[k]) != bits(weightedSum(g, w, [&](int id) { return rows[id][k]; }));
      EXPECT_EQ(wrong, 0) << set.n << " rows, " << lanes << " lanes";
      std::fill(out, out + n + 2, 7.0f);
      plainRowSums(set, byId, n, out);
      EXPECT_EQ(out[0], 7.0f);
      EXPECT_EQ(out[n + 1], 7.0f);
      wrong = 0;
      for (int k = 1; k <= n; ++k)
        wrong += bits(out[k]) != bits(plainSum(set, [&](int id) { return rows[id][k]; }));
      EXPECT_EQ(wrong, 0) << set.n << " rows, " << lanes << " lanes";
    }
  }
  setSimdLanes(0);
}

}  // namespace
