// The surface-dot file: the dots of the standard surface with their owners, areas and dot
// potentials, then every atom with its area.
#pragma once

namespace zx {

// Sets the density of the standard surface to 4 dots per Å² and its probe to
// sasdat00.dprobeSAS; with rebuild > 0 builds the standard surface on pdbinfo4.atomXYZ with
// the radii of pdbinfo3a.atomRad (element radii when no model has set any radius); then
// writes the surface last built on sasdat07.dotSASXYZFile (unit kanalSolvPDB, replaced):
//   "#SolvAccessibleSurface:    dotden per A^2=4.000   dprobe(A)=2.800", a column header,
//   per dot "ATOM  <dot>  DOT <owner name> <owner>    x y z  area potential",
//   "TER ", "END ", "#SolvAccessibleSurface Area per atoms:", a column header,
//   per atom "ATOM  <atom>  <name><residue> <residue no>    x y z  area", "TER ", "END ".
// A dot number above 99999 takes 7 columns and an owner atom above 9999 takes 5, the rest
// of that record moving right by the columns added.
void writeDotSASXYZ(int rebuild);

// The layout of one dot record (and of the atom records): I5 for the dot and I4 for the
// owner, widened where the numbers need it.
const char* dotRecordLayout(int dot, int owner);

}  // namespace zx
