// The energy and forces of the bridging waters on the solute. The waters stay where the last
// placement put them; each acts with its three charges on the atom that owns its dot and on
// that atom's surface neighbours (the 9 Å full neighbour list of the last surface build):
//   E = 0.8 · Σ_bridges w · Σ_water atoms a · Σ_j E02(332·q_a, q_j, x_j − x_a),
// E02 the shifted Coulomb pair kernel with the dielectric epsConstR·r (model 2), cut-off
// 9 Å, soft core 1.2 Å, taken for |x_j − x_a| < 9 Å; w = 1 − 2.5/|e| of a bridge of binding
// energy e < −2.5 kcal/mol (0 at the threshold, towards 1 for strong bridges). The force on
// each solute atom is −∂E/∂x_j with the waters held fixed, less the mean force over all atoms
// (so the forces sum to zero), times 0.8; the waters get none. kcal/mol, kcal/(mol·Å).
#pragma once

namespace zx {

// Energy e and forces (cleared over the whole capacity first) of the bridges of solwbrg01-04
// at the solute coordinates xyz, with the charges of pdbinfo3a and coulpar01.epsConstR;
// writes each bridge's weight into solwbrg02.wBrgWeight. A bridge whose dot is no longer
// on the surface (beyond its dot count: the surface was rebuilt with fewer dots) is skipped
// with a "WARNING!" line on the run log. More than natInListMAX solute atoms about one
// water (its owner and the owner's neighbours) stop the run with their message.
void getWatBrgForceSAS03(const float* xyz, float& e, float* force);

// The bridges placed anew at xyz (solvateMoL03), then their energy e and forces
// (getWatBrgForceSAS03); the run log gets the number of bridges and e.
void placeWatBridges(const float* xyz, float& e, float* force);

}  // namespace zx
