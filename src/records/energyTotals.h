// Records of the energy terms: the unweighted short-range slots (enforcef1), the zone R1 to
// R2 Coulomb slot (enforcef2), the totals of the last evaluation, the force levels of
// dynamics and the compactness restraint energy. Every force array is (3, atomMAX), flat and
// 1-based (slot 0 unused), read through at3, and holds the force −∂E/∂x of its term in
// kcal/(mol·Å); energies are in kcal/mol.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

struct Enforcef1 {
  float vbdefForce[3 * atomMAX + 1];
  float eVbondDef;
  float vAngdefForce[3 * atomMAX + 1];
  float eVangDef;
  float impDefForce[3 * atomMAX + 1];
  float eImpDef;
  float torsAngForce[3 * atomMAX + 1];
  float eTorsDef;
  float vdwForceR1[3 * atomMAX + 1];
  float engVDWR1;
  float coulForceR1[3 * atomMAX + 1];
  float engCOULR1;
  float eRstH1At;
  float restr1AtForce[3 * atomMAX + 1];
  float eRstHW1ML;
  float restr1HWAtForce[3 * atomMAX + 1];
  float eRstH2At;
  float restrDistA2Force[3 * atomMAX + 1];
  float engHb128;  // sum of the weighted triplet energies
  float hBHxY128force[3 * atomMAX + 1];
};
ZX_RECORD(Enforcef1, enforcef1);

struct Enforcef2 {
  float coulForceR2[3 * atomMAX + 1];
  float engCOULR2;
};
ZX_RECORD(Enforcef2, enforcef2);

// Totals of the last evaluation, formed by energy/termTotals (storeTotals).
struct Enforceft {
  float eGeoDef;  // weighted bonded sum
  float eCOUL;    // weighted Coulomb sum
  float ePOTENT;  // potential energy
  float tempT0;   // start temperature of dynamics, then the current dynamics temperature, K
  float kinEng;   // kinetic energy
  float engTotal;  // ePOTENT + kinEng
  float eGeoRst;   // weighted restraint and compactness sum, not part of ePOTENT
  float atomForceTot[3 * atomMAX + 1];  // total dynamics force; gradient output of the objective
};
ZX_RECORD(Enforceft, enforceft);

// Fast level of dynamics: the weighted short-range energy and force.
struct Enforcef01 {
  float ePotF1;
  float atomForceF1[3 * atomMAX + 1];
};
ZX_RECORD(Enforcef01, enforcef01);

// Medium level: the Coulomb force of zone R1 to R2 handed to the integrator.
struct Enforcef02 {
  float atomForceF2[3 * atomMAX + 1];
};
ZX_RECORD(Enforcef02, enforcef02);

// Slow level: the solvation total and the solvation plus compactness force.
struct Enforcef03 {
  float eSolvTot;  // weighted solvation total of the last evaluation (storeTotals)
  float atomForceF3[3 * atomMAX + 1];
};
ZX_RECORD(Enforcef03, enforcef03);

// Compactness wall: its energy and force.
struct Compef02 {
  float eCompcEng;
  float compactGeoForce[3 * atomMAX + 1];
};
ZX_RECORD(Compef02, compef02);

// Slots of the solvation terms, filled by the solvation models and read by the force
// drivers and the sums: Gaussian shell (with per-atom energies), generalized Born (with
// per-atom energies), hydrophobic surface and water bridges.
struct Enforcesolgs {
  float eSolvGS;
  float sEn[atomMAX + 1];
  float atomSolFr[3 * atomMAX + 1];
};
ZX_RECORD(Enforcesolgs, enforcesolgs);

struct Enforcegb01 {
  float eSolvGBp;
  float eSolvGBpAt[atomMAX + 1];
  float bornPolzForceAt[3 * atomMAX + 1];
};
ZX_RECORD(Enforcegb01, enforcegb01);

struct Enforcehpsol01 {
  float eSolvCav;
  float hpSoLEForce[3 * atomMAX + 1];
};
ZX_RECORD(Enforcehpsol01, enforcehpsol01);

struct Enforcefwbrg01 {
  float eSolvWbr;
  float watBrgForce[3 * atomMAX + 1];
};
ZX_RECORD(Enforcefwbrg01, enforcefwbrg01);

}  // namespace zx
