// Householder tridiagonalisation with the accumulated transformation, then the implicit QL
// iteration on the tridiagonal matrix with the rotations applied to it (the EISPACK routines
// tred2 and tql2). Storage is column-major, so that every inner loop runs down a column.
#include "math/symEigen.h"

#include <cmath>

namespace zx {
namespace {

// Σ x[k]·y[k] over k = lo..hi, in four partial sums.
double dot(const double* x, const double* y, int lo, int hi) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int k = lo;
  for (; k + 3 <= hi; k += 4) {
    s0 += x[k] * y[k];
    s1 += x[k + 1] * y[k + 1];
    s2 += x[k + 2] * y[k + 2];
    s3 += x[k + 3] * y[k + 3];
  }
  for (; k <= hi; ++k) s0 += x[k] * y[k];
  return (s0 + s1) + (s2 + s3);
}

// Householder reduction of the matrix in v (0-based here: element (r, c) at v[c*ld + r]) to
// tridiagonal form: diagonal into d[0..n-1], subdiagonal into e[1..n-1] (e[0] = 0), the
// orthogonal transformation into v.
void tred2(double* v, int n, int ld, double* d, double* e) {
  auto col = [v, ld](int c) { return v + size_t(c) * size_t(ld); };
  for (int j = 0; j < n; ++j) d[j] = col(j)[n - 1];
  for (int i = n - 1; i > 0; --i) {
    double scale = 0.0, h = 0.0;
    for (int k = 0; k < i; ++k) scale += std::fabs(d[k]);
    if (scale == 0.0) {
      e[i] = d[i - 1];
      for (int j = 0; j < i; ++j) {
        d[j] = col(j)[i - 1];
        col(j)[i] = 0.0;
        col(i)[j] = 0.0;
      }
    } else {
      for (int k = 0; k < i; ++k) {
        d[k] /= scale;
        h += d[k] * d[k];
      }
      double f = d[i - 1];
      double g = std::sqrt(h);
      if (f > 0.0) g = -g;
      e[i] = scale * g;
      h -= f * g;
      d[i - 1] = f - g;
      for (int j = 0; j < i; ++j) e[j] = 0.0;
      // e := (lower triangle of the leading i×i block, symmetric) · d
      for (int j = 0; j < i; ++j) {
        f = d[j];
        double* cj = col(j);
        col(i)[j] = f;
        g = e[j] + cj[j] * f + dot(cj, d, j + 1, i - 1);
        for (int k = j + 1; k <= i - 1; ++k) e[k] += cj[k] * f;
        e[j] = g;
      }
      f = 0.0;
      for (int j = 0; j < i; ++j) {
        e[j] /= h;
        f += e[j] * d[j];
      }
      const double hh = f / (h + h);
      for (int j = 0; j < i; ++j) e[j] -= hh * d[j];
      for (int j = 0; j < i; ++j) {
        f = d[j];
        g = e[j];
        double* cj = col(j);
        for (int k = j; k <= i - 1; ++k) cj[k] -= (f * e[k] + g * d[k]);
        d[j] = cj[i - 1];
        cj[i] = 0.0;
      }
    }
    d[i] = h;
  }
  // The transformation.
  for (int i = 0; i < n - 1; ++i) {
    double* ci = col(i);
    double* cn = col(i + 1);
    col(i)[n - 1] = ci[i];
    ci[i] = 1.0;
    const double h = d[i + 1];
    if (h != 0.0) {
      for (int k = 0; k <= i; ++k) d[k] = cn[k] / h;
      for (int j = 0; j <= i; ++j) {
        double* cj = col(j);
        const double g = dot(cn, cj, 0, i);
        for (int k = 0; k <= i; ++k) cj[k] -= g * d[k];
      }
    }
    for (int k = 0; k <= i; ++k) cn[k] = 0.0;
  }
  for (int j = 0; j < n; ++j) {
    d[j] = col(j)[n - 1];
    col(j)[n - 1] = 0.0;
  }
  col(n - 1)[n - 1] = 1.0;
  e[0] = 0.0;
}

// Implicit QL with shifts on the tridiagonal matrix (d, e of tred2), the rotations applied
// to the columns of v. The eigenvalues come back in d.
bool tql2(double* v, int n, int ld, double* d, double* e) {
  auto col = [v, ld](int c) { return v + size_t(c) * size_t(ld); };
  for (int i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  double f = 0.0, tst1 = 0.0;
  const double eps = std::ldexp(1.0, -52);
  bool converged = true;
  for (int l = 0; l < n; ++l) {
    tst1 = std::fmax(tst1, std::fabs(d[l]) + std::fabs(e[l]));
    int m = l;
    while (m < n - 1 && !(std::fabs(e[m]) <= eps * tst1)) ++m;
    if (m > l) {
      int iter = 0;
      do {
        if (++iter > symEigenIterMAX) {
          converged = false;
          break;
        }
        double g = d[l];
        double p = (d[l + 1] - g) / (2.0 * e[l]);
        double r = std::hypot(p, 1.0);
        if (p < 0.0) r = -r;
        d[l] = e[l] / (p + r);
        d[l + 1] = e[l] * (p + r);
        const double dl1 = d[l + 1];
        double h = g - d[l];
        for (int i = l + 2; i < n; ++i) d[i] -= h;
        f += h;
        p = d[m];
        double c = 1.0, c2 = 1.0, c3 = 1.0, s = 0.0, s2 = 0.0;
        const double el1 = e[l + 1];
        for (int i = m - 1; i >= l; --i) {
          c3 = c2;
          c2 = c;
          s2 = s;
          g = c * e[i];
          h = c * p;
          r = std::hypot(p, e[i]);
          e[i + 1] = s * r;
          s = e[i] / r;
          c = p / r;
          p = c * d[i] - s * g;
          d[i + 1] = h + s * (c * g + s * d[i]);
          double* a = col(i);
          double* b = col(i + 1);
          for (int k = 0; k < n; ++k) {
            const double bk = b[k];
            b[k] = s * a[k] + c * bk;
            a[k] = c * a[k] - s * bk;
          }
        }
        p = -s * s2 * c3 * el1 * e[l] / dl1;
        e[l] = s * p;
        d[l] = c * p;
      } while (std::fabs(e[l]) > eps * tst1);
    }
    d[l] += f;
    e[l] = 0.0;
  }
  return converged;
}

}  // namespace

bool symEigenQL(double* z, int n, int ldz, double* d, double* e) {
  if (n <= 0) return true;
  tred2(z + 1, n, ldz, d + 1, e + 1);
  return tql2(z + 1, n, ldz, d + 1, e + 1);
}

void fixEigenvectorSign(float* v, int n) {
  int big = 1;
  for (int k = 2; k <= n; ++k)
    if (std::fabs(v[k]) > std::fabs(v[big])) big = k;
  if (n < 1 || !(v[big] < 0.0f)) return;
  for (int k = 1; k <= n; ++k) v[k] = -v[k];
}

}  // namespace zx
