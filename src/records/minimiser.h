// Work records of the conjugate-gradient minimiser. Every vector holds packed coordinates of
// the moving atoms in the layout of the (3, n) coordinate arrays: variable j (counted from 1)
// at index j-1, so x, y, z of moving atom k are at 3k-3..3k-1.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int NMAX = 30000;  // minimiser variables (3 per moving atom)

// The line of the current line search: start point, direction, number of variables.
struct F1comMin {
  float lineOrgXYZ[NMAX];
  float lineDirXYZ[NMAX];
  int nLineXYZ;
};
ZX_RECORD(F1comMin, f1com_min);

// Work vectors, kept between calls.
struct FletcherWork {
  float xi[NMAX];   // gradient from the objective, then the search direction
  float g[NMAX];    // minus the previous gradient
  float h[NMAX];    // the conjugate direction
  float p1[NMAX];   // the point before the line search
  float xt[NMAX];   // trial point of the one-dimensional objective
  float gfn[NMAX];  // gradient at the trial point (not used)
};
ZX_RECORD(FletcherWork, fletcherWork);

}  // namespace zx
