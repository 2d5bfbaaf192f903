// The water of a bridge: a rigid template (O at the origin, eight H pairs (h, −h) 22.5° apart
// in turn about the axis, |h| about 0.757 Å) laid in the frame of the field direction u at the
// site, the oxygen moved 0.2885 Å back along u and the hydrogens 0.2885 Å forward (O–H about
// 0.952 Å, H–O–H about 105°); the pair whose charges sit lowest in the potential of the
// solute is taken. Binding energy e = 0.417·(V(H1) + V(H2) − 2·V(O)), kcal/mol, V the
// potential of the solute charges as the dot surface has it (dielectric 3.3·r, shifted to 0
// at 9 Å).
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nWatTemplatePt = 17;  // O, then the hydrogens of pair n at points 2n and 2n + 1

// Template point t (1..17), Å: [1..3].
const float* watTemplatePoint(int t);

// Local frame of the direction u (unit): z' = u; y' = the global z axis made orthogonal to u
// and normalised (the global y axis, made orthogonal, when u lies along z); x' = y' × z'.
void bridgeFrame(const float* u, float* x, float* y, float* z);

// Orients the water at the site (dot `dot`'s position) with unit field direction dir: the
// potential at the 17 points of the charges of the dot's owner atom and its charged surface
// neighbours (coordinates xyz, charges of pdbinfo3a times solwbrg00.coulFactSAS; the full
// neighbour list of the surface build); the pair with the lowest e (the first on ties) gives
// wat (3, 3): O, H1, H2, charges q[1..3] = (−0.834, 0.417, 0.417), names "Owb ", "H1wb",
// "H2wb", residue "HOHb" and eBind = that e.
void getWatHOrientSAS03(const float* xyz, int dot, const float* site, const float* dir,
                        float* wat, float* q, Text<4>* atName, Text<4>& resName, float& eBind);

}  // namespace zx
