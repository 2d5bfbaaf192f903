// The start of a constrained dynamics run. The completed molecule does not have the bond
// lengths that SHAKE holds (its X-H bonds come from the residue library's geometry), and a
// first SHAKE step that pulls them to their lengths would count that shift as velocity: a
// spike of the first records' temperature that grows as 1/dt². So, before the first step, the
// start positions are put on the constraints and the start velocities lose their components
// along the held bonds (and, with rigid bodies, the inner motion of each body), and then they
// are scaled to the start temperature over the degrees of freedom the run counts.
#pragma once
#include "dynamics/integrator/shake.h"

namespace zx {

// The bonds that SHAKE will hold in the run and the atoms it may move: with rigid bodies
// (option_par.OPT_RigidBodyMd and bodies read) the bonds beside the bodies, moving only the
// free atoms (initRigBodyShake, into rigbodyd05), otherwise the bonds that shake01.shake
// names of `bonds`, moving the moving atoms. nHeld counts them; 0 with shake01.shake 0.
struct HeldBonds {
  ShakeBondSet bonds{};  // nbondNoH = 0: every bond of the set is held
  const int* mvFlag = nullptr;
  int nHeld = 0;
};
HeldBonds startHeldBonds(const ShakeBondSet& bonds);

// The degrees of freedom the run's temperature counts: with rigid bodies
// 3·nmove + 6·nBody − nHeld − 3·nAtBody (rigidBodyFreedom), otherwise moveatom.nAtFreedomDg.
int startFreedom(const HeldBonds& held);

// Puts xyz (the start positions) on the held bond lengths by SHAKE sweeps against xyz
// itself (tolerance and sweep limit of shake01); logs the largest length error before and
// after.
void constrainStartPositions(const HeldBonds& held, float* xyz);

// Start velocities vel of the moving atoms at the (constrained) positions xyz, to start
// temperature T (K): with rigid bodies each body's atoms take the body's motion
// V + ω × r (ω = I⁻¹L of their momenta); along every held bond the relative velocity is
// removed (mass-weighted, a fixed or body atom keeping its velocity); then all are scaled so
// that 1.2028·Σ m v² / nDOF = T with nDOF = startFreedom(held). Logs the temperature before
// the scaling and the factor.
void constrainStartVelocities(const HeldBonds& held, const float* xyz, float T, float* vel);

}  // namespace zx
