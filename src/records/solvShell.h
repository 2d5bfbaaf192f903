// Records of the explicit solvent shells: the counter-ions placed on the ion-accessible
// surface, and the water box, its tiled copies and the heavy-atom list of the water shell.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Counter-ions: one ion type, at most nIonMAX ions.
constexpr int nIonTypeMAX = 1;
constexpr int nIonMAX = 100;

struct Ionsas01 {
  float ionEpotQMAX_OPT;  // an ion is placed only below this energy, kcal/mol
};
ZX_RECORD(Ionsas01, ionsas01);

// Names of each ion type: residue, atom, force-field type.
struct Ionsas02 {
  Text<4> ionResName[nIonTypeMAX + 1];
  Text<4> ionAtName[nIonTypeMAX + 1];
  Text<2> ionAtType[nIonTypeMAX + 1];
};
ZX_RECORD(Ionsas02, ionsas02);

struct Ionsas03 {
  int nCounterIonMX;              // ions wanted: trunc(|Q|)
  int nIonNow[nIonTypeMAX + 1];   // ions placed so far
  float ePotdotMX[nIonMAX + 1];   // lowest energy over the free dots for candidate iw, kcal/mol
  int iDotePotdotMX[nIonMAX + 1]; // the dot where it lies
};
ZX_RECORD(Ionsas03, ionsas03);

struct Ionsas04 {
  float ionXYZ[3 * nIonMAX + 1];  // ion positions, Å
  float ePotIon[nIonMAX + 1];     // the ion's potential energy, kcal/mol
  float ionZ[nIonMAX + 1];        // the ion's charge, e
};
ZX_RECORD(Ionsas04, ionsas04);

// Group solvate01: the water box and its copies.
constexpr int nWatAtInBox0Max = 648;  // atoms of the box file: 216 waters, O H H each
constexpr int nWaterMolMAX = 15000;   // tiled waters
constexpr int nAtomWatMAX = 3 * nWaterMolMAX;
constexpr int natMOLandWatnoHMAX = 21666;  // solute heavy atoms and tiled water oxygens

// The box template as read: atom name, residue name, coordinates (Å).
struct Solvate01box {
  int nWatAtinFile;
  Text<4> atName[nWatAtInBox0Max + 1];
  Text<4> resName[nWatAtInBox0Max + 1];
  float xyz[3 * nWatAtInBox0Max + 1];
};
ZX_RECORD(Solvate01box, solvate01box);

// The tiled waters, three atoms each in template order, with their water number.
struct Solvate01 {
  int nWatMolAtAdd01;  // tiled atoms
  int nWatMol;         // tiled waters
  Text<4> atName[nAtomWatMAX + 1];
  Text<4> resName[nAtomWatMAX + 1];
  int watNumb[nAtomWatMAX + 1];
  float xyz[3 * nAtomWatMAX + 1];
};
ZX_RECORD(Solvate01, solvate01);

// The heavy-atom list: first the solute atoms whose name does not begin with 'H'
// (natomMOLnoH), then the tiled water oxygens in water order; name, residue name, residue
// index or water number, coordinates. waterMolTag(iw) is the list entry of a solute heavy
// atom whose distance window holds tiled water iw, 0 when the water is not kept.
struct Solvate02 {
  int natomMOLnoH;
  int natMOLandWatnoH;
  Text<4> atName[natMOLandWatnoHMAX + 1];
  Text<4> resName[natMOLandWatnoHMAX + 1];
  int resNumb[natMOLandWatnoHMAX + 1];
  float xyz[3 * natMOLandWatnoHMAX + 1];
  int waterMolTag[nWaterMolMAX + 1];
};
ZX_RECORD(Solvate02, solvate02);

}  // namespace zx
