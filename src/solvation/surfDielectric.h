// Distance- and burial-dependent pair dielectric of electrostatics model 3, its set-up, and
// a sigmoidal pair dielectric of per-atom dielectrics that no stage of the run calls.
#pragma once

namespace zx {

// Set-up of model 3 at xyz: clears controlcall01.nCallCount and sets nCallPrint to 31; when
// coulpar01.coulEnVar is 3 also fills sasdat05.dielSASpar (ε_in, ε_sol − ε_in, 7.6, 1.5,
// 4.4, 2.8, 2.6, 1.0), sets pdbinfo3a.atomMX to atomMAX and builds the standard surface
// (probe sasdat00.dprobeSAS, density sasdat00.dotden) with the radii of pdbinfo3a.atomRad as
// they are, for the burial and exposure of sasdat04. The parameter file turns model 3 into
// model 2, so in a run only the counters are reset.
void initSASdielModLaZ(const float* xyz);

// D(r) and dD/dr of atoms i, j at distance r (Å). par = sasdat05.dielSASpar (1-based view;
// element 4 is overwritten with exp(Rm/7.6)), burial and exposure the per-atom descriptors
// of sasdat04 (1-based views). Rm is the VDW minimum distance of the pair's types, at least
// 2.2 Å. Below 0.5 Å D = ε_in with slope 0; otherwise, with b the smaller burial, x the
// larger exposure, z = 2.8·(1 − x) + 4.4·b + exp(Rm/7.6), s = 7.6·ln z, p = (r/s)^2.6 and
// f = p/(p + 1): D = ε_in + (ε_sol − ε_in)·f, dD = (ε_sol − ε_in)·2.6·f²/(p·r).
// Counts the call in controlcall01.nCallCount.
void getDijConst05(float* par, const float* burial, const float* exposure, int i, int j,
                   float r, float& D, float& dD);

// Library routine (no stage calls it): the pair dielectric of atoms i, j at distance r from
// per-atom dielectrics eps (1-based), the larger of the two, Dmax, setting the plateau: the
// sigmoid Ds = ε1 + (Dmax − ε1)·f, f = p/(p + 1), p = (r/s)^n (n may be negative or 0), and
// the linear-reciprocal form Dl = 1/(1/ε1 − k·r), k = (1/ε1 − 1/ε2)/r0, for r < r0, else ε2;
// D is the smaller of the two with its slope dD = dD/dr.
void getDijConst04(const float* eps, float eps1, float eps2, float r0, float s, int n, int i,
                   int j, float r, float& D, float& dD);

}  // namespace zx
