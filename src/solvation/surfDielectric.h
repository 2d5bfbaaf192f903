// Distance- and burial-dependent pair dielectric of electrostatics model 3.
#pragma once

namespace zx {

// D(r) and dD/dr of atoms i, j at distance r (Å). par = sasdat05.dielSASpar (1-based view;
// element 4 is overwritten with exp(Rm/7.6)), burial and exposure the per-atom descriptors
// of sasdat04 (1-based views). Rm is the VDW minimum distance of the pair's types, at least
// 2.2 Å. Below 0.5 Å D = ε_in with slope 0; otherwise, with b the smaller burial, x the
// larger exposure, z = 2.8·(1 − x) + 4.4·b + exp(Rm/7.6), s = 7.6·ln z, p = (r/s)^2.6 and
// f = p/(p + 1): D = ε_in + (ε_sol − ε_in)·f, dD = (ε_sol − ε_in)·2.6·f²/(p·r).
// Counts the call in controlcall01.nCallCount.
void getDijConst05(float* par, const float* burial, const float* exposure, int i, int j,
                   float r, float& D, float& dD);

}  // namespace zx
