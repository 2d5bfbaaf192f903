// Small real systems for the non-bonded terms, filled by hand into the records: atoms of
// the villin headpiece (1VII, NMR, with hydrogens) with their coordinates, charges, VDW
// types, residues and blocks, and the V, C and scaled 1-4 lists built here by the rules of
// the pair-list builder (each moving-moving pair once, in the lower atom's run; a
// moving-fixed pair in the moving atom's run; 1-4 runs in both directions).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "energyTestSupport.h"
#include "../testutil/pdbAtoms.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/ffParam.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

// One atom of the fixture: its trimmed name, residue number and coordinates.
struct FixAtom {
  std::string name;
  int res;
  float x, y, z;
};

// The atoms of the villin headpiece (1VII) in file order.
inline std::vector<FixAtom> villinAtoms() {
  std::vector<FixAtom> atoms;
  for (const PdbAtom& a : readPdbAtoms("1vii.pdb")) {
    std::string name = a.name.str();
    name.erase(0, name.find_first_not_of(' '));
    atoms.push_back({name, a.resNo, a.x, a.y, a.z});
  }
  return atoms;
}

// VDW types by element (C, N, O, polar H, other H): R Å, ε kcal/mol, amber-like.
inline int vdwTypeOf(const std::string& name) {
  switch (name[0]) {
    case 'C': return 1;
    case 'N': return 2;
    case 'O': return 3;
    default: return name == "H" ? 4 : 5;
  }
}

inline void fillVdwTable() {
  const float R[6] = {0, 1.908f, 1.824f, 1.6612f, 0.6f, 1.487f};
  const float eps[6] = {0, 0.086f, 0.17f, 0.21f, 0.0157f, 0.0157f};
  zx::vdwpar12ab.nVDWtype = 5;
  for (int t1 = 1; t1 <= 5; ++t1)
    for (int t2 = t1; t2 <= 5; ++t2) {
      float* col = zx::vdwpar12ab.vdwPar12[zx::vdw12TablePos(5, t1, t2)];
      zx::vdw12Par(R[t1], eps[t1], R[t2], eps[t2], col[3], col[4], col[1], col[2]);
    }
}

// The system in the records: atoms, charges q, all moving except those listed as fixed.
// Backbone atoms are in block "BACK", side-chain atoms in "SIDE".
inline void fillAtoms(const std::vector<FixAtom>& at, const std::vector<float>& q,
                      const std::vector<int>& fixed = {}) {
  zx::pdbinfo3a.natom = int(at.size());
  zx::moveatom.nmoveatom = 0;
  for (int i = 1; i <= int(at.size()); ++i) {
    const FixAtom& a = at[size_t(i - 1)];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
    x[1] = a.x, x[2] = a.y, x[3] = a.z;
    zx::pdbinfo3a.atomCharge[i] = q[size_t(i - 1)];
    zx::pdbinfo3a.VDWtype[i] = vdwTypeOf(a.name);
    zx::pdbinfo3a.resNumb[i] = a.res;
    zx::pdbinfo2.atomName[i] = std::string_view(a.name);
    const bool bb = a.name == "N" || a.name == "H" || a.name == "CA" || a.name == "HA" ||
                    a.name == "C" || a.name == "O";
    zx::pdbinfo2.atomBlockName[i] = bb ? "BACK" : "SIDE";
    bool isFixed = false;
    for (int f : fixed) isFixed = isFixed || f == i;
    zx::moveatom.mvFlag[i] = isFixed ? 0 : 1;
    if (!isFixed) zx::moveatom.moveAtomList[++zx::moveatom.nmoveatom] = i;
  }
  fillVdwTable();
}

inline float dist2(const float* xyz, int i, int j) {
  float d2 = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    const float d = zx::at3(xyz, j)[k] - zx::at3(xyz, i)[k];
    d2 += d * d;
  }
  return d2;
}

// Runs of the driving atoms: partners j (in decreasing index order, as a cell walk meets
// them) with take(i, j, d²); owned() applies the ownership rule.
template <class Take>
void buildRuns(bool owned, int* list, int* start, int* count, Take take) {
  int n = 0;
  const float* xyz = zx::pdbinfo4.atomXYZ;
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    start[i] = n + 1;
    count[i] = 0;
    for (int j = zx::pdbinfo3a.natom; j >= 1; --j) {
      if (j == i) continue;
      const bool mine = zx::moveatom.mvFlag[j] == 0 || i < j;
      if (owned && !mine) continue;
      if (!take(i, j, dist2(xyz, i, j))) continue;
      list[++n] = j;
      ++count[i];
    }
  }
}

// V list: pairs closer than vMax and farther than vMin (Å); C list: pairs between cMin and
// cMax; scaled 1-4 runs: pairs between p14Min and vMin, both directions.
inline void buildLists(float vMin, float vMax, float cMin, float cMax, float p14Min) {
  buildRuns(true, zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
            [&](int, int, float d2) { return d2 > vMin * vMin && d2 < vMax * vMax; });
  buildRuns(true, zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC,
            [&](int, int, float d2) { return d2 > cMin * cMin && d2 < cMax * cMax; });
  buildRuns(false, zx::pair1234.pair14VList, zx::pair1234.startPairL14V, zx::pair1234.nPairL14V,
            [&](int, int, float d2) { return d2 > p14Min * p14Min && d2 <= vMin * vMin; });
}

// Coulomb model settings: dielectrics, surface-dielectric parameters, and a pattern of
// burial (every bEvery-th atom), exposure and Born radii (model 4) over the atoms.
inline void setModel(int model, int bEvery, int bMod, int xMod, int rMod) {
  zx::coulpar01.coulEnVar = model;
  zx::coulpar01.epsConstR = 3.33f;
  zx::coulpar01.epsIN = 6.0f;
  zx::coulpar01.epsSOL = 80.0f;
  const float par[9] = {0, 6.0f, 74.0f, 7.6f, 1.5f, 4.4f, 2.8f, 2.6f, 1.0f};
  for (int k = 1; k <= 8; ++k) zx::sasdat05.dielSASpar[k] = par[k];
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
    zx::sasdat04.atBurial[i] = i % bEvery == 0 ? 0.3f * float(i % bMod) : 0.0f;
    zx::sasdat04.atExposure[i] = i % bEvery == 0 ? 0.0f : 0.1f * float(i % xMod);
    zx::solgb01.atBornRad[i] = 1.2f + 0.15f * float(i % rMod);
  }
}

// The coordinates of the records as a test vector (1-based, slot 0 unused).
inline std::vector<float> recordXyz() {
  return {zx::pdbinfo4.atomXYZ, zx::pdbinfo4.atomXYZ + 3 * zx::pdbinfo3a.natom + 1};
}

}  // namespace zxtest
