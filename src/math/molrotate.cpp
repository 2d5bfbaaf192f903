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

}  // namespace

void initSwap01(int n, const float* from, float* to) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) at3(to, i)[k] = at3(from, i)[k];
}

void rotateMolZXZ(int n, const float* xyz, const float* angles, const float* shift, float* xyzOut) {
  if (n <= 0) return;
  float c[4], rz1[10], rx2[10], rz3[10];
  centreOf(n, xyz, c);
  gen_tz(angles[1], rz1);
  gen_tx(angles[2], rx2);
  gen_tz(angles[3], rz3);
  for (int i = 1; i <= n; ++i) {
    float v[4];
    for (int k = 1; k <= 3; ++k) v[k] = at3(xyz, i)[k] - c[k];
    matzvb(rz1, v, v);
    matxvb(rx2, v, v);
    matzvb(rz3, v, v);
    for (int k = 1; k <= 3; ++k) at3(xyzOut, i)[k] = c[k] + v[k] + shift[k];
  }
}

void rotateMolXYZ(int n, float* xyz, const float* angles, const float* shift) {
  if (n <= 0) return;
  float c[4], rx1[10], ty2[10], rz3[10];
  centreOf(n, xyz, c);
  gen_tx(angles[1], rx1);
  gen_ty(angles[2], ty2);
  gen_tz(angles[3], rz3);
  for (int i = 1; i <= n; ++i) {
    float v[4];
    for (int k = 1; k <= 3; ++k) v[k] = at3(xyz, i)[k] - c[k];
    matzvb(rz3, v, v);
    matyvb(ty2, v, v);
    matxvb(rx1, v, v);
    for (int k = 1; k <= 3; ++k) at3(xyz, i)[k] = v[k] + shift[k];
  }
}

}  // namespace zx
