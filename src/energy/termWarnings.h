// Records that the energy kernels write on the run log about a degenerate term.
#pragma once
#include <initializer_list>

namespace zx {

// One record per atom of the term: "atom1:", "atom2:", ... each followed by x, y, z
// (1-based views).
void logTermAtoms(std::initializer_list<const float*> atoms);

}  // namespace zx
