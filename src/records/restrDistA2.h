// Records of the restraint definitions: the segments read from the restraint files, the
// atom lists with their reference positions and constants built from them, and the
// distance restraints. Lengths in Å, masses in amu, constants in kcal/mol per Å² (atom
// positions) or per Å⁴ (the wells on squared distances).
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nRestrDistA2MX = 40000;  // distance restraints
constexpr int nRestrSegMAX = 2000;     // segments per restraint file
constexpr int restrSelTextLen = 40;    // selection text of an atom-restraint segment

// Residue segments of one restraint file: segment s runs over residues resEnd[2s-1] to
// resEnd[2s] (residue indices 1..nres).
struct RestrSegTable {
  int nSeg;
  int resEnd[2 * nRestrSegMAX + 1];
};
ZX_RECORD(RestrSegTable, restr1seg01);  // atom-position segments ("RESTAT")
ZX_RECORD(RestrSegTable, restr1seg02);  // group-well segments ("RESTML")

// Atom positional restraints: atom restr1atomList[k] held at refPos(:,k) with the constant
// restr1AtConstList[k] (restr1AtConst, or 0 for a hydrogen). An atom selected by two
// segments is listed twice (so the list may hold atomMAX entries at most).
struct Restr1inf01 {
  int nRestr1atom;
  int restr1atomList[atomMAX + 1];
  float refPos[3 * atomMAX + 1];
  float restr1AtConst;  // kcal/mol/Å²
  float restr1AtConstList[atomMAX + 1];
  Text<restrSelTextLen> resRest1AtLine[nRestrSegMAX + 1];  // selection text of each segment
};
ZX_RECORD(Restr1inf01, restr1inf01);

// The group well: the mass-weighted centre of the listed atoms (weights m_i/M) held within
// size1HW of ref1MolPos.
struct Restr1hw01 {
  int nRestr1HWatom;
  int restr1MHWatList[atomMAX + 1];
  float atMs1MHWatList[atomMAX + 1];
  float ref1MolPos[4];
  float restr1MHWConst;
  float size1HW;  // Å
};
ZX_RECORD(Restr1hw01, restr1hw01);

// Residue-well segments: the water shell's segment first, then those of the file.
struct Restr1rhw01 {
  int resEndRestr1RHW[2 * nRestrSegMAX + 1];
};
ZX_RECORD(Restr1rhw01, restr1rhw01);

struct Restr1rhw02 {
  int nRestr1RHWSeg;
  int nRestr1RHWSegMAX;
};
ZX_RECORD(Restr1rhw02, restr1rhw02);

// Residue wells: the mass-weighted centre of residue restr1HWResidList[k] held within
// sizeRestr1RHW of restr1HWRefResidPos(:,k); restr1HWResAtList holds the atoms of the
// restrained residues, residue after residue (nRestr1HWResAt entries).
struct Restr1rhw03 {
  int nRestr1ResidHW;
  float restr1RHWConst;
  float sizeRestr1RHW;  // Å
  int restr1HWResidList[nresMAX + 1];
  float restr1HWRefResidPos[3 * nresMAX + 1];
  int nRestr1HWResAt;
  int restr1HWResAtList[atomMAX + 1];
  float restr1HWResidMass[nresMAX + 1];
};
ZX_RECORD(Restr1rhw03, restr1rhw03);

// Distance restraints: atoms restrDistA2List[2n-1], [2n]; reference distance d0 (Å) at
// restrDistA2DistHK[2n-1] and the constant K (kcal/(mol·Å²), E ≈ K/2·(r − d0)²) at [2n].
struct Restrdista21 {
  int nRestrDistA2;
  int restrDistA2List[2 * nRestrDistA2MX + 1];
  float restrDistA2DistHK[2 * nRestrDistA2MX + 1];
};
ZX_RECORD(Restrdista21, restrdista21);

}  // namespace zx
