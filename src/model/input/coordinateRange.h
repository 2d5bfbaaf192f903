// The coordinates the readers of structures accept: what the PDB columns (F8.3) hold, finite
// and from -999.999 to 9999.999 Å. A value past them (a misread field, an exponent, an atom
// far off) is refused where it is read; the cell grids of the neighbour searches hold every
// molecule inside them.
#pragma once
#include <string>
#include <string_view>

namespace zx {

// Is x a coordinate the readers accept?
bool coordinateReadable(float x);

// "" when all three coordinates xyz[1..3] are readable; else the text that refuses the first
// that is not, naming the atom (its label `atom`, e.g. "CA of GLY 1 of chain A").
std::string unreadableCoordinate(const float* xyz, std::string_view atom);

}  // namespace zx
