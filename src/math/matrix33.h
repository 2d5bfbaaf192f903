// Single-precision 3x3 matrices: nine values in column order, element (i, j) at M[3(j-1)+i]
// (a `float M[10]`, slot 0 unused), so M[1..3] is the first column. Vectors as in vector3.h.
// Outputs may be the same array as an input.
#pragma once

namespace zx {

inline float& m33(float* M, int i, int j) { return M[3 * (j - 1) + i]; }
inline float m33(const float* M, int i, int j) { return M[3 * (j - 1) + i]; }
inline double& m33(double* M, int i, int j) { return M[3 * (j - 1) + i]; }
inline double m33(const double* M, int i, int j) { return M[3 * (j - 1) + i]; }

void vectmatrx3prod(const float* v, const float* M, float* w);  // w = M^T v: w(i) = sum_j v(j) M(j,i)
void mavb(const float* M, const float* v, float* w);            // w = M v
void matrix2p(const float* A, const float* B, float* C);        // C = B A (note the order)
// det = determinant of A (expanded along its first column); B = inverse of A, the transposed
// cofactors over det. A singular A gives non-finite B.
void invertm33(const float* A, float* B, float& det);

}  // namespace zx
