// The table of the energy terms: one row per term, which the drivers, the sums, the clearing
// of the slots, the slow level of dynamics and the energy reports read.
//
// How to add an energy term:
//   1. its kernel and loop (one file), writing its energy and force into a slot of a record
//      of records/energyTotals.h, and its call in energy/termCalls (a call over the slots of
//      a TermCall; for a slow term also its slow term, and a set-up if it has one);
//   2. its keyword row in run/keywordTable.cpp, which sets its switch in option_par;
//   3. its row below, with its name in EnergyTermId at the same place (each row names its id,
//      checked at compile time): its place in row order within its weight group, its level,
//      total and weight (an existing TermWeight), its place in the call order, the places of
//      its report lines. From it follow the slots of the drivers (systemForceSlots), the
//      calls of initAllForce and initAllForce01 in call order, the term the objective
//      evaluates itself (driver none), the slow level of dynamics and its stage links
//      (linkSystemForceStages), the clearing of the slots, the weighted totals, the force
//      sums of the objective and of the three dynamics levels, the snapshot columns and the
//      lines of the four energy reports. termTableSound checks the rows at compile time.
//
// A term has a ligand twin only where the ligand pass defines one: then its row names the
// twin's call (energy/ligandCalls) and its energy in MdLigEnergies, and the ligand pass
// (slots, clearing, calls in call order) follows. Kept by hand, as their records and reports
// fix them (a new term does not enter them): the ligand totals and ligand report lines (the
// named members of MdLigEnergies), the start of dynamics (its slow force is the Gaussian
// shell's alone, initMDStart), the replica runs (their slow level is the Gaussian shell and
// the compactness wall, their reports have their own labels and order), the solvation
// models the free-energy table switches on, the five running means of the snapshots (named
// members of engtra03) and the columns of the snapshot table engtra02 (a new row has column 0
// unless the table grows). A new kind of total or a new weight needs termTotals or
// records/termWeight.h as well.
//
// Row order is summation order (every sum is a float sum, so the order fixes its bits):
// a weighted sum adds, in row order, w·(the group of consecutive rows of equal weight), the
// group summed first; a row without a weight (hb128, weighted per triplet) is added as it is.
// The energy totals add the row whose slot is the caller's (the residue wells) last in its
// group; the force sums take it in its place. The drivers and the slow level call the rows
// in call order (EnergyTerm::call), not row order: terms share set-up state (the Born radii
// that the Coulomb term reads, the surfaces of the solvation terms), so the order in which
// they are evaluated is fixed apart from the order of the sums.
#pragma once
#include <array>
#include <iterator>
#include <utility>

#include "energy/ligandCalls.h"
#include "energy/termCalls.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/termWeight.h"

namespace zx {

// The level of dynamics that evaluates a term (the objective evaluates all).
enum class TermLevel { fast, medium, slow };

// The weighted total a term enters (replica dynamics takes the torsions out of eGeoDef).
enum class TermTotal { geoDef, vdw, coul, restraint, solvation, compact, hb128 };

// The places of a term's lines in the reports: in the "$ENERGY:" block and the energy file
// (block), in the energy trajectory record (tra), in the snapshot and final files (file), in
// the pose file (pose), 0: not in that report; a report prints the lines of the rows and its
// totals (each at a place of its own, see reportLines) by increasing place, so a new row goes
// between two lines with a place between theirs. Then the column of the snapshot table
// engtra02 (engTraCol), 0: none.
struct TermLines {
  int block, tra, file, pose, column;
};

// What a term's call in the drivers gets (energy/forceDrivers.h): the coordinates, the slots
// by row, and whether the call sets the Born radii up (the full evaluation with solvation).
struct TermCall;

// How the drivers (initAllForce, initAllForce01) reach a row.
enum class TermDriver {
  own,     // its own call, eval
  shared,  // its slot is written by the call of the row before it in call order (one kernel)
  none     // no slot in the drivers: the objective and the slow level evaluate it themselves
};

// A slow term at xyz: its energy into e (unweighted), its (3, atomMAX) force array returned.
using SlowTerm = const float* (*)(const float* xyz, float& e);

enum EnergyTermId : int;

struct EnergyTerm {
  EnergyTermId id;        // its row, the name of the row in the code
  const char* label;      // its line in the "$ENERGY:" block and the energy trajectory
  const char* fileLabel;  // in the snapshot and final files
  const char* poseLabel;  // in the pose file; its width is that of the line's text item
  float* energy;          // nullptr: the slot is the caller's (residue wells)
  float* force;
  float* atomEnergy;      // its per-atom energies (never cleared by the drivers), or nullptr
  float* slowEnergy;      // what the slow level of dynamics keeps of it (mdslow01), or nullptr
  int OptionPar::*option; // its switch; nullptr: always on
  int weight;             // TermWeight; 0: weighted inside the term
  TermLevel level;
  TermTotal total;
  TermLines lines;
  int call;               // its place, 1..nEnergyTerms, in the order of the calls
  TermDriver driver;
  void (*eval)(const TermCall&);  // its call in the drivers (driver own), else nullptr
  // A slow row: the name of its stage in the slow level of dynamics, the system's term that
  // the program links there, and the set-up that precedes it every 10th outer step (name and
  // routine, or nullptr).
  const char* slowStage;
  SlowTerm slowTerm;
  const char* setUpStage;
  void (*setUp)(const float* xyz);
  // Its ligand twin (the ligand pass): its energy in MdLigEnergies and its call (energy/
  // ligandCalls; nullptr for a shared row, whose kernel's row calls it), or nullptr, nullptr.
  float MdLigEnergies::*ligEnergy;
  void (*ligEval)(const TermCall&);
};

enum EnergyTermId : int {
  tBond, tAngle, tImproper, tTorsion, tVdwR1, tCoulR1, tCoulR2,
  tRestrAt, tRestrHW, tRestrRHW, tRestrDist,
  tSolvGS, tCompact, tWatBrg, tHpSol, tBornPolz,
  tHb128,
  nEnergyTerms
};

inline constexpr EnergyTerm energyTerms[nEnergyTerms] = {
    {tBond, "eVbondDef:", "eVbondDef:", "eVbondDef  :",
     &enforcef1.eVbondDef, enforcef1.vbdefForce, nullptr, nullptr, nullptr,
     wBond, TermLevel::fast, TermTotal::geoDef, {10, 10, 10, 10, 1},
     1, TermDriver::own, bondCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::eVbondDefLG, ligBondCall},
    {tAngle, "eVangDef :", "eVangDef :", "eVangDef   :",
     &enforcef1.eVangDef, enforcef1.vAngdefForce, nullptr, nullptr, nullptr,
     wAngle, TermLevel::fast, TermTotal::geoDef, {20, 20, 20, 20, 2},
     2, TermDriver::own, angleCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::eVangDefLG, ligAngleCall},
    {tImproper, "eImpDef  :", "eImpDef  :", "eImpDef    :",
     &enforcef1.eImpDef, enforcef1.impDefForce, nullptr, nullptr, nullptr,
     wImproper, TermLevel::fast, TermTotal::geoDef, {30, 30, 30, 30, 3},
     3, TermDriver::own, improperCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::eImpDefLG, ligImproperCall},
    {tTorsion, "eTorsDef :", "eTorsDef :", "eTorsDef   :",
     &enforcef1.eTorsDef, enforcef1.torsAngForce, nullptr, nullptr, nullptr,
     wTorsion, TermLevel::fast, TermTotal::geoDef, {40, 40, 40, 40, 4},
     4, TermDriver::own, torsionCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::eTorsDefLG, ligTorsionCall},
    {tVdwR1, "engVDWR1 :", "engVDWR1 :", "engVDWR1   :",
     &enforcef1.engVDWR1, enforcef1.vdwForceR1, nullptr, nullptr, nullptr,
     wVdw, TermLevel::fast, TermTotal::vdw, {50, 50, 50, 50, 5},
     9, TermDriver::own, shortRangeCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::engVDWR1LG, ligShortRangeCall},
    {tCoulR1, "engCOULR1:", "eCOULR1  :", "engCOULR1  :",
     &enforcef1.engCOULR1, enforcef1.coulForceR1, nullptr, nullptr, nullptr,
     wCoulR1, TermLevel::fast, TermTotal::coul, {70, 70, 70, 70, 6},
     10, TermDriver::shared, nullptr, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::engCOULR1LG, nullptr},
    {tCoulR2, "engCOULR2:", "eCOULR2  :", "engCOULR2  :",
     &enforcef2.engCOULR2, enforcef2.coulForceR2, nullptr, nullptr, nullptr,
     wCoulR2, TermLevel::medium, TermTotal::coul, {80, 80, 80, 80, 0},
     12, TermDriver::own, coulombR2Call, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::engCOULR2LG, ligCoulombR2Call},
    {tRestrAt, "eRstH1At :", "eRstHA1  :", "restr1Eng  :",
     &enforcef1.eRstH1At, enforcef1.restr1AtForce, nullptr, nullptr,
     &OptionPar::OPT_harmAt1PosRst,
     wRestraint, TermLevel::fast, TermTotal::restraint, {90, 90, 90, 90, 7},
     5, TermDriver::own, atomRestraintCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::restr1EngLG, ligAtomRestraintCall},
    {tRestrHW, "eRstHW1ML:", "eRstHW1ML:", "eRstHW1ML  :",
     &enforcef1.eRstHW1ML, enforcef1.restr1HWAtForce, nullptr, nullptr,
     &OptionPar::OPT_HW1MolPosRst,
     wRestraint, TermLevel::fast, TermTotal::restraint, {110, 110, 110, 100, 8},
     6, TermDriver::own, groupWellCall, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::eRstHW1MLLG, ligGroupWellCall},
    {tRestrRHW, "eRstHW1RS:", "eRstHW1RS:", nullptr,
     nullptr, nullptr, nullptr, nullptr, &OptionPar::OPT_harmRes1PosRst,
     wRestraint, TermLevel::fast, TermTotal::restraint, {100, 100, 100, 0, 0},
     7, TermDriver::own, residueWellsCall, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {tRestrDist, "eRstH2At :", "eRstHA2  :", "eRstA2Eng:",
     &enforcef1.eRstH2At, enforcef1.restrDistA2Force, nullptr, nullptr,
     &OptionPar::OPT_restrDistA2,
     wRestraint, TermLevel::fast, TermTotal::restraint, {120, 120, 120, 110, 0},
     8, TermDriver::own, distanceRestraintCall, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {tSolvGS, "eSolvGS  :", "eSolvGS  :", "engSolv    :",
     &enforcesolgs.eSolvGS, enforcesolgs.atomSolFr, enforcesolgs.sEn, &mdslow01.eSolvGS,
     &OptionPar::OPT_SolvGS,
     wSolv, TermLevel::slow, TermTotal::solvation, {170, 170, 160, 150, 0},
     13, TermDriver::own, gaussShellCall,
     "Gaussian-shell solvation", gaussShellTerm, nullptr, nullptr,
     &MdLigEnergies::engSolvLG, ligGaussShellCall},
    {tCompact, "eCompcEng:", "eCompcEng:", "eCompcEng:",
     &compef02.eCompcEng, compef02.compactGeoForce, nullptr, nullptr,
     &OptionPar::OPT_CompactForce,
     wSolv, TermLevel::slow, TermTotal::compact, {130, 130, 130, 120, 0},
     17, TermDriver::none, nullptr,
     "compactness restraint", compactnessForce, nullptr, nullptr, nullptr, nullptr},
    {tWatBrg, "eSolvWbr :", "eWatBridg:", "engSolEFS:",
     &enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce, nullptr, &mdslow01.eSolvWbr,
     &OptionPar::OPT_SolvWbrg,
     wSolv, TermLevel::slow, TermTotal::solvation, {200, 190, 190, 180, 0},
     15, TermDriver::own, waterBridgeCall,
     "water-bridge term", waterBridgeTerm, "bridging-water placement", placeBridgingWaters,
     nullptr, nullptr},
    {tHpSol, "eSolvCav :", "eSolvCav :", "engSolHP :",
     &enforcehpsol01.eSolvCav, enforcehpsol01.hpSoLEForce, nullptr, &mdslow01.eSolvCav,
     &OptionPar::OPT_SolvSAShp,
     wSolv, TermLevel::slow, TermTotal::solvation, {180, 180, 170, 160, 0},
     16, TermDriver::own, hydrophobicCall,
     "hydrophobic surface term", hydrophobicTerm, nullptr, nullptr, nullptr, nullptr},
    {tBornPolz, "eSolvGBp :", "eGBnPolz :", "bornPolz :",
     &enforcegb01.eSolvGBp, enforcegb01.bornPolzForceAt, enforcegb01.eSolvGBpAt,
     &mdslow01.eSolvGBp, &OptionPar::OPT_SolvGBorn,
     wSolv, TermLevel::slow, TermTotal::solvation, {190, 200, 180, 170, 0},
     14, TermDriver::own, bornPolzCall,
     "generalized-Born term", bornPolzTerm, "Born-radius set-up", initBornRadSAS, nullptr, nullptr},
    {tHb128, "engHb128 :", "engHbHxY :", "hBHxYeng128:",
     &enforcef1.engHb128, enforcef1.hBHxY128force, nullptr, nullptr, &OptionPar::OPT_hBond128,
     0, TermLevel::fast, TermTotal::hb128, {60, 60, 60, 60, 16},
     11, TermDriver::shared, nullptr, nullptr, nullptr, nullptr, nullptr,
     &MdLigEnergies::hBHxYeng128Lg, nullptr},
};


// The row of the n rows t that comes right before place call in call order, or -1.
constexpr int rowBefore(const EnergyTerm* t, int n, int call) {
  for (int b = 0; b < n; ++b)
    if (t[b].call == call - 1) return b;
  return -1;
}

// Whether the n rows t make a sound table: each row at its id; each call place 1..n once; a
// row of driver own has its call and no other row has one; a shared row comes, in call
// order, right after a row of its level that the drivers call; a row outside the drivers is
// slow; a slow row has its switch, its stage name and its term, and a set-up with its name
// or neither; no other row has a slow term or set-up; a ligand twin has its energy, and its
// call unless its row is shared, whose row before has a twin too; one row at most is the
// caller's slot.
constexpr bool termTableSound(const EnergyTerm* t, int n) {
  int callers = 0;
  for (int a = 0; a < n; ++a) {
    const EnergyTerm& r = t[a];
    if (r.id != a || r.call < 1 || r.call > n) return false;
    for (int b = a + 1; b < n; ++b)
      if (t[b].call == r.call) return false;
    const int before = rowBefore(t, n, r.call);
    if ((r.driver == TermDriver::own) != (r.eval != nullptr)) return false;
    if (r.driver == TermDriver::shared &&
        (before < 0 || t[before].driver == TermDriver::none || t[before].level != r.level))
      return false;
    const bool slow = r.level == TermLevel::slow;
    if (r.driver == TermDriver::none && !slow) return false;
    if (slow && (r.option == nullptr || r.slowStage == nullptr || r.slowTerm == nullptr))
      return false;
    if (!slow && (r.slowStage != nullptr || r.slowTerm != nullptr)) return false;
    if ((r.setUp != nullptr) != (r.setUpStage != nullptr) || (!slow && r.setUp != nullptr))
      return false;
    if (r.ligEval != nullptr && (r.ligEnergy == nullptr || r.driver != TermDriver::own))
      return false;
    if (r.ligEnergy != nullptr && r.driver == TermDriver::own && r.ligEval == nullptr)
      return false;
    if (r.ligEnergy != nullptr && r.driver == TermDriver::shared && t[before].ligEnergy == nullptr)
      return false;
    callers += r.energy == nullptr;
    if (r.energy == nullptr && (r.force != nullptr || slow)) return false;
  }
  return callers <= 1;
}
#ifndef ZEPHALIX_SANITIZED  // GCC's null check cannot fold a function's address: a test checks it
static_assert(termTableSound(energyTerms, nEnergyTerms));
#endif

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
// set in call order (EnergyTerm::call).
TermSet inCallOrder(const TermSet& set);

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

// out[k] = weightedSum(g, w, value) with value(id) = rows[id][k], for k = 1..n: each element
// takes the same operations in the same order, done row by row over blocks of elements.
void weightedRowSums(const TermGroups& g, const float* w, const float* const* rows, int n,
                     float* out);

// out[k] = plainSum(set, value) with value(id) = rows[id][k], for k = 1..n, row by row.
void plainRowSums(const TermSet& set, const float* const* rows, int n, float* out);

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

// The number of rows with a line in report.
constexpr int termLinesIn(int TermLines::*report) {
  int n = 0;
  for (const EnergyTerm& t : energyTerms) n += t.lines.*report != 0;
  return n;
}

// Whether the places of the rows' lines in report and the places totalPlaces of its totals
// are all distinct and positive, the totals' increasing (checked at compile time by each
// report).
template <size_t nTotals>
constexpr bool reportPlacesDistinct(int TermLines::*report, const int (&totalPlaces)[nTotals]) {
  for (size_t k = 0; k < nTotals; ++k)
    if (totalPlaces[k] <= 0 || (k > 0 && totalPlaces[k] <= totalPlaces[k - 1])) return false;
  for (int a = 0; a < nEnergyTerms; ++a) {
    const int pa = energyTerms[a].lines.*report;
    if (pa < 0) return false;
    if (pa == 0) continue;
    for (int b = a + 1; b < nEnergyTerms; ++b)
      if (energyTerms[b].lines.*report == pa) return false;
    for (int p : totalPlaces)
      if (p == pa) return false;
  }
  return true;
}

// The lines of a report by increasing place: each row with a line in report under its label,
// with its value of v, and totals[k] at totalPlaces[k].
template <int TermLines::*report, const auto& totalPlaces, class Line, size_t nTotals>
std::array<Line, size_t(termLinesIn(report)) + nTotals> reportLines(
    const char* EnergyTerm::*label, const TermValues& v, const Line (&totals)[nTotals]) {
  static_assert(std::size(totalPlaces) == nTotals);
  static_assert(reportPlacesDistinct(report, totalPlaces));
  constexpr size_t n = size_t(termLinesIn(report)) + nTotals;
  std::array<Line, n> out;
  std::array<int, n> place{};
  size_t m = 0;
  for (int id = 0; id < nEnergyTerms; ++id) {
    const int p = energyTerms[id].lines.*report;
    if (p == 0) continue;
    place[m] = p;
    out[m++] = Line{energyTerms[id].*label, v[size_t(id)]};
  }
  for (size_t k = 0; k < nTotals; ++k) {
    place[m] = totalPlaces[k];
    out[m++] = totals[k];
  }
  for (size_t k = 1; k < n; ++k)  // insertion sort: a few lines
    for (size_t j = k; j > 0 && place[j - 1] > place[j]; --j) {
      std::swap(place[j - 1], place[j]);
      std::swap(out[j - 1], out[j]);
    }
  return out;
}

}  // namespace zx
