// hb128 parameters: the "$HBOND128" section of the force-field parameter file (donor-
// hydrogen and acceptor types, Rmin and Em of each type pair) and the type of a
// force-field code.
#pragma once
#include "records/hbond128.h"
#include "records/pathName.h"

namespace zx {

// Reads the section into hb128_01, hb128_01b and hb128_02 and logs the table. More types
// than the capacities stop the run; an "HBPAR " line whose Hn or Ym lies outside the
// counts read before it is refused with a message.
void getHbond128Par(const PathName& file);
// Zero-based element offset of the pair (Hn, Ym) in the two-value-per-pair tables.
int getpointhb128partable(int Hn, int Ym, int nYY);
// The hb128 type of a force-field code: 1..nHXhb128 a donor-hydrogen type (the last
// match), nHXhb128 + k the k-th acceptor type (the last match), 0 none.
int hb128TypeOfCode(const Text<2>& code);
// Gives atoms 1..pdbinfo3a.natom their hb128 type (hb128_06) from pdbinfo2.ffAtomName,
// one log record per atom.
void getHb128AtType();

}  // namespace zx
