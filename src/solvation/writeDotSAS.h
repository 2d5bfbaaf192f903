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
// Every field keeps its columns whatever the numbers: a dot number above 99999 takes the
// blank column before it (column 6), one above 999999 also column 5 after "ATOM", and an
// owner atom above 9999 takes column 22, so that no number is written as stars and the
// position, area and potential stay in columns 31-54, 58-65 and 66-73.
void writeDotSASXYZ(int rebuild);

// The layout of one dot record (and of the atom records): I5 for the dot in columns 7-11
// and I4 for the owner in 23-26, each taking the blank columns before it where its number
// needs them.
const char* dotRecordLayout(int dot, int owner);

}  // namespace zx
