// Records of the dynamics engine: the coordinates and velocities that a dynamics run
// advances, and the reference bond vectors of SHAKE.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nShBondMX = 10000;  // constrained bonds per SHAKE call

// (3, atomMAX) arrays are flat and 1-based (slot 0 unused), read through at3.
// Coordinates of dynamics, Å: at3(atomXYZmd, i)[1..3].
struct Mdatxyz {
  float atomXYZmd[3 * atomMAX + 1];   // current coordinates, seen by every force evaluation
  float NewatomXYZ[3 * atomMAX + 1];  // coordinates at t+dt made by the step (SHAKE corrects them)
};
ZX_RECORD(Mdatxyz, mdatxyz);

// Velocities of dynamics, Å/ps.
struct Mdatvel {
  float atomVel[3 * atomMAX + 1];   // full-step v(t), mean of the two half-steps; the restart file's
  float atomVelm[3 * atomMAX + 1];  // v(t - dt/2)
  float atomVelp[3 * atomMAX + 1];  // v(t + dt/2)
};
ZX_RECORD(Mdatvel, mdatvel);

// Per constrained bond k, values 5k-4..5k: the reference bond vector r = x_i - x_j at the
// start of the step (3 values, Å), |r|² and b0² (Å²).
struct Shbondvec {
  float shbondvec[5 * nShBondMX + 1];
};
ZX_RECORD(Shbondvec, shbondvec);

// Energies of the slow level of dynamics as its terms returned them at the last outer step
// (kcal/mol, unweighted): Gaussian shell, hydrophobic surface, water bridges, generalized
// Born (the compactness wall keeps its energy in compef02).
struct Mdslow01 {
  float eSolvGS, eSolvCav, eSolvWbr, eSolvGBp;
};
ZX_RECORD(Mdslow01, mdslow01);

// The ligand energy record: the ligand-only energies of the last output step of dynamics
// (kcal/mol), the terms as the ligand force driver returns them, then the four sums that
// dynamics forms from them; the orientation scan reports them per orientation.
struct MdLigEnergies {
  float eVbondDefLG, eVangDefLG, eImpDefLG, eTorsDefLG, engVDWR1LG, hBHxYeng128Lg,
      engCOULR1LG, engCOULR2LG, restr1EngLG, eRstHW1MLLG, engSolvLG;
  float eGeoDefLG, eGeoRstLG, engCOULLG, engPOTENTLG;
};
struct Mdlig01 {
  MdLigEnergies e;
};
ZX_RECORD(Mdlig01, mdlig01);

}  // namespace zx
