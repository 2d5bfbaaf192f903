// Rigid rotations of a group of atoms about its geometric centre, and the copy of coordinate
// arrays. Coordinate arrays are (3, n) arrays read through at3 (records/record.h); angles and
// shift are vectors as in vector3.h (angles in radians).
#pragma once

namespace zx {

// to = from for n atoms (3n values).
void initSwap01(int n, const float* from, float* to);
// c = mean position; xyzOut = c + Rz(a3) Rx(a2) Rz(a1) (x - c) + shift, with the gen_tz and
// gen_tx matrices (first Rz(a1), then Rx(a2), then Rz(a3)). xyzOut may be xyz.
void rotateMolZXZ(int n, const float* xyz, const float* angles, const float* shift, float* xyzOut);
// In place: x = Rx(a1) Ty(a2) Rz(a3) (x - c) + shift, Ty the gen_ty matrix, so the centre
// moves to shift.
void rotateMolXYZ(int n, float* xyz, const float* angles, const float* shift);

}  // namespace zx
