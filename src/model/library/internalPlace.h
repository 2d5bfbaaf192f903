// An atom placed from internal coordinates on three placed atoms, and the dihedral that such a
// placement reads back.
#pragma once

namespace zx {

// Dihedral A-B-C-D in degrees, in (-180, 180]: atan2((b x v).w, v.w), b the unit vector from B
// to C, v and w the parts of A - B and D - C perpendicular to b; false when it is undefined
// (B = C, or A or D on the B-C line).
bool dihedralDeg(const float* a, const float* b, const float* c, const float* d, double& phi);

// D at |CD| = r (Å), angle B-C-D = thetaDeg and dihedral A-B-C-D = phiDeg (degrees), into
// d[1..3]; false (d untouched) when B = C or A lies on the B-C line.
bool placeByInternal(const float* a, const float* b, const float* c, double r, double thetaDeg, double phiDeg,
                     float* d);

}  // namespace zx
