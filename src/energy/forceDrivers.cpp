// initAllForce, initAllForce00, initAllForce01, initAllForceLig: the term sequences of the
// single energy and minimisation, of the dynamics start, of the fast dynamics level and of
// the ligand pass, over the rows of the term table.
#include "energy/forceDrivers.h"

#include <algorithm>

#include "energy/energyTerms.h"
#include "records/energyTotals.h"
#include "records/xyzPDBinfo.h"

namespace zx {

namespace {

// Zeroes the slot's energy and its force entries 1..n. The arrays are 1-based, so entry 0 is left
// as it is.
void clear(int n, const TermSlot& t) {
  t.e = 0.0f;
  std::fill(t.f + 1, t.f + n + 1, 0.0f);
}

// The row's switch in initAllForce: that of its level.
int levelSwitch(TermLevel level, int shortSwitch, int longSwitch, int solvSwitch) {
  // Fast rows follow the short-range switch and medium rows the long-range switch. Every other
  // level falls to the solvation switch. For example, a medium row with longSwitch 0 is skipped
  // even when its own row switch is on.
  if (level == TermLevel::fast) return shortSwitch;
  return level == TermLevel::medium ? longSwitch : solvSwitch;
}

}  // namespace

// Rows whose table energy pointer is null are the residue-well rows. They get the caller's own
// energy and force array, while every other row keeps the record slots of the table.
AllForceSlots systemForceSlots(float& eRstHW1RS, float* restr1RHWAtForce) {
  AllForceSlots s;
  for (int id = 0; id < nEnergyTerms; ++id) {
    const EnergyTerm& t = energyTerms[id];
    s.e[size_t(id)] = t.energy != nullptr ? t.energy : &eRstHW1RS;
    s.f[size_t(id)] = t.energy != nullptr ? t.force : restr1RHWAtForce;
    s.eAt[size_t(id)] = t.atomEnergy;
  }
  return s;
}

// The slots are value-initialised, so rows without a ligand twin keep null pointers. The ligand
// energies are picked out of lig through the row's pointer-to-member, while the force arrays stay
// those of the system rows.
AllForceSlots ligandSlots(MdLigEnergies& lig) {
  AllForceSlots s{};
  for (int id = 0; id < nEnergyTerms; ++id) {
    const EnergyTerm& t = energyTerms[id];
    if (t.ligEnergy == nullptr) continue;
    s.e[size_t(id)] = &(lig.*t.ligEnergy);
    s.f[size_t(id)] = t.force;
    s.eAt[size_t(id)] = t.atomEnergy;
  }
  return s;
}

void initAllForce(int& fcall, const float* xyz, int shortSwitch, int longSwitch,
                  int solvSwitch, const AllForceSlots& s) {
  // n spans atoms 1..natom only, so clearing touches just the current atoms.
  const int n = 3 * pdbinfo3a.natom;
  // Only rows run by a driver are cleared. Rows with no driver, such as the compactness wall, are
  // evaluated and kept by the caller.
  if (fcall == 0)
    for (int id = 0; id < nEnergyTerms; ++id)
      if (energyTerms[id].driver != TermDriver::none) clear(n, s[id]);
  // The order is built once, on the first call, and reused by every later call.
  static const TermSet order = inCallOrder(allTerms());
  const TermCall c{xyz, s, solvSwitch == 1, true};
  for (int k = 0; k < order.n; ++k) {
    const EnergyTerm& t = energyTerms[order.id[size_t(k)]];
    if (t.driver != TermDriver::own || !termOn(t)) continue;
    // The level switch must equal exactly 1. A value of 2 skips the row just like 0.
    if (levelSwitch(t.level, shortSwitch, longSwitch, solvSwitch) != 1) continue;
    t.eval(c);
  }
  // After the first call fcall is no longer 0, so later calls overwrite the slots without clearing
  // them.
  ++fcall;
}

void initAllForce00(int& fcall) {
  if (fcall != 0) return;
  // Clears the full capacity of 3·atomMAX entries, not just natom.
  const int n = 3 * atomMAX;
  for (const EnergyTerm& t : energyTerms) {  // the residue wells are the callers' own
    // Rows with a null energy pointer are the residue-well rows, which are not cleared here.
    if (t.energy != nullptr) *t.energy = 0.0f;
    if (t.force != nullptr) std::fill(t.force + 1, t.force + n + 1, 0.0f);
  }
  enforcef01.ePotF1 = 0.0f;
  for (float* f : {enforceft.atomForceTot, enforcef01.atomForceF1, enforcef02.atomForceF2,
                   enforcef03.atomForceF3})
    std::fill(f + 1, f + n + 1, 0.0f);
  fcall = 1;
}

void initAllForce01(int& fcall, const float* fEngWF, const float* xyz, const AllForceSlots& s,
                    float& ePotF1, float* atomForceF1, bool energies) {
  const int n = 3 * pdbinfo3a.natom;
  static const TermSet fast = termsOfLevel(TermLevel::fast);
  if (fcall == 0) {
    // Only on a zero fcall are the fast slots and the caller's ePotF1 and atomForceF1 zeroed.
    for (int k = 0; k < fast.n; ++k) clear(n, s[fast.id[size_t(k)]]);
    clear(n, TermSlot{ePotF1, atomForceF1});
  }
  static const TermSet order = inCallOrder(fast);
  // The solvation flag is off, and whether energies are formed follows the energies argument.
  const TermCall c{xyz, s, false, energies};
  for (int k = 0; k < order.n; ++k) {
    const EnergyTerm& t = energyTerms[order.id[size_t(k)]];
    if (t.driver == TermDriver::own && termOn(t)) t.eval(c);
  }
  ++fcall;

  // The weighted sums of the fast rows.
  static const TermGroups groups = termGroups(fast);
  // Writes the weighted force sum of the fast rows into atomForceF1[1..n], then ePotF1 from the
  // energies the slots point to.
  weightedRowSums(groups, fEngWF, s.f.data(), n, atomForceF1);
  ePotF1 = weightedSum(groups, fEngWF, [&](int id) { return *s.e[size_t(id)]; });
}

// fcall is taken by value, so this pass never moves the shared counter.
void initAllForceLig(int fcall, const float* xyz, const AllForceSlots& s) {
  const int n = 3 * pdbinfo3a.natom;
  if (fcall == 0)
    for (int id = 0; id < nEnergyTerms; ++id)
      if (energyTerms[id].ligEnergy != nullptr) clear(n, s[id]);
  static const TermSet order = inCallOrder(allTerms());
  const TermCall c{xyz, s, false, true};
  for (int k = 0; k < order.n; ++k) {
    const EnergyTerm& t = energyTerms[order.id[size_t(k)]];
    // Only rows with a ligand twin run, behind their own switch; no level switch applies here.
    if (t.ligEval != nullptr && termOn(t)) t.ligEval(c);
  }
}

}  // namespace zx
