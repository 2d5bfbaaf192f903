// Heavy-atom completion of the work set: every residue whose heavy-atom count differs from
// the library's is rebuilt from a library fragment in extended conformation superposed on its
// N, CA, C; the last residue of a chain gets OXT. Writes "molAddHvyAt.pdb".
#pragma once

namespace zx {

constexpr int molFileUnit = 11;  // the two completed-molecule files

// Rewrites the work set addh01..addh03 (atoms, residue ranges) in place. Residues outside
// every chain are copied unchanged (moved by the atoms inserted before them). A rebuilt
// residue takes exactly the library's heavy atoms. Stops the run when a residue to rebuild
// lacks one of N, CA, C, O or holds one twice, and when the atoms exceed atomMAX.
void addHeavyAtom();

}  // namespace zx
