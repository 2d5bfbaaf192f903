// Records of the ligand set.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nLigMAX = 1;           // ligand residue ranges
constexpr int nAtomInLigMAX = 2500;  // ligand atoms

struct Liginfo03 {
  int nLig;                            // ligand ranges read
  int nAtomInLig;                      // ligand atoms
  int resEndLig[2 * nLigMAX + 1];      // first and last residue of ligand l at [2l-1], [2l]
  int atomInLigList[nAtomInLigMAX + 1];  // ligand atoms by increasing index
  int ligAtomFlag[atomMAX + 1];        // ligand number of each atom, 0 outside the ligand
};
ZX_RECORD(Liginfo03, liginfo03);

// The ligand-only pass: its switch (1 on) and one flag per bond, angle, improper and torsion
// that holds a ligand atom (1), indexed by term number.
struct Ligflag01 {
  int ligSelFlag;
  int bond12LigFlag[np12MAX + 1];
  int trip123LigFlag[np123MAX + 1];
  int qImp1234LigFlag[nImp1234MAX + 1];
  int quar1234LigFlag[np1234MAX + 1];
};
ZX_RECORD(Ligflag01, ligflag01);

// The ligand's coordinates at set-up (Å), ligand atom k in list order: relative to the ligand
// centre (the start pose of the orientation scan) and absolute (the scan's placed pose).
struct Ligxyz {
  float atomLigXYZ0c[3 * nAtomInLigMAX + 1];
  float atomLigXYZ[3 * nAtomInLigMAX + 1];
};
ZX_RECORD(Ligxyz, ligxyz);

// The geometric centre of the ligand atoms (Å) and its copy made at set-up.
struct Ligxyzcg {
  float ligCnt[3 + 1];
  float ligCntStart[3 + 1];
};
ZX_RECORD(Ligxyzcg, ligxyzcg);

}  // namespace zx
