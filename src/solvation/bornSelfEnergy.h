// Generalized-Born self-polarisation: each charge in its own Born sphere,
//   E_i = 166·q_i²·Δ/R_i kcal/mol, Δ = 1/ε_sol − 1/ε_in (negative for ε_sol > ε_in),
// with the force F_i = −166·q_i²·Δ·∇(1/(R_i + 0.9)): the gradient of S_i/4π with the surface
// dots held fixed (solgb01.BornRadDrTot), not the gradient of 1/R_i — the model's
// approximation, not the derivative of E_i.
#pragma once

namespace zx {

// One charge q (e) with Born radius R (Å) and gradient grad = ∇(1/(R + 0.9)) (Å⁻², 1-based
// 3-vector): energy e, force f (kcal/(mol·Å)). Pure.
inline void bornSelfEF(float dEps, float q, float R, const float* grad, float& e, float* f) {
  const float fac = 166.0f * q * q * dEps;
  e = fac / R;
  for (int k = 1; k <= 3; ++k) f[k] = -fac * grad[k];
}

// The same with Δ of coulpar01.
void selfepolenggborn(float q, float R, const float* grad, float& e, float* f);

// The self terms of atoms 1..natom with the charges of pdbinfo3a and the radii and
// gradients of solgb01: total e, per-atom energies eAt and forces force (cleared over the
// whole capacity first). The coordinates are not read.
void getBornPolzEforce(const float* xyz, float& e, float* eAt, float* force);

}  // namespace zx
