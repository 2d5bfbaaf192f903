// The dots a bridge takes: every dot whose squared distance from the site is at most
// (dprobe + 0.2)² (3.0 Å with the standard probe of 2.8 Å) is marked used. One form scans
// all dots; the other walks the cells of a grid of the dots around the site and marks the
// same dots (the same squared distances, the same inclusive test).
#pragma once

namespace zx {

// Squared blocking radius of the probe diameter dprobe, Å².
inline float blockRadius2(float dprobe) { return (dprobe + 0.2f) * (dprobe + 0.2f); }

// Squared distance of dot position p from the site s (1-based 3-vectors), Å².
inline float blockDistance2(const float* p, const float* s) {
  const float dx = p[1] - s[1], dy = p[2] - s[2], dz = p[3] - s[3];
  return dx * dx + dy * dy + dz * dz;
}

// Marks dotUsed of every dot 1..ndot within the blocking radius of the site (the scan of
// all dots). The direction and the field are not read.
void getDipEfieldSAS03(const float* site, const float* dir, int ndot, const float* dotXYZ,
                       const float* eField, int* dotUsed, float dprobe);

// Puts dots 1..ndot at dotXYZ on the blocking grid of probe diameter dprobe: cells of at
// least the blocking radius plus 0.01 Å (wider when the dots span more than 99 of them
// along an axis), so that every dot within the radius of a site lies in the site's cell or
// in one next to it. The grid keeps the dotXYZ pointer.
void fillDotGrid(int ndot, const float* dotXYZ, float dprobe);

// Marks dotUsed of every dot of the grid within the blocking radius of the site.
void blockDotsNear(const float* site, int* dotUsed);

}  // namespace zx
