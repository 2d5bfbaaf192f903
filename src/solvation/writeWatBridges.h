// The bridging-water file: the waters of the last placement as PDB-like atom records.
#pragma once

namespace zx {

// Writes "WaterBridge molecules: strong bound water" and the column line on the run log,
// then solwbrg05.wBrgXYZFile (unit kanalSolvPDB, replaced): the record
// "writeEFSolModWBrgXYZ: ", then per water atom k = 1 .. 3·nWBrgNow of bridge w
//   "ATOM  <k>  <atom name> <HOHb><w>    x y z  charge  binding energy of w".
void writewBrgWmoLXYZ();

}  // namespace zx
