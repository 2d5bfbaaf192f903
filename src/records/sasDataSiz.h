// Records of the dot surface and of the models built on it: surface parameters and build
// count, per-atom surface descriptors, the surface dielectric and the generalized-Born radii.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Group sasDataSiz: dots of one surface, dots on one atom sphere.
constexpr int ndotMAX = 2000000;
constexpr int ndotAtMAX = 1200;
constexpr int nProbeMAX = 1;  // probes of one build

// Surface parameters and build count.
struct Sasdat00 {
  float dotdenIonAS;            // dot density of the ion-accessible surface, dots per Å²
  float dotden;                 // dot density of the standard surface, dots per Å²
  float dprobe[nProbeMAX + 1];  // probe diameter of the standard surface being built, Å
  int nSAScall;                 // standard surface builds since the last reset
  float dprobeSAS;              // probe diameter of the standard surface, Å
};
ZX_RECORD(Sasdat00, sasdat00);

// Dot geometry of the last surface built (standard or ion-accessible).
struct Sasdat01 {
  float dotXYZ[3 * ndotMAX + 1];  // dot position, Å
  float nrmXYZ[3 * ndotMAX + 1];  // unit outward normal: (dot − owner centre)/R
  float dotArea[ndotMAX + 1];     // area the dot stands for, Å²
};
ZX_RECORD(Sasdat01, sasdat01);

// Owners and per-atom areas of the last surface built.
struct Sasdat02 {
  int iAS[ndotMAX + 1];  // owner atom of each dot; 0 past the last dot
  int ndot;
  int dot_jATNUM[ndotMAX + 1];  // neighbour in whose outer shell the dot lies, 0 for none
  int nSurfAt;                  // atoms with at least one dot
  int surfAtList[atomMAX + 1];  // those atoms, increasing
  float atSurfAr[atomMAX + 1];  // area of each atom, Å²; 0 without dots
  float atNrm[3 * atomMAX + 1];        // area-weighted mean of its dot normals (not unit)
  float atDotCentre[3 * atomMAX + 1];  // area-weighted centroid of its dots, Å
  float atNrmSum[atomMAX + 1];         // |atNrm| times the area, set for atoms with dots
};
ZX_RECORD(Sasdat02, sasdat02);

// Per-atom dot lists of the standard surface: the head is the atom's highest-numbered dot,
// dotNext the next lower one of the same atom, 0 ends the list.
struct Sasdat03 {
  int atDotHead[atomMAX + 1];
  int dotNext[ndotMAX + 1];
};
ZX_RECORD(Sasdat03, sasdat03);

// The same for the ion-accessible surface.
struct Sasdat02b {
  int atDotHeadIonAS[atomMAX + 1];
  int dotNextIonAS[ndotMAX + 1];
};
ZX_RECORD(Sasdat02b, sasdat02b);

// Per-atom descriptors of the standard surface.
struct Sasdat04 {
  float bindStXYZ[3 * atomMAX + 1];  // surface point above an exposed atom, Å
  float atBurial[atomMAX + 1];       // depth below the surface of an atom without dots, Å
  float atExposure[atomMAX + 1];     // min(1, sqrt(A/(π·R²))), 0 without dots
};
ZX_RECORD(Sasdat04, sasdat04);

// Per-atom descriptors of the ion-accessible surface.
struct Ionasdat03 {
  float bindStXYZIonAS[3 * atomMAX + 1];
};
ZX_RECORD(Ionasdat03, ionasdat03);

struct Ionasdat04 {
  float atBurialIonAS[atomMAX + 1];
  float atExposureIonAS[atomMAX + 1];
};
ZX_RECORD(Ionasdat04, ionasdat04);

// Potential and field of the solute charges at the dots of the standard surface.
struct Sasdat06 {
  float ELcPot[ndotMAX + 1];      // kcal/(mol·e)
  float eField[3 * ndotMAX + 1];  // kcal/(mol·e·Å)
  int dotUsed[ndotMAX + 1];       // 1: taken by a placed bridging water
};
ZX_RECORD(Sasdat06, sasdat06);

// The same at the dots of the ion-accessible surface.
struct Ionasdat06 {
  float eLpotIonAS[ndotMAX + 1];
  float eFieldIonAS[3 * ndotMAX + 1];
};
ZX_RECORD(Ionasdat06, ionasdat06);

struct Ionasdat07 {
  int dotUsedIonAS[ndotMAX + 1];  // 1: blocked by a placed counter-ion
};
ZX_RECORD(Ionasdat07, ionasdat07);

// Constants of the dot electrostatics and the water bridges, written by their users.
struct Solwbrg00 {
  float wDipMoment;        // e·Å
  float epsSAS;            // dielectric of the dot potentials
  float coulFactSAS;       // 332/epsSAS: multiplies the charges of the dot potentials
  float ePotwbDipMIN;      // kcal/mol
  float rcutSAS;           // Å: surface neighbour list, dot potentials, burial cap
  float wBrgEpotQMAX_OPT;  // kcal/mol
};
ZX_RECORD(Solwbrg00, solwbrg00);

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
