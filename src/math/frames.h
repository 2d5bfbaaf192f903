// Local frames on three atoms and the rigid move of a group from one frame onto another.
// Points and axes are vectors as in vector3.h; coordinate arrays are (3, n) arrays read
// through at3 (records/record.h).
#pragma once

namespace zx {

// ex = unit(p1 - p0); ez = unit((p2 - p0) x (p1 - p0)); ey = unit(ez x ex); origin = o.
void getlocrefsyst(const float* p1, const float* p0, const float* p2, const float* o, float* ex,
                   float* ey, float* ez, float* origin);
// M(i, j) = e2_i . e1_j over the axes x, y, z; t = o2 - o1.
void getrotmatrix01(const float* e1x, const float* e1y, const float* e1z, const float* o1,
                    const float* e2x, const float* e2y, const float* e2z, const float* o2,
                    float* M, float* t);
void getrotmatrix02(const float* e1x, const float* e1y, const float* e1z, const float* e2x,
                    const float* e2y, const float* e2z, float* M);
// Moves n atoms of xyzIn rigidly from frame A (p1a bonded to p0a, p2a giving the plane, origin
// oa) onto frame B: x' = ob + sum_i (eA_i . (x - oa)) eB_i. xyzOut may be xyzIn.
void rotmolby3p(const float* p1a, const float* p0a, const float* p2a, const float* oa, int n,
                const float* xyzIn, const float* p1b, const float* p0b, const float* p2b,
                const float* ob, float* xyzOut);

}  // namespace zx
