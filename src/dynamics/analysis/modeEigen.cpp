// The eigenpairs of the mode analysis's covariance matrix: Householder and QL in double
// precision on a copy, then the eigenvalues sorted in descending order with their vectors
// and each vector's sign fixed, so that the mode files do not flip between solvers or runs.
#include <algorithm>

#include "dynamics/analysis/modeAnalysis.h"
#include "math/jacobi.h"
#include "math/symEigen.h"
#include "records/essMode.h"
#include "io/status.h"

namespace zx {
namespace {

// The solver's copy of the matrix (order n, leading dimension n) and its two vectors.
struct ModeEigenWork {
  double z[essModeNMAX * essModeNMAX + 1];
  double d[essModeNMAX + 1], e[essModeNMAX + 1];
};
ModeEigenWork work;  // scratch: every call overwrites what it reads

}  // namespace

void essModeEigen(int n) {
  const int ld = essModeNMAX;
  const float* C = modexyz02.atomXiXjAve;
  double* z = work.z;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) z[colMajor(n, i, j)] = double(C[colMajor(ld, i, j)]);
  if (!symEigenQL(z, n, n, work.d, work.e))
    writeLog("essModeEigen: WARNING! an eigenvalue did not converge in", symEigenIterMAX,
             " QL iterations");
  float* lambda = modexyz03.lambda;
  float* v = modexyz04.eigVect;
  for (int j = 1; j <= n; ++j) {
    lambda[j] = float(work.d[j]);
    for (int i = 1; i <= n; ++i) v[colMajor(ld, i, j)] = float(z[colMajor(n, i, j)]);
  }
  eigsrt(lambda, v, n, ld);
  for (int j = 1; j <= n; ++j) fixEigenvectorSign(v + colMajor(ld, 0, j), n);
}

}  // namespace zx
