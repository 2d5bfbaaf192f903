// The lane kernels of the dot-surface build: the burial test of one sphere's dots against the
// neighbour shells, and the potential and field of the gathered charges at an atom's kept
// dots, each dot a lane, in the widest set of math/simdSet.h. Every lane makes the same
// operations in the same order as the dot-by-dot loop, so the results do not depend on the
// set.
#pragma once

namespace zx {

// The neighbour shells of one atom, in list order (0-based, n of them): centre, Rj², and the
// upper bound of the nearest-shell test, (Rj + δ)², or 0 for a 1-2 or 1-3 partner (which is
// never a dot's nearest shell, but buries its dots all the same).
struct DotShells {
  const float *x, *y, *z, *r2, *near2;
  int n;
};

// buryDots: the dots of a sphere at c (1-based 3-vector) with offsets (vx, vy, vz)[0 .. n − 1] (the
// arrays readable up to n rounded up to 16): a dot is buried when it lies strictly inside a
// shell; a dot that is not gets as nearest shell the first of the least dp² − Rj² among the
// shells with Rj² < dp² < (Rj + δ)², or none. Writes the kept dots' 0-based indices into
// kept[], increasing, and their nearest shells (0-based shell index, −1 for none) into
// shell[]; returns how many were kept.
using BuryDots = int (*)(const float* c, const float* vx, const float* vy, const float* vz, int n,
                         const DotShells& sh, int* kept, int* shell);

// The charges the dots of one atom see, in summation order (0-based, n of them): position
// and charge times the unit factor.
struct DotCharges {
  const float *x, *y, *z, *q;
  int n;
};

// dotPotentials: at each point (px, py, pz)[0 .. nd − 1] (readable up to nd rounded up to 16) the potential
// and field of the charges with the dielectric 3.3·r and the 9 Å cut-off (a charge at 9 Å or
// more adds nothing), summed in their order: as dotChargePotential (surfSAS.h) point by point.
using DotPotentials = void (*)(const float* px, const float* py, const float* pz, int nd,
                               const DotCharges& q, float* pot, float* fx, float* fy, float* fz);

// The two kernels in w lanes (16, 8 or 4; simdLanes()).
struct SurfDotKernels {
  BuryDots buryDots;
  DotPotentials dotPotentials;
};
SurfDotKernels surfDotKernels(int w);

}  // namespace zx
