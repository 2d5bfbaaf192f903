// Angle bending: kernel, term loop and ligand twin.
#pragma once

namespace zx {

// Angle at atom 2 (the vertex). E = K/2·(cos θ − cos θ0)² kcal/mol, K in kcal/mol
// (par[1] = K, par[2] = cos θ0). r1 = x1 − x2, r3 = x3 − x2, u = r/|r|, c = u1·u3 clamped
// to [−1, 1], Δ = c − cos θ0; f1 = −(K·Δ/|r1|)·(u3 − c·u1), f3 = −(K·Δ/|r3|)·(u1 − c·u3),
// f2 = −f1 − f3. An arm of length exactly 0 is warned about on the run log and gives E = 0
// and zero forces. All vectors are 1-based views.
void vangldefenf(const float* x1, const float* x2, const float* x3, const float* par, float& e,
                 float* f1, float* f2, float* f3);

// Sum over the angles of defgeom123: trip123List holds angle a at [3a−2..3a] (vertex in
// the middle), angPar its (K, cos θ0) at [2a−1], [2a]. Overwrites e and forces 1..natom.
void allAtVangEforce(const float* xyz, int natom, const int* trip123List, int nTrip123,
                     const float* angPar, float& e, float* f);

// The same over the angles of the ligand pass (trip123LigFlag is ligflag01.trip123LigFlag).
void allAtVangEforceLig(const float* xyz, int ligSelFlag, const int* trip123LigFlag, int natom,
                        const int* trip123List, int nTrip123, const float* angPar, float& e,
                        float* f);

}  // namespace zx
