// Bridging waters: the sites where the field of the solute is strongest on the dot surface,
// the water oriented at each and its binding energy, and the fixed water molecules whose
// charges act on the solute.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Group solvWBrg01: bridging waters of one placement (999 can be accepted: a 1000th
// candidate stops the run), solute atoms one water sees (its dot's owner and the owner's
// surface neighbours).
constexpr int nWBrgMAX = 1000;
constexpr int natInListMAX = 3000;

// The accepted bridges of the last placement: count, dot of each, field strength there
// (kcal/(mol·e·Å)).
struct Solwbrg01 {
  int nWBrgNow;
  int ideFMX[nWBrgMAX + 1];
  float eFieldMX[nWBrgMAX + 1];
};
ZX_RECORD(Solwbrg01, solwbrg01);

// Site (the dot position, Å), unit field direction there, binding energy of the oriented
// water (kcal/mol) and the weight of its forces, per bridge.
struct Solwbrg02 {
  float wbXYZ[3 * nWBrgMAX + 1];
  float wbDir[3 * nWBrgMAX + 1];
  float wbUnused[nWBrgMAX + 1];  // read and written by no routine
  float wBrgEpotQ[nWBrgMAX + 1];
  float wBrgWeight[nWBrgMAX + 1];
};
ZX_RECORD(Solwbrg02, solwbrg02);

// O, H1, H2 of bridge w at atoms 3w−2 .. 3w: positions (Å) and charges (e).
struct Solwbrg03 {
  float wMolXYZ[3 * 3 * nWBrgMAX + 1];
  float wMolQ[3 * nWBrgMAX + 1];
};
ZX_RECORD(Solwbrg03, solwbrg03);

// "HOHb" per bridge; "Owb ", "H1wb", "H2wb" per water atom.
struct Solwbrg04 {
  Text<4> wMolResName[nWBrgMAX + 1];
  Text<4> wMolAtName[3 * nWBrgMAX + 1];
};
ZX_RECORD(Solwbrg04, solwbrg04);

}  // namespace zx
