// The lane kernel of the Born-radius integral: a block of bornBlock atoms, each a lane, against
// a run of packed dots, in the widest set of math/simdSet.h. Every lane makes the same
// operations in the same order as the atom-by-atom loop over the dots, so the sums do not
// depend on the set.
#pragma once

namespace zx {

constexpr int bornBlock = 32;  // atoms whose integrals run side by side

// The dots in summation order (0-based arrays): position, unit normal, area, and the normal
// times the area over 4 (q = a·n/4).
struct BornDots {
  const float *x, *y, *z, *nx, *ny, *nz, *a, *qx, *qy, *qz;
};

// The sums of the block's lanes: S and a quarter of its gradient G with respect to the atom
// (G/4 is summed: the factor 4 of the gradient's first term is a power of two, so G/4 has
// the bits of G scaled).
struct BornSums {
  float S[bornBlock], gx[bornBlock], gy[bornBlock], gz[bornBlock];
};

// addBornDots: adds the dots k0 .. k1 − 1 to the sums of the atoms at (xi, yi, zi)[0 ..
// bornBlock − 1]: with r = p_m − x, t = a_m·(r·n_m)/|r|⁴, S += t and G/4 += t·r/|r|² −
// q_m/|r|⁴, each product and sum rounded as written.
using AddBornDots = void (*)(const BornDots& d, int k0, int k1, const float* xi, const float* yi,
                             const float* zi, BornSums& s);

// The kernel in w lanes (16, 8 or 4; simdLanes()).
AddBornDots bornDotKernel(int w);

}  // namespace zx
