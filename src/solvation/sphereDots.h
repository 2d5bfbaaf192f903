// Quasi-uniform dots on a sphere: rings of constant polar angle from the pole at +z, each
// ring's dots at equal steps in φ, every dot carrying the area it stands for.
#pragma once

namespace zx {

// Places about N dots on the sphere of radius R (Å) at the origin and returns their number
// in N. With M = trunc(sqrt(π·N)) and Nv = max(2, 2·(trunc(M/2) div 2)) latitude steps of
// π/Nv, ring i (polar angle θi = i·π/Nv, i = 0 .. Nv) holds one dot at a pole and otherwise
// trunc(M·sin θi) rounded up to even, at least 6; dot k gets its offset at3(dotXYZ, k), its
// area dotArea[k] (Å², scaled so that all add up to 4πR²) and polar angle dotTheta[k]. The
// arithmetic is in double precision. Stops the run, after its report, when the dots would
// pass trunc(1.3·N) (a very small request) or the capacity.
void genun01dot(float R, float* dotXYZ, float* dotArea, float* dotTheta, int& N, int capacity);

}  // namespace zx
