// The names of the rows of the term table (energy/energyTerms) and what the call of a row
// gets: the slots by row and the call's flags. The table, the calls of its rows
// (energy/termCalls, energy/ligandCalls) and the drivers (energy/forceDrivers) all build on
// this header, which includes none of them.
//
// Slots are the energy and the (3, atomMAX) force array of a term, as the records hold them
// (force −∂E/∂x in kcal/(mol·Å), energy in kcal/mol).
#pragma once
#include <array>
#include <cstddef>

namespace zx {

// The rows of the term table, in row order.
enum EnergyTermId : int {
  tBond, tAngle, tImproper, tTorsion, tVdwR1, tCoulR1, tCoulR2,
  tRestrAt, tRestrHW, tRestrRHW, tRestrDist,
  tSolvGS, tCompact, tWatBrg, tHpSol, tBornPolz,
  tHb128,
  nEnergyTerms
};

// One term's slot: its energy and force array.
struct TermSlot {
  float& e;
  float* f;
};

// The slots of the drivers by row of the term table: the energy, per-atom energies and force
// array of each row.
struct AllForceSlots {
  std::array<float*, nEnergyTerms> e, eAt, f;
  TermSlot operator[](int id) const { return TermSlot{*e[size_t(id)], f[size_t(id)]}; }
};

// What the call of a row gets: the coordinates, the slots, whether it sets the Born radii up
// (the full evaluation with its solvation switch on), and whether its energies are wanted.
// With energies false (dynamics between the steps whose energies it reads) the terms that
// can form their forces alone do so, and their energies of that call are 0; every other term
// forms both.
struct TermCall {
  const float* xyz;
  const AllForceSlots& s;
  bool bornRadii;
  bool energies;
};

}  // namespace zx
