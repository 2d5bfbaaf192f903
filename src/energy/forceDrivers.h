// The force drivers: they call the energy terms in the call order of the term table
// (energy/energyTerms), each behind its switch, and keep the call counter that decides when
// the slots are cleared. The drivers do no physics; each term overwrites its own energy and
// force array at every call.
//
// Slots (energy/termSlots.h) are the energy and force array of a term as the records hold
// them. A counter fcall of 0 makes the next driver call clear its slots (energies and forces
// of atoms 1..natom) before it evaluates. A row's call runs only while the row's switch
// (EnergyTerm::option) is 1, at every level; a row without a switch is always on.
#pragma once
#include "energy/energyTerms.h"
#include "energy/termSlots.h"
#include "records/mdDynamics.h"

namespace zx {

// The slots of the rows as the table holds them (enforcef1, enforcef2, the solvation and
// compactness records), with the caller's own residue-well restraint energy and force array.
AllForceSlots systemForceSlots(float& eRstHW1RS, float* restr1RHWAtForce);

// The slots of the ligand pass: the ligand energies of lig (EnergyTerm::ligEnergy) with the
// force arrays and per-atom energies of the rows; the rows without a ligand twin have none.
AllForceSlots ligandSlots(MdLigEnergies& lig);

// Full evaluation at xyz (single energy and minimisation): the calls of the rows of the term
// table that have one, in call order, each behind its own switch and that of its level: a
// row of level fast behind the short-range switch, of level medium behind the long-range
// switch, of level slow behind the solvation switch. That is: bonds (with the SHAKE mode of
// shake01), angles, impropers, torsions, the four restraint terms, then van der Waals,
// Coulomb zone R1 and hb128 over the moving atoms and the V list; Coulomb zone R1 to R2 over
// the C list; the solvation terms. A switch counts only when it equals 1. A zero fcall
// clears the slots of every row in the drivers first. Adds 1 to fcall.
void initAllForce(int& fcall, const float* xyz, int shortSwitch, int longSwitch,
                  int solvSwitch, const AllForceSlots& s);

// Clears every slot once before dynamics, over the whole capacity, and sets fcall to 1;
// does nothing when fcall is not 0.
void initAllForce00(int& fcall);

// Fast dynamics level at xyz, in the fast slots of s (the rows of level fast of the term
// table, called in call order, each behind its switch): the bonded terms, the restraints and
// the short-range term,
// then the weighted fast energy ePotF1 and force atomForceF1 (atoms 1..natom):
// w1·bond + w2·angle + w3·improper + w4·torsion + w5·vdW R1 + w6·Coulomb R1
// + w8·(the four restraints) + hb128 (already weighted per triplet), w = fEngWF[1..11].
// energies false: the terms form what they can of their forces alone (TermCall), and ePotF1
// is then the sum of what they left. Adds 1 to fcall.
void initAllForce01(int& fcall, const float* fEngWF, const float* xyz, const AllForceSlots& s,
                    float& ePotF1, float* atomForceF1, bool energies);

// Ligand pass at xyz: the ligand twins of the rows of the term table (EnergyTerm::ligEval) in
// call order, each behind its switch: the bonded terms over the ligand flags of
// ligflag01, the short- and long-range terms over the ligand atoms and the ligand V and C
// lists (every pair and every scaled 1-4 pair with a ligand atom once, the hb128 triplets
// with a ligand atom), the Gaussian-shell term over the ligand S list when switched on. The
// two restraint energies are set to 0. A zero fcall clears the ligand slots first.
// Never changes fcall; forms no sums.
void initAllForceLig(int fcall, const float* xyz, const AllForceSlots& s);

}  // namespace zx
