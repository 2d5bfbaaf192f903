// Weighted least-squares superposition (Kabsch) and the RMS deviation of two coordinate
// sets. Coordinate arrays are (3, n) float arrays read through at3 (records/record.h);
// weights are w[1..n]; U is a column-major 3x3 double matrix U[1..9] (matrix33.h layout).
#pragma once

namespace zx {

constexpr int kabsch8PointMAX = 10000;  // the atom capacity atomMAX (group xyzPDBsize)

// Superposes x onto y: U is the proper rotation (det +1) and x is replaced by
// U (x - xc) + yc, xc and yc the weighted centres (0 when the weights sum to 0); this
// minimises sum_k w_k |x_k' - y_k|^2 over rotations and translations, also when y is a mirror
// image of x. x and U are left unchanged when the eigen-solver does not converge, and when
// fewer than three non-collinear weighted points fix the rotation ("WARNING!" on the run log).
// n above kabsch8PointMAX stops the run.
void kabsch8(float* x, const float* y, int n, const float* w, double* U);

// rmsd = sqrt(sum over atoms and axes of (a - b)^2 / n), summed in double; 0 for n <= 0.
void xyz_rmsd(const float* a, const float* b, int n, float& rmsd);

}  // namespace zx
