// Records of the energy totals, the force levels of dynamics and the compactness restraint
// energy. Force arrays are (3, atomMAX), read through at3, in kcal/(mol·Å) (minus the
// gradient); energies in kcal/mol.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Totals of the last evaluation.
struct Enforceft {
  float eGeoDef;  // weighted bonded sum
  float eCOUL;    // weighted Coulomb sum
  float ePOTENT;  // potential energy
  float tempT0;   // start temperature of dynamics, then the current dynamics temperature, K
  float kinEng;   // kinetic energy
  float engTotal;  // ePOTENT + kinEng
  float eGeoRst;   // weighted restraint and compactness sum, not part of ePOTENT
  float atomForceTot[3 * atomMAX];  // total dynamics force; gradient output of the objective
};
ZX_RECORD(Enforceft, enforceft);

// Fast level of dynamics: the weighted short-range energy and force.
struct Enforcef01 {
  float ePotF1;
  float atomForceF1[3 * atomMAX];
};
ZX_RECORD(Enforcef01, enforcef01);

// Medium level: the Coulomb force of zone R1 to R2 handed to the integrator.
struct Enforcef02 {
  float atomForceF2[3 * atomMAX];
};
ZX_RECORD(Enforcef02, enforcef02);

// Slow level: the solvation total and the solvation plus compactness force.
struct Enforcef03 {
  float eSolvTot;
  float atomForceF3[3 * atomMAX];
};
ZX_RECORD(Enforcef03, enforcef03);

struct Compef02 {
  float eCompcEng;
};
ZX_RECORD(Compef02, compef02);

}  // namespace zx
