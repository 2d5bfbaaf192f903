#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/frames.h"
#include "math/matrix33.h"
#include "math/molrotate.h"
#include "math/rotmat.h"
#include "math/vector3.h"
#include "records/record.h"

namespace {

using zx::at3;
using zx::m33;
using RotFn = void (*)(float, float*);

const float pi = 3.14159265f;

float det33(const float* M) {
  float B[10], det;
  zx::invertm33(M, B, det);
  return det;
}

void expectOrthonormal(const float* M, float tol) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      float s = 0;  // column i . column j
      for (int k = 1; k <= 3; ++k) s += m33(M, k, i) * m33(M, k, j);
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, tol);
    }
  EXPECT_NEAR(det33(M), 1.0f, tol);
}

void expectVec(const float* v, float x, float y, float z, float tol) {
  EXPECT_NEAR(v[1], x, tol);
  EXPECT_NEAR(v[2], y, tol);
  EXPECT_NEAR(v[3], z, tol);
}

TEST(RotationMatrices, OrthonormalWithTheirSignConventions) {
  const float ex[4] = {0, 1, 0, 0}, ey[4] = {0, 0, 1, 0};
  float M[10], w[4];
  for (float a : {-2.5f, -0.3f, 0.0f, 0.7f, 1.9f, 3.1f}) {
    for (RotFn f : {zx::gen_tx, zx::gen_ty, zx::gen_tz}) {
      f(a, M);
      expectOrthonormal(M, 1e-6f);
    }
  }
  const float q = 0.5f * pi;  // 90 degrees
  zx::gen_tx(q, M);
  zx::mavb(M, ey, w);
  expectVec(w, 0, 0, 1, 1e-6f);  // about x by +a: y onto +z
  zx::gen_ty(q, M);
  zx::mavb(M, ex, w);
  expectVec(w, 0, 0, 1, 1e-6f);  // about y by -a: x onto +z
  zx::gen_tz(q, M);
  zx::mavb(M, ex, w);
  expectVec(w, 0, 1, 0, 1e-6f);  // about z by +a: x onto +y
}

TEST(RotationMatrices, DerivativesMatchCentralDifferences) {
  const RotFn rot[3] = {zx::gen_tx, zx::gen_ty, zx::gen_tz};
  const RotFn grad[3] = {zx::gen_grtx, zx::gen_grty, zx::gen_grtz};
  const float a = 0.83f, h = 1e-2f;
  for (int r = 0; r < 3; ++r) {
    float G[10], Mp[10], Mm[10];
    grad[r](a, G);
    rot[r](a + h, Mp);
    rot[r](a - h, Mm);
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(G[k], (Mp[k] - Mm[k]) / (2 * h), 1e-3f) << r << k;
  }
}

TEST(RotationMatrices, SparseProductsEqualTheFullProduct) {
  const RotFn rot[3] = {zx::gen_tx, zx::gen_ty, zx::gen_tz};
  void (*sparse[3])(const float*, const float*, float*) = {zx::matxvb, zx::matyvb, zx::matzvb};
  const float v[4] = {0, 1.5f, -2.0f, 0.75f};
  for (int r = 0; r < 3; ++r) {
    float M[10], w[4], ref[4], inPlace[4] = {0, v[1], v[2], v[3]};
    rot[r](1.1f, M);
    sparse[r](M, v, w);
    zx::mavb(M, v, ref);
    sparse[r](M, inPlace, inPlace);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_FLOAT_EQ(w[k], ref[k]);
      EXPECT_EQ(inPlace[k], w[k]);
    }
  }
}

// A fixed orthonormal frame test matrix: rotation by angle t about the unit axis u.
void axisAngle(const float* u, float t, float* M) {
  const float c = std::cos(t), s = std::sin(t), C = 1 - c;
  m33(M, 1, 1) = c + u[1] * u[1] * C;
  m33(M, 1, 2) = u[1] * u[2] * C - u[3] * s;
  m33(M, 1, 3) = u[1] * u[3] * C + u[2] * s;
  m33(M, 2, 1) = u[2] * u[1] * C + u[3] * s;
  m33(M, 2, 2) = c + u[2] * u[2] * C;
  m33(M, 2, 3) = u[2] * u[3] * C - u[1] * s;
  m33(M, 3, 1) = u[3] * u[1] * C - u[2] * s;
  m33(M, 3, 2) = u[3] * u[2] * C + u[1] * s;
  m33(M, 3, 3) = c + u[3] * u[3] * C;
}

// Five atoms of a backbone fragment: N, CA, C, O, CB (slot 0 unused).
const float fragment[16] = {0.0f, -0.525f, 1.363f, 0.000f, 0.000f, 0.000f, 0.000f, 1.526f, 0.000f,
                            0.000f,  2.153f, -1.062f, 0.000f, -0.529f, -0.774f, -1.205f};

TEST(Frames, LocalFrameIsRightHandedOnTheAtoms) {
  const float* p1 = at3(fragment, 1);  // N
  const float* p0 = at3(fragment, 2);  // CA
  const float* p2 = at3(fragment, 3);  // C
  float e[3][4], o[4], M[10];
  zx::getlocrefsyst(p1, p0, p2, p0, e[0], e[1], e[2], o);
  for (int k = 1; k <= 3; ++k) {
    m33(M, k, 1) = e[0][k];
    m33(M, k, 2) = e[1][k];
    m33(M, k, 3) = e[2][k];
  }
  expectOrthonormal(M, 1e-6f);
  float d[4], s;
  for (int k = 1; k <= 3; ++k) d[k] = p1[k] - p0[k];
  zx::scalarp(d, e[0], s);
  EXPECT_NEAR(s, std::sqrt(0.525f * 0.525f + 1.363f * 1.363f), 1e-5f);  // ex along p1 - p0
  for (int k = 1; k <= 3; ++k) d[k] = p2[k] - p0[k];
  zx::scalarp(d, e[2], s);
  EXPECT_NEAR(s, 0.0f, 1e-6f);  // p2 in the ex-ey plane
  // The atoms lie in the z = 0 plane, N at +y of CA and C at +x: ez = (p2-p0) x (p1-p0) = +z.
  expectVec(e[2], 0, 0, 1, 1e-6f);
  EXPECT_EQ(o[1], p0[1]);
}

TEST(Frames, RotationMatrixBetweenFrames) {
  const float lab[3][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const float u[4] = {0, 0.48f, -0.6f, 0.64f};
  float R[10], M[10], t[4], e2[3][4];
  axisAngle(u, 0.9f, R);
  for (int a = 0; a < 3; ++a)
    for (int k = 1; k <= 3; ++k) e2[a][k] = m33(R, a + 1, k);  // rows of R
  const float o1[4] = {0, 1, 2, 3}, o2[4] = {0, -1, 0.5f, 7};
  zx::getrotmatrix01(lab[0], lab[1], lab[2], o1, e2[0], e2[1], e2[2], o2, M, t);
  for (int k = 1; k <= 9; ++k) EXPECT_NEAR(M[k], R[k], 1e-6f);  // M(i,j) = e2_i . e1_j
  expectVec(t, -2, -1.5f, 4, 1e-6f);
}

TEST(Frames, RigidMoveOntoAnotherFrame) {
  const int n = 5;
  float out[16];
  const float* p1 = at3(fragment, 1);
  const float* p0 = at3(fragment, 2);
  const float* p2 = at3(fragment, 3);
  // Same frame: positions come back.
  zx::rotmolby3p(p1, p0, p2, p0, n, fragment, p1, p0, p2, p0, out);
  for (int k = 1; k <= 3 * n; ++k) EXPECT_NEAR(out[k], fragment[k], 1e-6f);
  // Frame B = frame A rotated by R and shifted by s: every atom follows.
  const float u[4] = {0, 0.6f, 0.0f, 0.8f}, s[4] = {0, 3.0f, -4.5f, 12.0f};
  float R[10], moved[16];
  axisAngle(u, 2.2f, R);
  for (int i = 1; i <= n; ++i) {
    zx::mavb(R, at3(fragment, i), at3(moved, i));
    for (int k = 1; k <= 3; ++k) at3(moved, i)[k] += s[k];
  }
  zx::rotmolby3p(p1, p0, p2, p0, n, fragment, at3(moved, 1), at3(moved, 2), at3(moved, 3),
                 at3(moved, 2), out);
  for (int k = 1; k <= 3 * n; ++k) EXPECT_NEAR(out[k], moved[k], 1e-5f) << k;
  // A translate of the frame points (origin moved too) translates every atom; in place.
  float shifted[16], copy[16];
  for (int k = 1; k <= 3 * n; ++k) shifted[k] = fragment[k] + s[(k - 1) % 3 + 1];
  zx::initSwap01(n, fragment, copy);
  zx::rotmolby3p(p1, p0, p2, p0, n, copy, at3(shifted, 1), at3(shifted, 2), at3(shifted, 3),
                 at3(shifted, 2), copy);
  for (int k = 1; k <= 3 * n; ++k) EXPECT_NEAR(copy[k], shifted[k], 1e-5f) << k;
}

TEST(MolRotate, EulerRotationsAboutTheCentre) {
  const int n = 5;
  float out[16], c[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) c[k] += at3(fragment, i)[k] / n;
  const float zero[4] = {0, 0, 0, 0}, ang[4] = {0, 0.4f, -1.3f, 2.1f}, sh[4] = {0, 1, -2, 0.5f};
  zx::rotateMolZXZ(n, fragment, zero, zero, out);
  for (int k = 1; k <= 3 * n; ++k) EXPECT_NEAR(out[k], fragment[k], 1e-6f);
  // Against the full product Rz(a3) Rx(a2) Rz(a1).
  float z1[10], x2[10], z3[10], P[10], R[10];
  zx::gen_tz(ang[1], z1);
  zx::gen_tx(ang[2], x2);
  zx::gen_tz(ang[3], z3);
  zx::matrix2p(z1, x2, P);  // Rx Rz1
  zx::matrix2p(P, z3, R);   // Rz3 Rx Rz1
  zx::rotateMolZXZ(n, fragment, ang, sh, out);
  for (int i = 1; i <= n; ++i) {
    float d[4], w[4];
    for (int k = 1; k <= 3; ++k) d[k] = at3(fragment, i)[k] - c[k];
    zx::mavb(R, d, w);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(at3(out, i)[k], c[k] + w[k] + sh[k], 1e-5f);
  }
  // rotateMolXYZ: x = Rx(a1) Ty(a2) Rz(a3) (x - c) + shift, in place.
  float y1[10], x1[10], z3b[10];
  zx::gen_tx(ang[1], x1);
  zx::gen_ty(ang[2], y1);
  zx::gen_tz(ang[3], z3b);
  zx::matrix2p(z3b, y1, P);  // Ty Rz
  zx::matrix2p(P, x1, R);    // Rx Ty Rz
  zx::initSwap01(n, fragment, out);
  zx::rotateMolXYZ(n, out, ang, sh);
  for (int i = 1; i <= n; ++i) {
    float d[4], w[4];
    for (int k = 1; k <= 3; ++k) d[k] = at3(fragment, i)[k] - c[k];
    zx::mavb(R, d, w);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(at3(out, i)[k], w[k] + sh[k], 1e-5f);
  }
  // Zero angles: the centre moves to shift.
  zx::initSwap01(n, fragment, out);
  zx::rotateMolXYZ(n, out, zero, sh);
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(at3(out, i)[k], at3(fragment, i)[k] - c[k] + sh[k], 1e-6f);
}

}  // namespace
