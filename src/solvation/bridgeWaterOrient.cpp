/*
 * Builds the water of a bridge in four steps. bridgeFrame sets a right-handed frame with z' along
 * the field direction. The 17 template points are laid at the site in that frame, with the axial
 * shift. The owner dot's charges are gathered once, and the potential is evaluated at each point.
 * The hydrogen pair with the lowest e is then copied into wat, with fixed charges and names. The
 * potential calls take nq from the gather, so the gather must come first.
 */
#include "solvation/bridgeWaterOrient.h"

#include <cmath>

#include "records/sasDataSiz.h"
#include "records/xyzPDBsize.h"
#include "solvation/surfSAS.h"

namespace zx {

namespace {

// Row 0 and column 0 are padding for 1-based indexing; pair n occupies rows 2n and 2n + 1, e.g. n
// = 2 is (±0.699, ±0.289, 0), 22.5° from the x' axis.
const float watTemplate[nWatTemplatePt + 1][4] = {
    {0, 0, 0, 0},
    {0, 0.0f, 0.0f, 0.0f},
    {0, 0.757f, 0.0f, 0.0f},    {0, -0.757f, 0.0f, 0.0f},
    {0, 0.699f, 0.289f, 0.0f},  {0, -0.699f, -0.289f, 0.0f},
    {0, 0.534f, 0.534f, 0.0f},  {0, -0.534f, -0.534f, 0.0f},
    {0, 0.289f, 0.699f, 0.0f},  {0, -0.289f, -0.699f, 0.0f},
    {0, 0.0f, 0.757f, 0.0f},    {0, 0.0f, -0.757f, 0.0f},
    {0, -0.289f, 0.699f, 0.0f}, {0, 0.289f, -0.699f, 0.0f},
    {0, -0.534f, 0.534f, 0.0f}, {0, 0.534f, -0.534f, 0.0f},
    {0, -0.699f, 0.289f, 0.0f}, {0, 0.699f, -0.289f, 0.0f},
};

const float axialShift = 0.577f;  // Å: O back by half of it along u, the H forward by half
const float qO = -0.834f, qH = 0.417f;  // e
// Below this length the global z axis is taken as parallel to u.
const float parallelLen = 1.0e-6f;

// a − (a·u)·u normalised into y; false when it is (nearly) zero.
bool orthogonalTo(const float* u, const float* a, float* y) {
  const float au = a[1] * u[1] + a[2] * u[2] + a[3] * u[3];
  for (int k = 1; k <= 3; ++k) y[k] = a[k] - au * u[k];
  const float len = std::sqrt(y[1] * y[1] + y[2] * y[2] + y[3] * y[3]);
  // The negated test also rejects a NaN length, which then counts as parallel.
  if (!(len > parallelLen)) return false;
  for (int k = 1; k <= 3; ++k) y[k] /= len;
  return true;
}

}  // namespace

const float* watTemplatePoint(int t) { return watTemplate[t]; }

void bridgeFrame(const float* u, float* x, float* y, float* z) {
  const float ez[4] = {0, 0, 0, 1}, ey[4] = {0, 0, 1, 0};
  for (int k = 1; k <= 3; ++k) z[k] = u[k];
  // When u lies along global z, the projection of ez vanishes, and ey projected off u serves as
  // y'.
  if (!orthogonalTo(u, ez, y)) orthogonalTo(u, ey, y);
  // y' and z' are orthogonal unit vectors, so x' = y' × z' is unit and completes a right-handed
  // frame.
  x[1] = y[2] * z[3] - y[3] * z[2];
  x[2] = y[3] * z[1] - y[1] * z[3];
  x[3] = y[1] * z[2] - y[2] * z[1];
}

void getWatHOrientSAS03(const float* xyz, int dot, const float* site, const float* dir,
                        float* wat, float* q, Text<4>* atName, Text<4>& resName, float& eBind) {
  float fx[4], fy[4], fz[4];
  bridgeFrame(dir, fx, fy, fz);
  const int nq = gatherDotCharges(sasdat02.iAS[dot], xyz, solwbrg00.coulFactSAS);
  float pts[3 * nWatTemplatePt + 1], V[nWatTemplatePt + 1];
  for (int t = 1; t <= nWatTemplatePt; ++t) {
    const float* tp = watTemplate[t];
    // Only point 1, the oxygen, takes the negative sign and moves back along dir.
    const float s = t == 1 ? -0.5f : 0.5f;
    float* p = at3(pts, t);
    for (int k = 1; k <= 3; ++k)
      p[k] = site[k] + tp[1] * fx[k] + tp[2] * fy[k] + tp[3] * fz[k] + s * axialShift * dir[k];
    float field[4];
    dotChargePotential(p, nq, V[t], field);
  }
  float best = 1.0e10f;
  int nBest = 1;  // a potential that is not a number leaves the first pair, rejected
  for (int n = 1; n <= 8; ++n) {
    // Example: V(O) = 1 and V = −1 at both hydrogens give e = 0.417·(−1 − 1 − 2) = −1.668.
    const float e = qH * (V[2 * n] + V[2 * n + 1] - 2.0f * V[1]);
    if (e < best) {
      best = e;
      nBest = n;
    }
  }
  // Maps O, H1 and H2 onto template rows 1, 2n and 2n + 1 of the chosen pair.
  const int from[4] = {0, 1, 2 * nBest, 2 * nBest + 1};
  for (int a = 1; a <= 3; ++a)
    for (int k = 1; k <= 3; ++k) at3(wat, a)[k] = at3(pts, from[a])[k];
  q[1] = qO, q[2] = qH, q[3] = qH;
  atName[1] = "Owb ", atName[2] = "H1wb", atName[3] = "H2wb";
  resName = "HOHb";
  eBind = best;
}

}  // namespace zx
