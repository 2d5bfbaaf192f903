#include "math/superpose.h"

#include <cmath>

#include "math/jacobi.h"
#include "math/matrix33.h"
#include "records/record.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// Work copies of the points, centred, and the weights.
struct KabschWork {
  double x[3 * kabsch8PointMAX + 1];
  double y[3 * kabsch8PointMAX + 1];
  double w[kabsch8PointMAX + 1];
};
KabschWork kabschWork;

// The rotation is fixed only when the second singular value of the correlation matrix stands
// clear of rounding: mu2 = sigma2^2 above this fraction of mu1.
constexpr double kabschRankTol = 1.0e-10;

void cross(const double* a, const double* b, double* c) {
  c[1] = a[2] * b[3] - a[3] * b[2];
  c[2] = a[3] * b[1] - a[1] * b[3];
  c[3] = a[1] * b[2] - a[2] * b[1];
}

// Weighted centre of the points p[1..3n] (0 when the weights sum to 0), subtracted in place.
void centre(double* p, const double* w, int n, double wSum, double* c) {
  for (int k = 1; k <= 3; ++k) c[k] = 0.0;
  if (wSum != 0.0) {
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= 3; ++k) c[k] += w[i] * at3(p, i)[k];
    for (int k = 1; k <= 3; ++k) c[k] /= wSum;
  }
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) at3(p, i)[k] -= c[k];
}

}  // namespace

void kabsch8(float* x, const float* y, int n, const float* w, double* U) {
  if (n > kabsch8PointMAX) {
    writeLog("kabsch8: ERROR! number of points:", n, " exceeds atomMAX:", kabsch8PointMAX,
             " enlarge atomMAX (xyzPDBsize)");
    writeErrorRecord(" kabsch8: number of points exceeds atomMAX (xyzPDBsize)");
    stopFatal();
  }
  if (n < 0) n = 0;
  KabschWork& wk = kabschWork;
  double wSum = 0.0;
  for (int i = 1; i <= n; ++i) {
    wk.w[i] = double(w[i]);
    wSum += wk.w[i];
    for (int k = 1; k <= 3; ++k) {
      at3(wk.x, i)[k] = double(at3(x, i)[k]);
      at3(wk.y, i)[k] = double(at3(y, i)[k]);
    }
  }
  double xc[4], yc[4];
  centre(wk.x, wk.w, n, wSum, xc);
  centre(wk.y, wk.w, n, wSum, yc);

  double R[10] = {0};
  for (int i = 1; i <= n; ++i)
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) m33(R, r, c) += wk.w[i] * at3(wk.y, i)[r] * at3(wk.x, i)[c];
  double RtR[10], mu[4], A[10];
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      m33(RtR, r, c) = m33(R, 1, r) * m33(R, 1, c) + m33(R, 2, r) * m33(R, 2, c) + m33(R, 3, r) * m33(R, 3, c);
  int nrot = 0, ok = 0;
  jacobi8(RtR, 3, 3, mu, A, nrot, ok);
  if (ok == 0) return;
  eigsrt8(mu, A, 3, 3);

  if (!(mu[1] > 0.0) || !(mu[2] > kabschRankTol * mu[1])) {
    writeLog("kabsch8: WARNING! fewer than three non-collinear weighted points; coordinates left unchanged: n:", n);
    return;
  }
  double* a1 = A;      // a_k = column k: A[3k-2..3k], read 1-based through a_k[1..3]
  double* a2 = A + 3;
  double* a3 = A + 6;
  cross(a1, a2, a3);
  double b[4][4];
  for (int k = 1; k <= 2; ++k) {
    const double* ak = A + 3 * (k - 1);
    const double sk = std::sqrt(mu[k]);
    for (int r = 1; r <= 3; ++r)
      b[k][r] = (m33(R, r, 1) * ak[1] + m33(R, r, 2) * ak[2] + m33(R, r, 3) * ak[3]) / sk;
  }
  // b3 = b1 x b2 keeps U proper; a mirror image gets the best rotation, not the reflection.
  cross(b[1], b[2], b[3]);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      m33(U, r, c) = b[1][r] * a1[c] + b[2][r] * a2[c] + b[3][r] * a3[c];
  for (int i = 1; i <= n; ++i) {
    const double* p = at3(wk.x, i);
    for (int r = 1; r <= 3; ++r)
      at3(x, i)[r] = float(m33(U, r, 1) * p[1] + m33(U, r, 2) * p[2] + m33(U, r, 3) * p[3] + yc[r]);
  }
}

void xyz_rmsd(const float* a, const float* b, int n, float& rmsd) {
  rmsd = 0.0f;
  if (n <= 0) return;
  double s = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) {
      const double d = double(at3(a, i)[k]) - double(at3(b, i)[k]);
      s += d * d;
    }
  rmsd = float(std::sqrt(s / n));
}

}  // namespace zx
