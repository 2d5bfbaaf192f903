/*
 * Turns a group of atoms about its centre of geometry with three angle-generated matrices, then
 * shifts it. The two entries choose the matrices, their order and the base point. centreOf finds
 * the centre before anything is written, and turnAboutCentre applies the turns atom by atom, so
 * the output may be the input array.
 */
#include "math/molrotate.h"

#include "math/rotmat.h"
#include "records/record.h"

namespace zx {
namespace {

void centreOf(int n, const float* xyz, float* c) {
  for (int k = 1; k <= 3; ++k) c[k] = 0.0f;
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) c[k] += at3(xyz, i)[k];
  for (int k = 1; k <= 3; ++k) c[k] /= float(n);
}

// One elementary rotation and its sparse product.
struct Turn {
  float M[10];
  void (*apply)(const float* M, const float* v, float* w);
};

Turn makeTurn(void (*gen)(float, float*), float a, void (*apply)(const float*, const float*, float*)) {
  Turn t;
  gen(a, t.M);
  t.apply = apply;
  return t;
}

// out = base + t3 t2 t1 (x - c) + shift for every atom; out may be xyz.
void turnAboutCentre(int n, const float* xyz, const Turn (&t)[3], const float* c,
                     const float* base, const float* shift, float* out) {
  for (int i = 1; i <= n; ++i) {
    float v[4];
    for (int k = 1; k <= 3; ++k) v[k] = at3(xyz, i)[k] - c[k];
    // Each turn overwrites v in place, so its apply function gets the same array as input and
    // output; t[0] acts first.
    for (const Turn& r : t) r.apply(r.M, v, v);
    for (int k = 1; k <= 3; ++k) at3(out, i)[k] = base[k] + v[k] + shift[k];
  }
}

}  // namespace

void initSwap01(int n, const float* from, float* to) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) at3(to, i)[k] = at3(from, i)[k];
}

void rotateMolZXZ(int n, const float* xyz, const float* angles, const float* shift, float* xyzOut) {
  // An empty group returns here, before centreOf would divide by n = 0.
  if (n <= 0) return;
  const Turn t[3] = {makeTurn(gen_tz, angles[1], matzvb), makeTurn(gen_tx, angles[2], matxvb),
                     makeTurn(gen_tz, angles[3], matzvb)};
  float c[4];
  centreOf(n, xyz, c);
  turnAboutCentre(n, xyz, t, c, c, shift, xyzOut);
}

void rotateMolXYZ(int n, float* xyz, const float* angles, const float* shift) {
  if (n <= 0) return;
  // Angles are used in the order 3, 2, 1, and the base is zero, so the old centre is dropped. For
  // example, atoms at (0,0,0) and (2,0,0) give v = (-1,0,0) and (1,0,0) before the turns, and the
  // result is placed from the origin plus shift.
  const Turn t[3] = {makeTurn(gen_tz, angles[3], matzvb), makeTurn(gen_ty, angles[2], matyvb),
                     makeTurn(gen_tx, angles[1], matxvb)};
  const float zero[4] = {0, 0, 0, 0};
  float c[4];
  centreOf(n, xyz, c);
  turnAboutCentre(n, xyz, t, c, zero, shift, xyz);
}

}  // namespace zx
