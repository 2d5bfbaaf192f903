// The line search of the minimiser: bracketing (golden growth with parabolic extrapolation),
// Brent's one-dimensional minimisation, and the energy along the line.
#include <cmath>
#include <limits>
#include <utility>

#include "dynamics/minimiser/flatcherOptim.h"
#include "records/minimiser.h"
#include "io/status.h"

namespace zx {
namespace {

const float goldRatio = 1.618034f;  // growth of the bracket per step
const float growLimit = 100.0f;     // largest parabolic step, in bracket widths
const float tinyDen = 1e-20f;       // smallest parabola denominator
const float cGold = 0.381966f;      // golden-section fraction
const float zeps = 1e-10f;          // absolute floor of Brent's tolerance
const int brentIterMax = 100;

// a := b, b := c, c := d.
void shift3(float& a, float& b, float& c, float d) {
  a = b;
  b = c;
  c = d;
}

// |a| with the sign of b; b = 0 counts as positive.
float signOf(float a, float b) { return b >= 0.0f ? std::fabs(a) : -std::fabs(a); }

}  // namespace

float f1dim_min(float t) {
  const int n = f1com_min.nLineXYZ;
  float* xt = fletcherWork.xt;
  for (int k = 1; k <= n; ++k) xt[k] = f1com_min.lineOrgXYZ[k] + t * f1com_min.lineDirXYZ[k];
  float f = 0.0f;
  optObjective()(xt, f, fletcherWork.gfn, 0, 0);
  // A point where the energy is not finite is worse than any other: the search backs off.
  return std::isfinite(f) ? f : std::numeric_limits<float>::infinity();
}

void mnbrak_min(float& ax, float& bx, float& cx, float& fa, float& fb, float& fc) {
  // Lowest point seen (the first one wins among equals), returned when no bracket is found.
  float bestT = ax, bestF = 0.0f;
  auto eval = [&](float t) {
    const float e = f1dim_min(t);
    if (e < bestF) {
      bestF = e;
      bestT = t;
    }
    return e;
  };
  fa = f1dim_min(ax);
  bestF = fa;
  fb = eval(bx);
  if (fb > fa) {
    std::swap(ax, bx);
    std::swap(fa, fb);
  }
  cx = bx + goldRatio * (bx - ax);
  fc = eval(cx);
  int nStep = 0;
  while (fb >= fc) {  // equal energies keep the bracket growing
    if (++nStep > mnbrakStepMax) {
      writeLog("mnbrak_min: no bracket after steps:", mnbrakStepMax, " lowest at:", bestT);
      ax = bx = cx = bestT;
      fa = fb = fc = bestF;
      return;
    }
    const float r = (bx - ax) * (fb - fc);
    const float q = (bx - cx) * (fb - fa);
    const float den = signOf(std::fmax(std::fabs(q - r), tinyDen), q - r);
    float u = bx - ((bx - cx) * q - (bx - ax) * r) / (2.0f * den);
    const float ulim = bx + growLimit * (cx - bx);
    const bool parabola = std::isfinite(u);  // not so after an infinite energy: golden step
    float fu;
    if (parabola && (bx - u) * (u - cx) > 0.0f) {
      fu = eval(u);
      if (fu < fc) {
        ax = bx;
        bx = u;
        fa = fb;
        fb = fu;
        return;
      }
      if (fu > fb) {
        cx = u;
        fc = fu;
        return;
      }
      u = cx + goldRatio * (cx - bx);
      fu = eval(u);
    } else if (parabola && (cx - u) * (u - ulim) > 0.0f) {
      fu = eval(u);
      if (fu < fc) {
        bx = cx;
        cx = u;
        u = cx + goldRatio * (cx - bx);
        fb = fc;
        fc = fu;
        fu = eval(u);
      }
    } else if (parabola && (u - ulim) * (ulim - cx) >= 0.0f) {
      u = ulim;
      fu = eval(u);
    } else {
      u = cx + goldRatio * (cx - bx);
      fu = eval(u);
    }
    shift3(ax, bx, cx, u);
    shift3(fa, fb, fc, fu);
  }
}

float brent(float ax, float bx, float cx, float (*f)(float), float tol, float& xmin) {
  float a = std::fmin(ax, cx), b = std::fmax(ax, cx);
  float x = bx, w = bx, v = bx;
  float d = 0.0f, e = 0.0f;
  float fx = f(x), fw = fx, fv = fx;
  for (int iter = 1; iter <= brentIterMax; ++iter) {
    const float xm = 0.5f * (a + b);
    const float tol1 = tol * std::fabs(x) + zeps, tol2 = 2.0f * tol1;
    if (std::fabs(x - xm) <= tol2 - 0.5f * (b - a) || std::fabs(b - a) <= tol) break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const float r = (x - w) * (fx - fv);
      float q = (x - v) * (fx - fw);
      float p = (x - v) * q - (x - w) * r;
      q = 2.0f * (q - r);
      if (q > 0.0f) p = -p;
      q = std::fabs(q);
      const float etemp = e;
      e = d;
      // Accepted only inside the bracket and shrinking; a parabola through an infinite
      // energy (non-finite p or q) fails the test and falls back to golden section.
      if (std::fabs(p) < std::fabs(0.5f * q * etemp) && p > q * (a - x) && p < q * (b - x)) {
        d = p / q;
        const float u = x + d;
        if (u - a < tol2 || b - u < tol2) d = signOf(tol1, xm - x);
        golden = false;
      }
    }
    if (golden) {
      e = x >= xm ? a - x : b - x;
      d = cGold * e;
    }
    const float u = std::fabs(d) >= tol1 ? x + d : x + signOf(tol1, d);
    const float fu = f(u);
    if (fu <= fx) {
      if (u >= x)
        a = x;
      else
        b = x;
      shift3(v, w, x, u);
      shift3(fv, fw, fx, fu);
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  xmin = x;
  return fx;
}

void linmin(float* p, float* xi, int n, float& fret) {
  f1com_min.nLineXYZ = n;
  float s = 0.0f;
  for (int k = 1; k <= n; ++k) {
    f1com_min.lineOrgXYZ[k] = p[k];
    f1com_min.lineDirXYZ[k] = xi[k];
    s += xi[k] * xi[k];
  }
  float ax = 0.0f, xx = 0.1f, bx, fa, fx, fb, xmin;
  if (s > 1.0f) xx = 0.1f / std::sqrt(s);
  mnbrak_min(ax, xx, bx, fa, fx, fb);
  fret = brent(ax, xx, bx, f1dim_min, 1e-5f, xmin);
  for (int k = 1; k <= n; ++k) {
    xi[k] = xmin * xi[k];
    p[k] = p[k] + xi[k];
  }
}

}  // namespace zx
