// Eigenpairs of real symmetric matrices by cyclic Jacobi rotations, and their sort.
// Matrices are column-major with leading dimension np >= n, indexed from 1: element (i, j)
// at a[(j-1)*np + i] (an array of np*np + 1 values, slot 0 unused); vectors d, b, z hold
// d[1..n]. Eigenvectors come back as the columns of v: column k belongs to d[k]. The strict
// upper triangle of a is destroyed; its diagonal and lower triangle are kept.
#pragma once

namespace zx {

constexpr int jacobi8NMAX = 3;         // order limit of jacobi8
constexpr int jacobi8SweepMAX = 500;
constexpr int jacobiGenSweepMAX = 100;

inline int colMajor(int np, int i, int j) { return (j - 1) * np + i; }

// Double precision, n <= 3 (larger n: "jacobi:ERROR:! local matrix size NMAX is low!" on the
// run log, then the run stops). nrot = rotations done; ok = 1 when converged, 0 after 500
// sweeps ("too many iterations in jacobi" on the run log).
void jacobi8(double* a, int n, int np, double* d, double* v, int& nrot, int& ok);
// Single precision, any n, at most 100 sweeps; b and z are work vectors of n values from the
// caller. Without convergence it logs "too many iterations in jacobi" and returns the current
// d and v.
void jacobiGen(float* a, int n, int np, float* d, float* v, int& nrot, float* b, float* z);

// Selection sort into descending order, moving the columns of v along; among equal values
// the last one is taken first.
void eigsrt8(double* d, double* v, int n, int np);
void eigsrt(float* d, float* v, int n, int np);

}  // namespace zx
