// Z-matrix records: the internal coordinates of the molecule as the residue library gives them
// (one row per atom, in molecule order), the ring-closure pairs, the heavy-atom count of each
// residue, and the twins of the fragment builder.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nAtPairCycMAX = 2000;  // ring-closure atom pairs read from the residue library

// One z-matrix row, slot 0 unused.
using ZmNames = Text<4>[3 + 1];  // (1) atom name, (2) type field, (3) block name
using ZmNumbers = int[4 + 1];    // (1) own number, (2) bond, (3) angle, (4) torsion reference
using ZmGeometry = float[3 + 1]; // (1) bond length Å, (2) bond angle deg, (3) torsion deg
using AtomPair = int[2 + 1];     // two atom numbers
using Conn5 = int[5 + 1];        // (1) the atom itself, (2..5) its bonded partners

struct Zmatrix01 {
  ZmNames molZmatrx1[atomMAX + 1];
};
ZX_RECORD(Zmatrix01, zmatrix01);

// Molecule-wide numbers; a reference of 0 or below means none (a dummy of a chain's first residue).
struct Zmatrxi02 {
  ZmNumbers molZmatrx2[atomMAX + 1];
};
ZX_RECORD(Zmatrxi02, zmatrxi02);

struct Zmatrix03 {
  ZmGeometry molZmatrx3[atomMAX + 1];
};
ZX_RECORD(Zmatrix03, zmatrix03);

// Bonds that close rings, which the z-matrix tree does not hold.
struct Zmatrix04 {
  int nAtPairCyc;
  AtomPair atPairCycList[nAtPairCycMAX + 1];
};
ZX_RECORD(Zmatrix04, zmatrix04);

// Library atoms of each residue whose name begins neither with "DU" nor with 'H'.
struct Zmatrix05 {
  int nHvyAtinres[nresMAX + 1];
};
ZX_RECORD(Zmatrix05, zmatrix05);

// The fragment builder's z-matrix, same layout.
struct Zmatrix01tmp {
  ZmNames molZmatrx1Tmp[atomMAX + 1];
};
ZX_RECORD(Zmatrix01tmp, zmatrix01tmp);

struct Zmatrxi02tmp {
  ZmNumbers molZmatrx2Tmp[atomMAX + 1];
};
ZX_RECORD(Zmatrxi02tmp, zmatrxi02tmp);

struct Zmatrix03tmp {
  ZmGeometry molZmatrx3Tmp[atomMAX + 1];
};
ZX_RECORD(Zmatrix03tmp, zmatrix03tmp);

}  // namespace zx
