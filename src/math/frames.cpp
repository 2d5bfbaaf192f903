/*
 * Builds orthonormal frames on three points and moves atom groups rigidly from one frame to
 * another. getlocrefsyst makes the axes. getrotmatrix02 turns two sets of axes into a matrix of
 * their dot products, and getrotmatrix01 also gives the shift between the two origins. rotmolby3p
 * chains these steps: both frames are set against the laboratory axes, and each atom passes
 * through frame-A coordinates into frame B. Every vector uses slots 1..3.
 */
#include "math/frames.h"

#include "math/matrix33.h"
#include "math/vector3.h"
#include "records/record.h"

namespace zx {

void getlocrefsyst(const float* p1, const float* p0, const float* p2, const float* o, float* ex,
                   float* ey, float* ez, float* origin) {
  float d1[4], d2[4];
  // Both edge vectors start at p0, so ex follows p0 to p1 and ez is normal to the plane of the
  // three points; ey is built last from ez and ex, so it lies in that plane, square to ex.
  for (int k = 1; k <= 3; ++k) {
    d1[k] = p1[k] - p0[k];
    d2[k] = p2[k] - p0[k];
  }
  vectornrm2(d1, ex);
  vectorp(d2, d1, ez);
  vectornrm1(ez);
  vectorp(ez, ex, ey);
  vectornrm1(ey);
  for (int k = 1; k <= 3; ++k) origin[k] = o[k];
}

void getrotmatrix02(const float* e1x, const float* e1y, const float* e1z, const float* e2x,
                    const float* e2y, const float* e2z, float* M) {
  const float* e1[4] = {nullptr, e1x, e1y, e1z};
  const float* e2[4] = {nullptr, e2x, e2y, e2z};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) scalarp(e2[i], e1[j], m33(M, i, j));
}

void getrotmatrix01(const float* e1x, const float* e1y, const float* e1z, const float* o1,
                    const float* e2x, const float* e2y, const float* e2z, const float* o2,
                    float* M, float* t) {
  getrotmatrix02(e1x, e1y, e1z, e2x, e2y, e2z, M);
  for (int k = 1; k <= 3; ++k) t[k] = o2[k] - o1[k];
}

// Both frames are taken against the laboratory axes: MA has the axes of A as its columns, so
// MA^T (x - oa) gives the frame-A coordinates u, and MB u + ob places them in frame B.
void rotmolby3p(const float* p1a, const float* p0a, const float* p2a, const float* oa, int n,
                const float* xyzIn, const float* p1b, const float* p0b, const float* p2b,
                const float* ob, float* xyzOut) {
  // lab[k] is laboratory axis k in 1-based slots. Because lab is the second frame and the first
  // origin is zero, MA(i, j) is component i of A's axis j, and ta equals A's origin.
  const float lab[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const float zero[4] = {0, 0, 0, 0};
  float ax[4], ay[4], az[4], ao[4], bx[4], by[4], bz[4], bo[4], MA[10], MB[10], ta[4], tb[4];
  getlocrefsyst(p1a, p0a, p2a, oa, ax, ay, az, ao);
  getlocrefsyst(p1b, p0b, p2b, ob, bx, by, bz, bo);
  getrotmatrix01(ax, ay, az, zero, lab[1], lab[2], lab[3], ao, MA, ta);
  getrotmatrix01(bx, by, bz, zero, lab[1], lab[2], lab[3], bo, MB, tb);
  for (int i = 1; i <= n; ++i) {
    const float* x = at3(xyzIn, i);
    float d[4], u[4], w[4];
    // Each atom is read whole into d before its output slot is written, which is why xyzOut may be
    // the same array as xyzIn.
    for (int k = 1; k <= 3; ++k) d[k] = x[k] - ta[k];
    vectmatrx3prod(d, MA, u);
    mavb(MB, u, w);
    float* out = at3(xyzOut, i);
    for (int k = 1; k <= 3; ++k) out[k] = w[k] + tb[k];
  }
}

}  // namespace zx
