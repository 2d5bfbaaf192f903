// Reports of the current hb128 hydrogen bonds and of the force arrays.
#pragma once

namespace zx {

// The hb128 triplets of hb128_03 at the coordinates mdatxyz.atomXYZmd (the caller copies
// the structure there first): acceptor Y, hydrogen H, donor X, the weighted energy eHB128,
// the distances Y-H, X-Y, X-H (Å) and the angle X-H-Y at H (degrees), with their total, on
// the run log and in the H-bond table "./mdHb128Efin.res" (or the molecule name followed by
// ".mdHb128Efin.res") on unit kanal05.kanalHb128; then the hb128 force of every atom with
// its running sums on the run log.
void printHb128EngForces();

// Diagnostic dump of the force arrays and the half-step velocities on the run log; the
// per-atom lines of an array appear only when its last component is not a number.
void printForces();

}  // namespace zx
