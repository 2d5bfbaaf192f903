// Renames residues and atoms of a set of atom tables by the atom-name conversion table.
#pragma once
#include <span>
#include <string_view>

#include "records/record.h"

namespace zx {

// Rewrites in place, for atoms 1..natom: the atom names and the first four characters of
// the extended atom names (ATOM records, keyed on atom name, terminal tag = characters 5-8
// of the extended name, and the residue name before renaming); the residue names, the
// first four characters of the extended residue names and the per-residue names of their
// residues (RESI records). Arrays are 1-based; callers pass pdbinfo2/pdbinfo3a or the
// completion work set addh01/addh02.
void getAmbZmAtomNameF(std::string_view tableFile, int natom, std::span<Text<4>> atomName,
                       std::span<Text<8>> atomNameEx, std::span<Text<4>> resName, std::span<Text<8>> resNameEx,
                       std::span<const int> resNumb, int nres, std::span<Text<4>> resNameRes);

}  // namespace zx
