// Elementary rotation matrices (angle a in radians, column order as in matrix33.h) and their
// sparse products. With c = cos a, s = sin a, rows written left to right:
//   gen_tx: (1,0,0) (0,c,-s) (0,s,c)    rotation about x by a
//   gen_ty: (c,0,-s) (0,1,0) (s,0,c)    rotation about y by -a (maps x onto +z at 90 degrees)
//   gen_tz: (c,-s,0) (s,c,0) (0,0,1)    rotation about z by a
// gen_grt* are their derivatives with respect to a. matxvb, matyvb, matzvb form w = M v for a
// matrix of the gen_tx, gen_ty, gen_tz pattern, copying the fixed axis (w may be v).
#pragma once

namespace zx {

void gen_tx(float a, float* M);
void gen_ty(float a, float* M);
void gen_tz(float a, float* M);
void gen_grtx(float a, float* M);
void gen_grty(float a, float* M);
void gen_grtz(float a, float* M);

void matxvb(const float* M, const float* v, float* w);
void matyvb(const float* M, const float* v, float* w);
void matzvb(const float* M, const float* v, float* w);

}  // namespace zx
