// Eigenpairs of a real symmetric matrix by Householder reduction to tridiagonal form and
// the implicit QL method with shifts, in double precision: O(n³) with a small constant, for
// the orders where the cyclic Jacobi method (math/jacobi.h) is too slow.
#pragma once

namespace zx {

constexpr int symEigenIterMAX = 60;  // QL iterations allowed per eigenvalue

// z: the matrix (both triangles), column-major with leading dimension ldz >= n and indexed
// from 1 (element (i, j) at z[(j-1)*ldz + i]); on return its columns 1..n are the
// orthonormal eigenvectors, column k belonging to d[k]. d[1..n]: the eigenvalues, in no
// particular order; e[1..n]: work. Returns false when an eigenvalue needed more than
// symEigenIterMAX iterations; the pairs are then not all converged.
bool symEigenQL(double* z, int n, int ldz, double* d, double* e);

// Sign rule of an eigenvector of n components v[1..n]: its component of largest magnitude
// (the first of several equal ones) is made positive by negating the vector if needed.
void fixEigenvectorSign(float* v, int n);

}  // namespace zx
