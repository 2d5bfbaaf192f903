// Work records of the conjugate-gradient minimiser. Every vector holds packed coordinates of
// the moving atoms in the layout of the (3, n) coordinate arrays: variable j at index j
// (slot 0 unused), so x, y, z of moving atom k are at 3k-2..3k.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int NMAX = 30000;  // minimiser variables (3 per moving atom)

// The line of the current line search: start point, direction, number of variables.
struct F1comMin {
  float lineOrgXYZ[NMAX + 1];
  float lineDirXYZ[NMAX + 1];
  int nLineXYZ;
};
ZX_RECORD(F1comMin, f1com_min);

// Work vectors, kept between calls.
struct FletcherWork {
  float xi[NMAX + 1];   // gradient from the objective, then the search direction
  float g[NMAX + 1];    // minus the previous gradient
  float h[NMAX + 1];    // the conjugate direction
  float p1[NMAX + 1];   // the point before the line search
  float xt[NMAX + 1];   // trial point of the one-dimensional objective
  float gfn[NMAX + 1];  // gradient at the trial point (not used)
};
ZX_RECORD(FletcherWork, fletcherWork);

}  // namespace zx
