// The table of the energy terms: one row per term, which the drivers, the sums, the clearing
// of the slots, the slow level of dynamics and the energy reports read.
//
// How to add an energy term (docs/developers.md says it with the files of each step):
//   1. its kernel and loop with its call (a file of its own): the loop writes its energy and
//      force into a slot of a record of records/energyTotals.h, the call
//      (void(const TermCall&), energy/termSlots.h) runs the loop over the slots of the call;
//      for a slow term also its slow term, and a set-up if it has one;
//   2. its keyword, which sets its switch in option_par (off unless the keyword is given);
//   3. its row below, written with designated initialisers, and its name in EnergyTermId
//      (energy/termSlots.h) at the same place (each row names its id, checked at compile
//      time): its switch (.option; every level calls the row only while it is 1), its place
//      in row order within its weight group, its level, total and weight (an existing
//      TermWeight), its place in the call order, the places of its report lines (a
//      restraint-class row also its place and label in the replica reports). From it follow
//      the slots of the drivers (systemForceSlots), the calls of initAllForce and
//      initAllForce01 in call order, the term the objective evaluates itself (driver none),
//      the slow level of dynamics and its stage links (linkSystemForceStages), the clearing
//      of the slots, the weighted totals, the force sums of the objective and of the three
//      dynamics levels, the snapshot columns, the lines of the four energy reports and the
//      restraint lines and sum of the replica reports. termTableSound checks the rows at
//      compile time.
//
// A term has a ligand twin only where the ligand pass defines one: then its row names the
// twin's call (energy/ligandCalls) and its energy in MdLigEnergies, and the ligand pass
// (slots, clearing, calls in call order) and the ligand totals follow. Kept by hand, as their
// records and reports fix them (a new term does not enter them): the ligand report lines
// (the named members of MdLigEnergies), the start of dynamics (its slow force is the
// Gaussian shell's alone, initMDStart), the replica runs' slow level (the Gaussian shell and
// the compactness wall) and their report lines other than the restraint lines, the
// solvation models the free-energy table switches on, the five running means of the
// snapshots (named members of engtra03) and the columns of the snapshot table engtra02 (a
// new row has column 0 unless the table grows). A new kind of total or a new weight needs
// termTotals or records/termWeight.h as well.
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
#include "energy/termSlots.h"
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
// engtra02 (engTraCol), 0: none. Then the place in the restraint lines of the replica
// reports (repl: the trajectory record, the final and start files; the start file shows the
// rows with a slot of their own), which every restraint and compactness row has and no
// other row.
struct TermLines {
  int block = 0, tra = 0, file = 0, pose = 0, column = 0, repl = 0;
};

// How the drivers (initAllForce, initAllForce01) reach a row.
enum class TermDriver {
  own,     // its own call, eval
  shared,  // its slot is written by the call of the row before it in call order (one kernel)
  none     // no slot in the drivers: the objective and the slow level evaluate it themselves
};

// A slow term at xyz: its energy into e (unweighted), its (3, atomMAX) force array returned.
using SlowTerm = const float* (*)(const float* xyz, float& e);

// A row, written with designated initialisers; a member left out takes the default below.
struct EnergyTerm {
  EnergyTermId id;         // its row, the name of the row in the code (energy/termSlots.h)
  const char* label;       // its line in the "$ENERGY:" block and the energy trajectory
  const char* fileLabel;   // in the snapshot and final files
  const char* poseLabel = nullptr;  // in the pose file; its width is that of the line's text item
  const char* repLabel = nullptr;   // in the restraint lines of the replica reports
  float* energy = nullptr;  // nullptr: the slot is the caller's (residue wells)
  float* force = nullptr;
  float* atomEnergy = nullptr;  // its per-atom energies (never cleared by the drivers)
  float* slowEnergy = nullptr;  // what the slow level of dynamics keeps of it (mdslow01)
  // Its switch in option_par: every level calls the row only while it is 1 (termOn). A row
  // without one says so (alwaysOn); a shared row has the switch of its kernel's row.
  int OptionPar::*option = nullptr;
  bool alwaysOn = false;
  int weight = 0;           // TermWeight; 0: weighted inside the term
  TermLevel level;
  TermTotal total;
  TermLines lines;
  int call;                 // its place, 1..nEnergyTerms, in the order of the calls
  TermDriver driver;
  void (*eval)(const TermCall&) = nullptr;  // its call in the drivers (driver own)
  // A slow row: the name of its stage in the slow level of dynamics, the system's term that
  // the program links there, and the set-up that precedes it every 10th outer step (name and
  // routine, or nullptr).
  const char* slowStage = nullptr;
  SlowTerm slowTerm = nullptr;
  const char* setUpStage = nullptr;
  void (*setUp)(const float* xyz) = nullptr;
  // Its ligand twin (the ligand pass): its energy in MdLigEnergies and its call (energy/
  // ligandCalls; nullptr for a shared row, whose kernel's row calls it), or neither.
  float MdLigEnergies::*ligEnergy = nullptr;
  void (*ligEval)(const TermCall&) = nullptr;
};

inline constexpr EnergyTerm energyTerms[nEnergyTerms] = {
    {.id = tBond, .label = "eVbondDef:", .fileLabel = "eVbondDef:", .poseLabel = "eVbondDef  :",
     .energy = &enforcef1.eVbondDef, .force = enforcef1.vbdefForce, .alwaysOn = true,
     .weight = wBond, .level = TermLevel::fast, .total = TermTotal::geoDef,
     .lines = {.block = 10, .tra = 10, .file = 10, .pose = 10, .column = 1},
     .call = 1, .driver = TermDriver::own, .eval = bondCall,
     .ligEnergy = &MdLigEnergies::eVbondDefLG, .ligEval = ligBondCall},
    {.id = tAngle, .label = "eVangDef :", .fileLabel = "eVangDef :", .poseLabel = "eVangDef   :",
     .energy = &enforcef1.eVangDef, .force = enforcef1.vAngdefForce, .alwaysOn = true,
     .weight = wAngle, .level = TermLevel::fast, .total = TermTotal::geoDef,
     .lines = {.block = 20, .tra = 20, .file = 20, .pose = 20, .column = 2},
     .call = 2, .driver = TermDriver::own, .eval = angleCall,
     .ligEnergy = &MdLigEnergies::eVangDefLG, .ligEval = ligAngleCall},
    {.id = tImproper, .label = "eImpDef  :", .fileLabel = "eImpDef  :", .poseLabel = "eImpDef    :",
     .energy = &enforcef1.eImpDef, .force = enforcef1.impDefForce, .alwaysOn = true,
     .weight = wImproper, .level = TermLevel::fast, .total = TermTotal::geoDef,
     .lines = {.block = 30, .tra = 30, .file = 30, .pose = 30, .column = 3},
     .call = 3, .driver = TermDriver::own, .eval = improperCall,
     .ligEnergy = &MdLigEnergies::eImpDefLG, .ligEval = ligImproperCall},
    {.id = tTorsion, .label = "eTorsDef :", .fileLabel = "eTorsDef :", .poseLabel = "eTorsDef   :",
     .energy = &enforcef1.eTorsDef, .force = enforcef1.torsAngForce, .alwaysOn = true,
     .weight = wTorsion, .level = TermLevel::fast, .total = TermTotal::geoDef,
     .lines = {.block = 40, .tra = 40, .file = 40, .pose = 40, .column = 4},
     .call = 4, .driver = TermDriver::own, .eval = torsionCall,
     .ligEnergy = &MdLigEnergies::eTorsDefLG, .ligEval = ligTorsionCall},
    {.id = tVdwR1, .label = "engVDWR1 :", .fileLabel = "engVDWR1 :", .poseLabel = "engVDWR1   :",
     .energy = &enforcef1.engVDWR1, .force = enforcef1.vdwForceR1, .alwaysOn = true,
     .weight = wVdw, .level = TermLevel::fast, .total = TermTotal::vdw,
     .lines = {.block = 50, .tra = 50, .file = 50, .pose = 50, .column = 5},
     .call = 9, .driver = TermDriver::own, .eval = shortRangeCall,
     .ligEnergy = &MdLigEnergies::engVDWR1LG, .ligEval = ligShortRangeCall},
    {.id = tCoulR1, .label = "engCOULR1:", .fileLabel = "eCOULR1  :", .poseLabel = "engCOULR1  :",
     .energy = &enforcef1.engCOULR1, .force = enforcef1.coulForceR1, .alwaysOn = true,
     .weight = wCoulR1, .level = TermLevel::fast, .total = TermTotal::coul,
     .lines = {.block = 70, .tra = 70, .file = 70, .pose = 70, .column = 6},
     .call = 10, .driver = TermDriver::shared,
     .ligEnergy = &MdLigEnergies::engCOULR1LG},
    {.id = tCoulR2, .label = "engCOULR2:", .fileLabel = "eCOULR2  :", .poseLabel = "engCOULR2  :",
     .energy = &enforcef2.engCOULR2, .force = enforcef2.coulForceR2, .alwaysOn = true,
     .weight = wCoulR2, .level = TermLevel::medium, .total = TermTotal::coul,
     .lines = {.block = 80, .tra = 80, .file = 80, .pose = 80},
     .call = 12, .driver = TermDriver::own, .eval = coulombR2Call,
     .ligEnergy = &MdLigEnergies::engCOULR2LG, .ligEval = ligCoulombR2Call},
    {.id = tRestrAt, .label = "eRstH1At :", .fileLabel = "eRstHA1  :", .poseLabel = "restr1Eng  :",
     .repLabel = "restr1Eng:",
     .energy = &enforcef1.eRstH1At, .force = enforcef1.restr1AtForce,
     .option = &OptionPar::OPT_harmAt1PosRst,
     .weight = wRestraint, .level = TermLevel::fast, .total = TermTotal::restraint,
     .lines = {.block = 90, .tra = 90, .file = 90, .pose = 90, .column = 7, .repl = 10},
     .call = 5, .driver = TermDriver::own, .eval = atomRestraintCall,
     .ligEnergy = &MdLigEnergies::restr1EngLG, .ligEval = ligAtomRestraintCall},
    {.id = tRestrHW, .label = "eRstHW1ML:", .fileLabel = "eRstHW1ML:", .poseLabel = "eRstHW1ML  :",
     .repLabel = "eRstHW1ML:",
     .energy = &enforcef1.eRstHW1ML, .force = enforcef1.restr1HWAtForce,
     .option = &OptionPar::OPT_HW1MolPosRst,
     .weight = wRestraint, .level = TermLevel::fast, .total = TermTotal::restraint,
     .lines = {.block = 110, .tra = 110, .file = 110, .pose = 100, .column = 8, .repl = 30},
     .call = 6, .driver = TermDriver::own, .eval = groupWellCall,
     .ligEnergy = &MdLigEnergies::eRstHW1MLLG, .ligEval = ligGroupWellCall},
    // The residue wells: the water shell switches them on with itself (inputMDSApar).
    {.id = tRestrRHW, .label = "eRstHW1RS:", .fileLabel = "eRstHW1RS:", .repLabel = "eRstHW1RS:",
     .option = &OptionPar::OPT_harmRes1PosRst,
     .weight = wRestraint, .level = TermLevel::fast, .total = TermTotal::restraint,
     .lines = {.block = 100, .tra = 100, .file = 100, .repl = 20},
     .call = 7, .driver = TermDriver::own, .eval = residueWellsCall},
    {.id = tRestrDist, .label = "eRstH2At :", .fileLabel = "eRstHA2  :", .poseLabel = "eRstA2Eng:",
     .repLabel = "eRstA2Eng:",
     .energy = &enforcef1.eRstH2At, .force = enforcef1.restrDistA2Force,
     .option = &OptionPar::OPT_restrDistA2,
     .weight = wRestraint, .level = TermLevel::fast, .total = TermTotal::restraint,
     .lines = {.block = 120, .tra = 120, .file = 120, .pose = 110, .repl = 40},
     .call = 8, .driver = TermDriver::own, .eval = distanceRestraintCall},
    {.id = tSolvGS, .label = "eSolvGS  :", .fileLabel = "eSolvGS  :", .poseLabel = "engSolv    :",
     .energy = &enforcesolgs.eSolvGS, .force = enforcesolgs.atomSolFr,
     .atomEnergy = enforcesolgs.sEn, .slowEnergy = &mdslow01.eSolvGS,
     .option = &OptionPar::OPT_SolvGS,
     .weight = wSolv, .level = TermLevel::slow, .total = TermTotal::solvation,
     .lines = {.block = 170, .tra = 170, .file = 160, .pose = 150},
     .call = 13, .driver = TermDriver::own, .eval = gaussShellCall,
     .slowStage = "Gaussian-shell solvation", .slowTerm = gaussShellTerm,
     .ligEnergy = &MdLigEnergies::engSolvLG, .ligEval = ligGaussShellCall},
    {.id = tCompact, .label = "eCompcEng:", .fileLabel = "eCompcEng:", .poseLabel = "eCompcEng:",
     .repLabel = "eCompcEng:",
     .energy = &compef02.eCompcEng, .force = compef02.compactGeoForce,
     .option = &OptionPar::OPT_CompactForce,
     .weight = wSolv, .level = TermLevel::slow, .total = TermTotal::compact,
     .lines = {.block = 130, .tra = 130, .file = 130, .pose = 120, .repl = 50},
     .call = 17, .driver = TermDriver::none,
     .slowStage = "compactness restraint", .slowTerm = compactnessForce},
    {.id = tWatBrg, .label = "eSolvWbr :", .fileLabel = "eWatBridg:", .poseLabel = "engSolEFS:",
     .energy = &enforcefwbrg01.eSolvWbr, .force = enforcefwbrg01.watBrgForce,
     .slowEnergy = &mdslow01.eSolvWbr, .option = &OptionPar::OPT_SolvWbrg,
     .weight = wSolv, .level = TermLevel::slow, .total = TermTotal::solvation,
     .lines = {.block = 200, .tra = 190, .file = 190, .pose = 180},
     .call = 15, .driver = TermDriver::own, .eval = waterBridgeCall,
     .slowStage = "water-bridge term", .slowTerm = waterBridgeTerm,
     .setUpStage = "bridging-water placement", .setUp = placeBridgingWaters},
    {.id = tHpSol, .label = "eSolvCav :", .fileLabel = "eSolvCav :", .poseLabel = "engSolHP :",
     .energy = &enforcehpsol01.eSolvCav, .force = enforcehpsol01.hpSoLEForce,
     .slowEnergy = &mdslow01.eSolvCav, .option = &OptionPar::OPT_SolvSAShp,
     .weight = wSolv, .level = TermLevel::slow, .total = TermTotal::solvation,
     .lines = {.block = 180, .tra = 180, .file = 170, .pose = 160},
     .call = 16, .driver = TermDriver::own, .eval = hydrophobicCall,
     .slowStage = "hydrophobic surface term", .slowTerm = hydrophobicTerm},
    {.id = tBornPolz, .label = "eSolvGBp :", .fileLabel = "eGBnPolz :", .poseLabel = "bornPolz :",
     .energy = &enforcegb01.eSolvGBp, .force = enforcegb01.bornPolzForceAt,
     .atomEnergy = enforcegb01.eSolvGBpAt, .slowEnergy = &mdslow01.eSolvGBp,
     .option = &OptionPar::OPT_SolvGBorn,
     .weight = wSolv, .level = TermLevel::slow, .total = TermTotal::solvation,
     .lines = {.block = 190, .tra = 200, .file = 180, .pose = 170},
     .call = 14, .driver = TermDriver::own, .eval = bornPolzCall,
     .slowStage = "generalized-Born term", .slowTerm = bornPolzTerm,
     .setUpStage = "Born-radius set-up", .setUp = initBornRadSAS},
    // Weighted per triplet; its triplets are searched only under OPT_hBond128 (always on).
    {.id = tHb128, .label = "engHb128 :", .fileLabel = "engHbHxY :", .poseLabel = "hBHxYeng128:",
     .energy = &enforcef1.engHb128, .force = enforcef1.hBHxY128force, .alwaysOn = true,
     .level = TermLevel::fast, .total = TermTotal::hb128,
     .lines = {.block = 60, .tra = 60, .file = 60, .pose = 60, .column = 16},
     .call = 11, .driver = TermDriver::shared,
     .ligEnergy = &MdLigEnergies::hBHxYeng128Lg},
};

// Whether the row's calls run: its switch is 1, or it has none.
inline bool termOn(const EnergyTerm& t) { return t.option == nullptr || option_par.*t.option == 1; }

// The row of the n rows t that comes right before place call in call order, or -1.
constexpr int rowBefore(const EnergyTerm* t, int n, int call) {
  for (int b = 0; b < n; ++b)
    if (t[b].call == call - 1) return b;
  return -1;
}

// Whether the n rows t make a sound table: each row at its id, with its labels; each call
// place 1..n once; a row of driver own has its call and no other row has one; a shared row
// comes, in call order, right after a row of its level that the drivers call, and has that
// row's switch (its call is that row's, so no switch of its own could act); every other row
// has a switch or says it is always on; a row outside the drivers is slow; a slow row has its
// switch, its stage name and its term, and a set-up with its name or neither; no other row
// has a slow term or set-up; a ligand twin has its energy, and its call unless its row is
// shared, whose row before has a twin too; one row at most is the caller's slot; the
// restraint and compactness rows, and no other, have a place and a label in the replica
// reports, each place its own.
constexpr bool termTableSound(const EnergyTerm* t, int n) {
  int callers = 0;
  for (int a = 0; a < n; ++a) {
    const EnergyTerm& r = t[a];
    if (r.id != a || r.call < 1 || r.call > n) return false;
    if (r.label == nullptr || r.fileLabel == nullptr) return false;
    for (int b = a + 1; b < n; ++b)
      if (t[b].call == r.call) return false;
    const int before = rowBefore(t, n, r.call);
    if ((r.driver == TermDriver::own) != (r.eval != nullptr)) return false;
    if (r.driver == TermDriver::shared &&
        (before < 0 || t[before].driver == TermDriver::none || t[before].level != r.level))
      return false;
    if (r.driver == TermDriver::shared
            ? r.option != t[before].option || r.alwaysOn != t[before].alwaysOn
            : (r.option == nullptr) != r.alwaysOn)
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
    const bool restraint = r.total == TermTotal::restraint || r.total == TermTotal::compact;
    if (restraint != (r.lines.repl > 0) || restraint != (r.repLabel != nullptr)) return false;
    for (int b = a + 1; b < n; ++b)
      if (r.lines.repl > 0 && t[b].lines.repl == r.lines.repl) return false;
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
// The rows of set with a slot of their own (not the caller's); with a ligand twin.
TermSet withOwnSlot(const TermSet& set);
TermSet withLigandTwin(const TermSet& set);
// The restraint and compactness rows (those with a place in the replica reports), in row
// order.
TermSet restraintRows();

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
