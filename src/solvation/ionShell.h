// The counter-ion shell: a negatively charged solute is neutralised by sodium ions placed
// one by one on its ion-accessible dot surface (probe diameter 3.4 Å, 4 dots per Å², element
// radii), each on the free dot of lowest potential energy, the dots within 4.2 Å of a placed
// ion blocked and the others' potentials raised by its screened field. The ions join the
// molecule as one-atom residues "ION " of one new chain and become moving atoms; the ion
// file lists them.
#pragma once

namespace zx {

// Places the counter-ions of the solute held in the molecule tables (coordinates xyz, the
// working set pdbinfo4.atomXYZ, to which the ions are appended): trunc(|Q| + 0.005) ions
// for a total charge Q < 0 (at most nIonMAX; the 0.005 e takes up the rounding of the
// single-precision sum), none for Q >= 0; a candidate whose best free dot lies at
// ionEpotQMAX_OPT (-1.2 kcal/mol) or above ends the placement. Writes the ion file
// filedat09.coIonShellPDBFile on kanal05.kanalSolvPDB, its trace on the run log and a status
// record with the count. Stops the run, naming the capacity, when the appended atoms,
// residues or chain would not fit, and when an atom of the solute is already named "NA+"
// (its 3.5 Å sphere on the ion surface needs more dots than one sphere holds).
// Set up first: the molecule tables with their charges and 1-2 lists (the first topology
// pass) and the moving-atom set.
void ionShellSAS03(float* xyz);

// The energy surface seen by the next ion after an ion of charge q at ion (1-based 3-vector):
// of the dots 1..ndot at dotXYZ, those with r² <= 4.2² are blocked (dotUsed 1, potential
// kept), those with 4.2² < r² <= 14² get (332·q/80)/r added to dotPot, the others nothing.
void getIonEPotSAS03(const float* ion, float q, int ndot, const float* dotXYZ, float* dotPot,
                     int* dotUsed);

}  // namespace zx
