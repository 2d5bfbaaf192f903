// The ligand twins of the term calls (energy/termCalls), one per row of the term table that
// has one: each writes its row's ligand energy and force slot of a TermCall over the ligand
// atoms and lists (the bonded terms with a ligand atom, ligflag01; the V and C lists of the
// ligand; the hb128 triplets with a ligand atom; the ligand S list). The ligand pass has no
// restraint twins: their calls set the ligand energy to 0.
#pragma once

namespace zx {

struct TermCall;

void ligBondCall(const TermCall& c);
void ligAngleCall(const TermCall& c);
void ligImproperCall(const TermCall& c);
void ligTorsionCall(const TermCall& c);
void ligAtomRestraintCall(const TermCall& c);
void ligGroupWellCall(const TermCall& c);
// Van der Waals, Coulomb zone R1 and hb128 of the ligand atoms over the ligand V list (every
// pair and every scaled 1-4 pair with a ligand atom once).
void ligShortRangeCall(const TermCall& c);
void ligCoulombR2Call(const TermCall& c);
void ligGaussShellCall(const TermCall& c);

}  // namespace zx
