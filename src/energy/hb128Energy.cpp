/*
 * Computes the energy and forces of one hb128 triplet: a radial term in the Y-H vector times a
 * Gaussian angular factor in the cosine of the angle at H. getHb128angEforce builds both unit
 * arms, calls getHb128Efij00 and eHb128AngleDep, and applies the product rule. H takes the
 * negative sum of the Y and X forces, so the three forces add to zero.
 */
#include "energy/hb128Energy.h"

#include <cmath>

#include "energy/termWarnings.h"
#include "io/status.h"

namespace zx {

namespace {

[[gnu::cold, gnu::noinline]] void warnHb128ZeroArm(float d, float h, const float* xY,
                                                   const float* xH, const float* xX) {
  writeLog("Hb128efenforce: WARNING! dij,dkj = zero:", d, h);
  logTermAtoms({xY, xH, xX});
}

}  // namespace

void getHb128Efij00(float d2, float d, const float* rYH, float rMin, float eMin, float A,
                    float B, float& e, float* gr) {
  // At or below Rmin the term is the constant −Em with zero gradient, so the well has a flat
  // bottom.
  if (d > rMin) {
    const float d6 = d2 * d2 * d2;
    e = (A / d6 - B) / d6;
    // (B − 2A/d⁶)·6/d⁸ equals 6B/d⁸ − 12A/d¹⁴. With A = 0 and B = 1 at d = 1 this gives g = 6.
    const float g = (B - 2.0f * A / d6) * 6.0f / (d6 * d2);
    for (int k = 1; k <= 3; ++k) gr[k] = g * rYH[k];
  } else {
    e = -eMin;
    for (int k = 1; k <= 3; ++k) gr[k] = 0.0f;
  }
}

void eHb128AngleDep(float c, float w, float& f, float& df) {
  f = std::exp(-c * c / w);
  df = -2.0f * c / w * f;
}

void getHb128angEforce(const float* xY, const float* xH, const float* xX, const float* par,
                       float& e, float* fY, float* fH, float* fX) {
  e = 0.0f;
  // The outputs are zeroed before the zero-arm test, so the early return leaves E = 0 and zero
  // forces.
  for (int k = 1; k <= 3; ++k) fY[k] = fH[k] = fX[k] = 0.0f;
  float rYH[4], rXH[4], d2 = 0.0f, h2 = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    rYH[k] = xY[k] - xH[k];
    rXH[k] = xX[k] - xH[k];
    d2 += rYH[k] * rYH[k];
    h2 += rXH[k] * rXH[k];
  }
  const float d = std::sqrt(d2), h = std::sqrt(h2);
  // Only an exact zero is caught; a very short nonzero arm goes on and is divided by.
  if (d == 0.0f || h == 0.0f) {
    warnHb128ZeroArm(d, h, xY, xH, xX);
    return;
  }
  float uY[4], uX[4], cosT = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    uY[k] = rYH[k] / d;
    uX[k] = rXH[k] / h;
    cosT += uY[k] * uX[k];
  }
  float er, gr[4];
  getHb128Efij00(d2, d, rYH, par[3], par[4], par[1], par[2], er, gr);
  float f, df;
  eHb128AngleDep(cosT - par[5], par[6], f, df);
  const float gY = er * df / d, gX = er * df / h;
  for (int k = 1; k <= 3; ++k) {
    fY[k] = -f * gr[k] - gY * (uX[k] - cosT * uY[k]);
    fX[k] = -gX * (uY[k] - cosT * uX[k]);
    fH[k] = -fY[k] - fX[k];
  }
  e = er * f;
}

}  // namespace zx
