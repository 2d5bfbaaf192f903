// Unit factors of dynamics: masses in amu, lengths in Å, time in ps, energies in kcal/mol.
#pragma once

namespace zx {

const float accelFac = 418.4f;      // kcal/(mol·Å·amu) → Å/ps²: v += dt·418.4·F/m
const float tempFac = 1.2028f;      // T = 1.2028·Σ m v² / (degrees of freedom), K
const float kinEngFac = 0.001195f;  // kinetic energy = 0.001195·Σ m v², kcal/mol

}  // namespace zx
