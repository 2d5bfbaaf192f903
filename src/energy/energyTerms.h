// The table of the energy terms: one row per term, which the sums, the clearing of the slots
// and the energy reports read.
//
// How to add an energy term:
//   1. its kernel and loop (one file), writing its energy and force into a slot of a record
//      of records/energyTotals.h, and its call where its level evaluates: a member of
//      AllForceSlots (set in systemForceSlots) and the call in initAllForce (and in
//      initAllForce01 for a fast term); for a slow term its stage link in MdRunStages and the
//      call in the slow level of dynamics/mdRun, and its energy member in mdslow01;
//   2. its keyword row in run/keywordTable.cpp, which sets its switch in option_par;
//   3. one row below, at the place of its weight group: the weighted totals, the force sums
//      of the objective and of the dynamics levels, the clearing of the slots, the snapshot
//      table and the report lines follow from it. The report line numbers of the rows after
//      it move by one (each report checks its count at compile time).
//
// Row order is summation order (every sum is a float sum, so the order fixes its bits):
// a weighted sum adds, in row order, w·(the group of consecutive rows of equal weight), the
// group summed first; a row without a weight (hb128, weighted per triplet) is added as it is.
// The energy totals add the row whose slot is the caller's (the residue wells) last in its
// group; the force sums take it in its place.
#pragma once
#include <array>

#include "energy/forceDrivers.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/termWeight.h"

namespace zx {

// The level of dynamics that evaluates a term (the objective evaluates all).
enum class TermLevel { fast, medium, slow };

// The weighted total a term enters (replica dynamics takes the torsions out of eGeoDef).
enum class TermTotal { geoDef, vdw, coul, restraint, solvation, compact, hb128 };

// Report line numbers: in the "$ENERGY:" block and the energy file (block), in the energy
// trajectory record (tra), in the snapshot and final files (file), in the pose file (pose);
// then the column of the snapshot table engtra02 (engTraCol); 0: not in that report.
struct TermLines {
  int block, tra, file, pose, column;
};

struct EnergyTerm {
  const char* label;      // its line in the "$ENERGY:" block and the energy trajectory
  const char* fileLabel;  // in the snapshot and final files
  const char* poseLabel;  // in the pose file; its width is that of the line's text item
  float* energy;          // nullptr: the slot is the caller's (residue wells)
  float* force;
  float* slowEnergy;      // what the slow level of dynamics keeps of it (mdslow01), or nullptr
  int OptionPar::*option; // its switch; nullptr: always on
  int weight;             // TermWeight; 0: weighted inside the term
  TermLevel level;
  TermTotal total;
  TermLines lines;
  TermSlot (*slot)(const AllForceSlots&);  // its slot in the drivers; nullptr: none (evaluated
                                           // by the objective and the slow level themselves)
};

enum EnergyTermId {
  tBond, tAngle, tImproper, tTorsion, tVdwR1, tCoulR1, tCoulR2,
  tRestrAt, tRestrHW, tRestrRHW, tRestrDist,
  tSolvGS, tCompact, tWatBrg, tHpSol, tBornPolz,
  tHb128,
  nEnergyTerms
};

inline constexpr EnergyTerm energyTerms[nEnergyTerms] = {
    {"eVbondDef:", "eVbondDef:", "eVbondDef  :", &enforcef1.eVbondDef, enforcef1.vbdefForce,
     nullptr, nullptr, wBond, TermLevel::fast, TermTotal::geoDef, {1, 1, 1, 1, 1},
     slotMember<&AllForceSlots::bond>},
    {"eVangDef :", "eVangDef :", "eVangDef   :", &enforcef1.eVangDef, enforcef1.vAngdefForce,
     nullptr, nullptr, wAngle, TermLevel::fast, TermTotal::geoDef, {2, 2, 2, 2, 2},
     slotMember<&AllForceSlots::angle>},
    {"eImpDef  :", "eImpDef  :", "eImpDef    :", &enforcef1.eImpDef, enforcef1.impDefForce,
     nullptr, nullptr, wImproper, TermLevel::fast, TermTotal::geoDef, {3, 3, 3, 3, 3},
     slotMember<&AllForceSlots::improper>},
    {"eTorsDef :", "eTorsDef :", "eTorsDef   :", &enforcef1.eTorsDef, enforcef1.torsAngForce,
     nullptr, nullptr, wTorsion, TermLevel::fast, TermTotal::geoDef, {4, 4, 4, 4, 4},
     slotMember<&AllForceSlots::torsion>},
    {"engVDWR1 :", "engVDWR1 :", "engVDWR1   :", &enforcef1.engVDWR1, enforcef1.vdwForceR1,
     nullptr, nullptr, wVdw, TermLevel::fast, TermTotal::vdw, {5, 5, 5, 5, 5},
     slotMember<&AllForceSlots::vdwR1>},
    {"engCOULR1:", "eCOULR1  :", "engCOULR1  :", &enforcef1.engCOULR1, enforcef1.coulForceR1,
     nullptr, nullptr, wCoulR1, TermLevel::fast, TermTotal::coul, {7, 7, 7, 7, 6},
     slotMember<&AllForceSlots::coulR1>},
    {"engCOULR2:", "eCOULR2  :", "engCOULR2  :", &enforcef2.engCOULR2, enforcef2.coulForceR2,
     nullptr, nullptr, wCoulR2, TermLevel::medium, TermTotal::coul, {8, 8, 8, 8, 0},
     slotMember<&AllForceSlots::coulR2>},
    {"eRstH1At :", "eRstHA1  :", "restr1Eng  :", &enforcef1.eRstH1At, enforcef1.restr1AtForce,
     nullptr, &OptionPar::OPT_harmAt1PosRst, wRestraint, TermLevel::fast, TermTotal::restraint,
     {9, 9, 9, 9, 7},
     slotMember<&AllForceSlots::restrAt>},
    {"eRstHW1ML:", "eRstHW1ML:", "eRstHW1ML  :", &enforcef1.eRstHW1ML,
     enforcef1.restr1HWAtForce, nullptr, &OptionPar::OPT_HW1MolPosRst, wRestraint,
     TermLevel::fast, TermTotal::restraint, {11, 11, 11, 10, 8},
     slotMember<&AllForceSlots::restrHW>},
    {"eRstHW1RS:", "eRstHW1RS:", nullptr, nullptr, nullptr, nullptr,
     &OptionPar::OPT_harmRes1PosRst, wRestraint, TermLevel::fast, TermTotal::restraint,
     {10, 10, 10, 0, 0},
     slotMember<&AllForceSlots::restrRHW>},
    {"eRstH2At :", "eRstHA2  :", "eRstA2Eng:", &enforcef1.eRstH2At, enforcef1.restrDistA2Force,
     nullptr, &OptionPar::OPT_restrDistA2, wRestraint, TermLevel::fast, TermTotal::restraint,
     {12, 12, 12, 11, 0},
     slotMember<&AllForceSlots::restrDist>},
    {"eSolvGS  :", "eSolvGS  :", "engSolv    :", &enforcesolgs.eSolvGS, enforcesolgs.atomSolFr,
     &mdslow01.eSolvGS, &OptionPar::OPT_SolvGS, wSolv, TermLevel::slow, TermTotal::solvation,
     {17, 17, 16, 15, 0},
     atomSlotMember<&AllForceSlots::solvGS>},
    {"eCompcEng:", "eCompcEng:", "eCompcEng:", &compef02.eCompcEng, compef02.compactGeoForce,
     nullptr, &OptionPar::OPT_CompactForce, wSolv, TermLevel::slow, TermTotal::compact,
     {13, 13, 13, 12, 0},
     nullptr},
    {"eSolvWbr :", "eWatBridg:", "engSolEFS:", &enforcefwbrg01.eSolvWbr,
     enforcefwbrg01.watBrgForce, &mdslow01.eSolvWbr, &OptionPar::OPT_SolvWbrg, wSolv,
     TermLevel::slow, TermTotal::solvation, {20, 19, 19, 18, 0},
     slotMember<&AllForceSlots::watBrg>},
    {"eSolvCav :", "eSolvCav :", "engSolHP :", &enforcehpsol01.eSolvCav,
     enforcehpsol01.hpSoLEForce, &mdslow01.eSolvCav, &OptionPar::OPT_SolvSAShp, wSolv,
     TermLevel::slow, TermTotal::solvation, {18, 18, 17, 16, 0},
     slotMember<&AllForceSlots::hpSol>},
    {"eSolvGBp :", "eGBnPolz :", "bornPolz :", &enforcegb01.eSolvGBp,
     enforcegb01.bornPolzForceAt, &mdslow01.eSolvGBp, &OptionPar::OPT_SolvGBorn, wSolv,
     TermLevel::slow, TermTotal::solvation, {19, 20, 18, 17, 0},
     atomSlotMember<&AllForceSlots::bornPolz>},
    {"engHb128 :", "engHbHxY :", "hBHxYeng128:", &enforcef1.engHb128, enforcef1.hBHxY128force,
     nullptr, &OptionPar::OPT_hBond128, 0, TermLevel::fast, TermTotal::hb128, {6, 6, 6, 6, 16},
     slotMember<&AllForceSlots::hb128>},
};

// The energies of the terms, indexed by EnergyTermId.
using TermValues = std::array<float, nEnergyTerms>;

// The slot energies of the last evaluation, with the caller's residue-well energy.
TermValues termValuesOfSlots(float eRstHW1RS);

// The same as dynamics reports them: the slow terms as the slow level kept them.
TermValues termValuesOfDynamics(float eRstHW1RS);

// A subset of the rows, in row order.
struct TermSet {
  std::array<int, nEnergyTerms> id;
  int n = 0;
};

// The rows that enter total, the caller's slot last (the order of the energy totals).
TermSet termsOfTotal(TermTotal total);
// The rows of level, in row order (the order of the force sums).
TermSet termsOfLevel(TermLevel level);
// Every row, in row order.
TermSet allTerms();
// set without the row id; a followed by b; set in the order of its lines in a report.
TermSet withoutTerm(const TermSet& set, int id);
TermSet joined(const TermSet& a, const TermSet& b);
TermSet inReportOrder(const TermSet& set, int TermLines::*report);

// The runs of consecutive rows of one weight in a set (an unweighted row a run of its own),
// found once where a weighted sum is repeated over every atom.
struct TermGroups {
  TermSet set;
  std::array<int, nEnergyTerms + 1> start;  // run r: set positions start[r]..start[r+1]-1
  std::array<int, nEnergyTerms> weight;     // its weight index, 0 for an unweighted row
  int n = 0;
};
TermGroups termGroups(const TermSet& set);

// Σ w·(group) of value(id) over the runs of g (see above); the unweighted rows as they are.
template <class Value>
float weightedSum(const TermGroups& g, const float* w, Value value) {
  float sum = 0.0f;
  for (int r = 0; r < g.n; ++r) {
    int k = g.start[size_t(r)];
    float group = value(g.set.id[size_t(k)]);
    for (++k; k < g.start[size_t(r + 1)]; ++k) group = group + value(g.set.id[size_t(k)]);
    const int weight = g.weight[size_t(r)];
    const float part = weight == 0 ? group : w[weight] * group;
    sum = r == 0 ? part : sum + part;
  }
  return sum;
}

template <class Value>
float weightedSum(const TermSet& set, const float* w, Value value) {
  return weightedSum(termGroups(set), w, value);
}

// The plain sum of value(id) over set, in order.
template <class Value>
float plainSum(const TermSet& set, Value value) {
  float sum = 0.0f;
  for (int k = 0; k < set.n; ++k) {
    const float v = value(set.id[size_t(k)]);
    sum = k == 0 ? v : sum + v;
  }
  return sum;
}

// The number of rows with a line in report, and whether their line numbers are distinct and
// within 1..nLines (checked at compile time by each report).
constexpr int termLinesIn(int TermLines::*report) {
  int n = 0;
  for (const EnergyTerm& t : energyTerms) n += t.lines.*report != 0;
  return n;
}
constexpr bool termLinesDistinct(int TermLines::*report, int nLines) {
  for (int a = 0; a < nEnergyTerms; ++a) {
    const int la = energyTerms[a].lines.*report;
    if (la < 0 || la > nLines) return false;
    for (int b = a + 1; b < nEnergyTerms && la != 0; ++b)
      if (energyTerms[b].lines.*report == la) return false;
  }
  return true;
}

// The nLines lines of a report: each row with a line in report on that line, under its label,
// with its value of v; the lines the rows leave free take the totals, in order. The counts
// and the line numbers are checked at compile time.
template <int TermLines::*report, int nLines, class Line, size_t nTotals>
std::array<Line, nLines> reportLines(const char* EnergyTerm::*label, const TermValues& v,
                                     const Line (&totals)[nTotals]) {
  static_assert(termLinesIn(report) + int(nTotals) == nLines);
  static_assert(termLinesDistinct(report, nLines));
  std::array<Line, nLines> out;
  std::array<bool, nLines> taken{};
  for (int id = 0; id < nEnergyTerms; ++id) {
    const int line = energyTerms[id].lines.*report;
    if (line == 0) continue;
    out[size_t(line - 1)] = Line{energyTerms[id].*label, v[size_t(id)]};
    taken[size_t(line - 1)] = true;
  }
  size_t k = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (!taken[i]) out[i] = totals[k++];
  return out;
}

}  // namespace zx
