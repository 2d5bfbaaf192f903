// Start of a dynamics run: the dynamics coordinates and velocities, the pair lists and
// hb128 triplets, the start forces, Maxwell-Boltzmann start velocities and the two
// half-step velocities of the leap-frog integrator.
#pragma once
#include "records/record.h"

namespace zx {

// The stages of the dynamics start that other modules provide: the restart reader, the
// pair-list and hb128 builds, the surface dielectric and the force drivers. The program
// links them once (setMdStartStages); tests link simple force fields. A stage that the start
// needs and finds unlinked stops the run with an "Error:" record naming it; the start never
// runs on forces it did not compute.
struct MdStartStages {
  // Restart file (readPDBxyzV01): coordinates into xyz, velocities into vel, and the two
  // counters when the file holds their header lines; checks the atom count natom.
  void (*readRestart)(const Text<80>& file, int natom, float* xyz, float* vel, int& nRecPdb,
                      int& nstepTotal) = nullptr;
  // Pair lists at xyz with the three rebuild flags set to 1 (initNonBondList).
  void (*buildPairLists)(const float* xyz) = nullptr;
  // hb128 triplets at xyz over the moving atoms and the V list (getHbTripletAll): fills
  // hb128_03.nHBbondHxY and hb128_04.hb128TypeList.
  void (*buildHb128Triplets)(const float* xyz) = nullptr;
  // Surface-dielectric set-up at xyz (initSASdielModLaZ).
  void (*initSurfaceDielectric)(const float* xyz) = nullptr;
  // Clears every force slot (initAllForce00 with enforcewf.fcall = 0).
  void (*clearForceSlots)() = nullptr;
  // Fast-level forces at xyz (initAllForce01): the residue-well restraint energy and force
  // of the caller, the weighted fast energy ePotF1 and force atomForceF1; energies false:
  // the forces alone where a term can form them so (its energy is then 0, TermCall).
  void (*fastForces)(const float* xyz, float& eRstHW1RS, float* restr1RHWAtForce, float& ePotF1,
                     float* atomForceF1, bool energies) = nullptr;
  // Coulomb force of zone R1 to R2 at xyz (allAtVdwEForceR2), unweighted; returns the array.
  // energies false: the force alone (the energy of the call is 0).
  const float* (*coulombR2Force)(const float* xyz, bool energies) = nullptr;
  // Gaussian-shell solvation force at xyz (solventEnForces), unweighted; returns the array.
  // Needed only with option_par.OPT_SolvGS.
  const float* (*solvationForce)(const float* xyz) = nullptr;
};

// Links the stages; returns the ones linked before.
MdStartStages setMdStartStages(const MdStartStages& stages);
const MdStartStages& mdStartStages();

// Prepares dynamics at start temperature T (K): restart file (option_par.OPT_mdRestart, into
// pdbinfo4) or pdbinfo4 into mdatxyz, there put on the bond lengths SHAKE will hold
// (constrainStartPositions; pdbinfo4 keeps its own); pair lists, hb128 triplets (class
// weights fEngWF(10), fEngWF(11) without the global factor), surface dielectric and start
// forces on mdatxyz; unless restarting, start velocities (initVelocity), then, with SHAKE or
// rigid bodies, freed of the held bonds' and the bodies' inner motion and scaled to T over
// the run's degrees of freedom (constrainStartVelocities); for every moving atom
//   atomForceTot = atomForceF1 + w7·coulForceR2 + w9·atomSolFr,
//   x = (dt·418.4·0.5/m)·atomForceTot;
//   fresh start: atomVelm, atomVelp = atomVel ∓ x (atomVel the velocity at the start);
//   restart: atomVelm = the file's velocity (the half step before the start, as the final
//   file holds it), atomVel = atomVelm + x, atomVelp = atomVelm + 2x: the run goes on as
//   the run that wrote the file would have gone on.
// A negative shake01.shake is refused before anything is changed (the run stops).
void initMDStart(float T);

}  // namespace zx
