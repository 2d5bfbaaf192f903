// The bridging-water file: the waters of the last placement as PDB atom records.
#pragma once

namespace zx {

// Writes "WaterBridge molecules: strong bound water", the column line and one row per bridge
// (its number, the oxygen's x y z, its binding energy) on the run log, then the number of
// bridges; then solwbrg05.wBrgXYZFile (unit kanalSolvPDB, replaced): the record
// "writeEFSolModWBrgXYZ: ", one REMARK per bridge w with its binding energy and the charges
// of its O, H1, H2, and per water atom k = 1 .. 3·nWBrgNow an ATOM record in the PDB
// columns: serial k, the atom name in 13-16, the residue name's first three characters
// ("HOH") in 18-20, residue number w in 23-26, x y z, occupancy 1.00, B 0.00 and the element
// in 77-78; then per water a CONECT record of its oxygen with its two hydrogens.
void writewBrgWmoLXYZ();

}  // namespace zx
