/*
 * Tests coordinates against what an F8.3 PDB field can print, and builds the refusal text for the
 * first one that fails.
 */
#include "model/input/coordinateRange.h"

#include <cmath>

#include "io/editfmt.h"

namespace zx {

bool coordinateReadable(float x) {
  const double v = double(x);
  // NaN and infinities fail; the half-thousandth margins let values that round to -999.999 or
  // 9999.999 pass.
  return std::isfinite(v) && v >= -999.9995 && v < 9999.9995;
}

std::string unreadableCoordinate(const float* xyz, std::string_view atom) {
  for (int k = 1; k <= 3; ++k)
    if (!coordinateReadable(xyz[k]))
      return "a coordinate of atom " + std::string(atom) + " is not a number from -999.999 to 9999.999 A: " +
             freeRec(xyz[k]).substr(1) + " (the PDB columns cannot hold it)";
  return "";
}

}  // namespace zx
