/*
 * Finds the eigenpairs of real symmetric matrices by cyclic Jacobi rotations through one template
 * for float and double, and sorts them by value. jacobi8 checks its order limit and keeps its work
 * vectors on the stack; jacobiGen takes them from the caller. Both only log when the sweep limit
 * is reached.
 */
#include "math/jacobi.h"

#include <cmath>
#include <utility>

#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// The cyclic Jacobi method with thresholds, in the precision R. Returns true when the sum of
// the off-diagonal magnitudes reached exactly zero within maxSweep sweeps.
template <class R>
bool jacobiSweeps(R* a, int n, int np, R* d, R* v, int& nrot, R* b, R* z, int maxSweep) {
  auto A = [a, np](int i, int j) -> R& { return a[colMajor(np, i, j)]; };
  auto V = [v, np](int i, int j) -> R& { return v[colMajor(np, i, j)]; };
  for (int p = 1; p <= n; ++p) {
    for (int q = 1; q <= n; ++q) V(p, q) = R(0);
    V(p, p) = R(1);
    b[p] = d[p] = A(p, p);
    z[p] = R(0);
  }
  nrot = 0;
  // d holds the running diagonal. The shifts of a sweep collect in z and are added to b, the
  // diagonal at the sweep's start, once per sweep. d is then rebuilt from b rather than carrying
  // rounding rotation by rotation.
  for (int sweep = 1; sweep <= maxSweep; ++sweep) {
    R sm = R(0);
    for (int p = 1; p <= n - 1; ++p)
      for (int q = p + 1; q <= n; ++q) sm += std::abs(A(p, q));
    if (sm == R(0)) return true;
    // In sweeps 1 to 3, only elements above a fifth of the mean off-diagonal size are rotated. For
    // example, n = 3 and sm = 0.9 give tresh = 0.2 * 0.9 / 9 = 0.02.
    const R tresh = sweep < 4 ? R(0.2) * sm / R(n * n) : R(0);
    for (int p = 1; p <= n - 1; ++p) {
      for (int q = p + 1; q <= n; ++q) {
        const R g = R(100) * std::abs(A(p, q));
        // After four sweeps, an element too small to change either diagonal entry in this
        // precision is zeroed without a rotation.
        if (sweep > 4 && std::abs(d[p]) + g == std::abs(d[p]) && std::abs(d[q]) + g == std::abs(d[q])) {
          A(p, q) = R(0);
        } else if (std::abs(A(p, q)) > tresh) {
          R h = d[q] - d[p];
          R t;
          // When h dwarfs the element, theta squared could overflow, so t = a_pq / h is used.
          // Otherwise t is the smaller root of t^2 + 2 theta t - 1 = 0, which keeps the rotation
          // angle at most 45 degrees.
          if (std::abs(h) + g == std::abs(h)) {
            t = A(p, q) / h;
          } else {
            const R theta = R(0.5) * h / A(p, q);
            t = R(1) / (std::abs(theta) + std::sqrt(R(1) + theta * theta));
            if (theta < R(0)) t = -t;
          }
          const R c = R(1) / std::sqrt(R(1) + t * t), s = t * c, tau = s / (R(1) + c);
          h = t * A(p, q);
          z[p] -= h;
          z[q] += h;
          d[p] -= h;
          d[q] += h;
          A(p, q) = R(0);
          auto rotate = [s, tau](R& x, R& y) {
            const R gx = x, hy = y;
            x = gx - s * (hy + gx * tau);
            y = hy + s * (gx - hy * tau);
          };
          // The three ranges touch only elements with row < column, so the diagonal and lower
          // triangle of a are never changed; the diagonal is tracked in d.
          for (int j = 1; j <= p - 1; ++j) rotate(A(j, p), A(j, q));
          for (int j = p + 1; j <= q - 1; ++j) rotate(A(p, j), A(j, q));
          for (int j = q + 1; j <= n; ++j) rotate(A(p, j), A(q, j));
          for (int j = 1; j <= n; ++j) rotate(V(j, p), V(j, q));
          ++nrot;
        }
      }
    }
    for (int p = 1; p <= n; ++p) {
      b[p] += z[p];
      d[p] = b[p];
      z[p] = R(0);
    }
  }
  return false;
}

template <class R>
void eigenSort(R* d, R* v, int n, int np) {
  for (int i = 1; i <= n - 1; ++i) {
    int k = i;
    R p = d[i];
    for (int j = i + 1; j <= n; ++j)
      if (d[j] >= p) p = d[k = j];
    if (k != i) {
      d[k] = d[i];
      d[i] = p;
      for (int j = 1; j <= n; ++j) std::swap(v[colMajor(np, j, i)], v[colMajor(np, j, k)]);
    }
  }
}

}  // namespace

void jacobi8(double* a, int n, int np, double* d, double* v, int& nrot, int& ok) {
  if (n > jacobi8NMAX) {
    writeLog("jacobi:ERROR:! local matrix size NMAX is low!");
    stopFatal();
  }
  double b[jacobi8NMAX + 1], z[jacobi8NMAX + 1];
  ok = jacobiSweeps(a, n, np, d, v, nrot, b, z, jacobi8SweepMAX) ? 1 : 0;
  if (ok == 0) writeLog("too many iterations in jacobi");
}

void jacobiGen(float* a, int n, int np, float* d, float* v, int& nrot, float* b, float* z) {
  if (!jacobiSweeps(a, n, np, d, v, nrot, b, z, jacobiGenSweepMAX))
    writeLog("too many iterations in jacobi");
}

void eigsrt8(double* d, double* v, int n, int np) { eigenSort(d, v, n, np); }
void eigsrt(float* d, float* v, int n, int np) { eigenSort(d, v, n, np); }

}  // namespace zx
