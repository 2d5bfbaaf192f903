// Library routine (no stage of the run calls it): a dielectric per atom from how much of a
// shell around it its neighbours fill.
//
// Set up first: the per-atom volumes (first value of each parameter row) and a pair list
// of each atom's neighbours (start, count, list: the partners of i are list[start[i]] ..
// list[start[i] + count[i] − 1]; a full neighbour list of the dot surface serves). Atom i of
// volume V_i has the radius r_i = (3V_i/(4π))^(1/3), at least 1.5 Å, and the shell of outer
// radius R_i = r_i + shell and volume Vs = 4/3·π·R_i³ − V_i; each neighbour j (radius r_j,
// no minimum) at distance d ≤ R_i + r_j fills its whole sphere when d ≤ R_i − r_j, else the
// lens of the two spheres; the filled volume is the sum over 0.75, at most Vs, and
// eps[i] = (ε2·(Vs − filled) + ε1·filled)/Vs (ε1 for an atom without neighbours). Last, the
// atoms whose name begins with 'P' are counted in order, and at every fourth such atom i the
// atoms i − 3 .. i take the mean of the four counted atoms' values (the same atoms when the
// names mark the four atoms of a phosphate group). π is 3.14159 here.
#pragma once
#include "records/record.h"

namespace zx {

// par: (6, natom) rows, par[6·(i−1) + 1] the volume of atom i (Å³); xyz (3, natom) Å; names
// the atom names; eps (out) the dielectric of each atom. Arrays 1-based.
void getAtomDconst(float eps1, float eps2, int natom, const float* xyz, const float* par,
                   float shell, const Text<4>* names, const int* start, const int* count,
                   const int* list, float* eps);

}  // namespace zx
