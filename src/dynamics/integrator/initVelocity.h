// Start velocities of dynamics and the centre-of-mass corrections of velocities and forces.
// Velocity and force arrays are (3, atomMAX) arrays, flat and 1-based (slot 0 unused), read
// through at3; masses and atom lists are 1-based (mass[i], list[k]).
#pragma once

namespace zx {

const float tempMinVel = 0.00005f;  // K: the lowest temperature that receives velocities

// Maxwell-Boltzmann velocities at temperature T (K) for the nmove atoms moveList[1..nmove]
// from the run's random stream (seed 1007, read only by the first draw of the run); every
// other component of atoms 1..natom is 0. The centre-of-mass velocity of the moving atoms
// is removed and the velocities scaled so that 1.2028·Σ m v² / (3·nmove) = T exactly. At
// T <= 0.00005 K every atom is at rest. With no degree of freedom or no kinetic energy left
// after the centre-of-mass removal the temperature is reported as 0 and the scaling is
// skipped ("WARNING!" on the run log).
void initVelocity(float T, int natom, int nmove, const int* moveList, const float* mass,
                  float* vel);

// Removes the centre-of-mass velocity of atoms 1..n (every one of them, moving or not) and
// scales the velocities back to their kinetic sum Σ m v². When nothing is left to scale
// (all atoms end at rest) the scaling is skipped, with a "WARNING!" on the run log if a
// kinetic sum was lost.
void initZeroCMvelocity(int n, const float* mass, float* vel);

// Subtracts the mean force of the atoms list[1..n] from each of them; nothing for n <= 0.
void zeroAllAtomForce(int n, const int* list, float* force);

}  // namespace zx
