// Test helpers: bond lengths, angles and dihedrals of points given as 1-based float[4] views
// (at3 of a coordinate array), computed in double precision.
#pragma once
#include <cmath>

namespace zxtest {

struct V3 {
  double x, y, z;
};
inline V3 v3(const float* p) { return {p[1], p[2], p[3]}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double norm(V3 a) { return std::sqrt(dot(a, a)); }
constexpr double radToDeg = 57.29577951308232;

inline double distance(const float* a, const float* b) { return norm(v3(a) - v3(b)); }
// Angle a-b-c at b, degrees.
inline double angle(const float* a, const float* b, const float* c) {
  const V3 u = v3(a) - v3(b), w = v3(c) - v3(b);
  return std::acos(dot(u, w) / (norm(u) * norm(w))) * radToDeg;
}
// Dihedral a-b-c-d, degrees in (-180, 180]: atan2((b x v).w, v.w), with b the unit vector from
// b to c and v, w the parts of a - b and d - c perpendicular to it.
inline double dihedral(const float* a, const float* b, const float* c, const float* d) {
  V3 e = v3(c) - v3(b);
  e = (1.0 / norm(e)) * e;
  V3 v = v3(a) - v3(b), w = v3(d) - v3(c);
  v = v - dot(v, e) * e;
  w = w - dot(w, e) * e;
  return std::atan2(dot(cross(e, v), w), dot(v, w)) * radToDeg;
}
// Difference of two angles in degrees, folded into [-180, 180).
inline double angleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d >= 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

}  // namespace zxtest
