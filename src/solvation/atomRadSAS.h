// Radii of the surface models by element, from the first character of the atom name.
#pragma once
#include "records/record.h"

namespace zx {

// rad[i] of atoms 1..natom: 'H' 0.75, 'C' 2.05, 'N' 1.65, 'O' 1.65, 'P' 2.0, 'S' 2.0, any
// other 1.9 Å; a name beginning "NA+" 3.5 Å. Nothing else is looked at (a calcium named
// "CA" counts as carbon).
void getAtomRadSAS03(int natom, const Text<4>* atomName, float* rad);

}  // namespace zx
