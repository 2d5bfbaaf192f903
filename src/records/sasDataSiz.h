// Records of the dot surface and of the models built on it: surface parameters and build
// count, per-atom surface descriptors, the surface dielectric and the generalized-Born radii.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

struct Sasdat00 {
  float dotden;     // dots per Å²
  float dprobeSAS;  // probe diameter, Å
  int nSAScall;     // surface builds
};
ZX_RECORD(Sasdat00, sasdat00);

// Per-atom descriptors of the standard surface.
struct Sasdat04 {
  float bindStXYZ[3 * atomMAX + 1];  // surface point above an exposed atom, Å
  float atBurial[atomMAX + 1];       // depth below the surface of an atom without dots, Å
  float atExposure[atomMAX + 1];     // min(1, sqrt(A/(π·R²))), 0 without dots
};
ZX_RECORD(Sasdat04, sasdat04);

// Surface dielectric: (1) ε_in, (2) ε_sol − ε_in, (3) length 7.6 Å, (4) working value
// exp(Rm/7.6) of the last pair, (5) burial weight 4.4, (6) exposure weight 2.8,
// (7) exponent 2.6, (8) 1.0.
struct Sasdat05 {
  float dielSASpar[8 + 1];
};
ZX_RECORD(Sasdat05, sasdat05);

struct Controlcall01 {
  int nCallCount;  // pair-dielectric evaluations since the last set-up
  int nCallPrint;
};
ZX_RECORD(Controlcall01, controlcall01);

// Generalized-Born radii and the gradients of 1/(R + 0.9) with respect to each atom.
struct Solgb01 {
  float atBornRad[atomMAX + 1];         // Å
  float BornRadDrTot[3 * atomMAX + 1];  // Å⁻²
};
ZX_RECORD(Solgb01, solgb01);

}  // namespace zx
