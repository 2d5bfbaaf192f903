// Reports of the pair-list builder that end the run: each writes its records on the run log
// (and, where the run's users need it, an error record on the status unit), then stops.
#pragma once

namespace zx {

enum class PairListKind { V, C, S };

// The coordinates of atoms 1..natom on the run log, one "ATOM" record each (the dump of the
// coordinate reports).
void pairListAtomDump(const float* xyz, int natom);

// More atoms than atomMAX.
[[noreturn]] void pairListAtomsStop();
// Coordinates that cannot be put on the grid: the atom dump and the "unstable" error record.
// badAtom > 0 names the first atom whose coordinates are not finite.
[[noreturn]] void pairListUnstableStop(const float* xyz, int natom, int badAtom);
// A cell number above the cell capacity.
[[noreturn]] void pairListCellStop();
// A list that would pass its capacity; reached is the number of entries it would hold.
[[noreturn]] void pairListCapacityStop(PairListKind kind, int reached);

}  // namespace zx
