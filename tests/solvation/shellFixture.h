// Fixtures of the solvent-shell tests: a small solute written into the molecule tables as
// the first topology pass leaves them (one residue, one chain, one molecule, every atom
// placed and moving), the water mass centres of a residue range, and the volume of the
// shell's distance windows.
#pragma once
#include <cmath>
#include <vector>

#include "pairlist/pointNeighbours.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

struct SoluteAtom {
  const char* name;
  float x, y, z;
  float q = 0.0f;  // charge, e
};

inline void setSolute(const std::vector<SoluteAtom>& atoms) {
  using namespace zx;
  const int n = int(atoms.size());
  Pdbinfo3a& a = pdbinfo3a;
  a.natom = n;
  pdbinfo3b.nres = 1;
  pdbinfo3b.startAtInRes[1] = 1;
  pdbinfo3b.stopAtInRes[1] = n;
  pdbinfo3b.startAtInRes[2] = n + 1;
  pdbinfo2.resNameRes[1] = "SOL ";
  pdbinfo2.resChain[1] = "A";
  moveatom.nmoveatom = 0;
  for (int i = 1; i <= n; ++i) {
    const SoluteAtom& s = atoms[size_t(i - 1)];
    pdbinfo2.atomName[i] = s.name;
    pdbinfo2.resName[i] = "SOL ";
    pdbinfo2.atomChain[i] = "A";
    a.resNumb[i] = 1;
    a.atomNumb[i] = i;
    a.atomCharge[i] = a.atomCharge0[i] = s.q;
    pdbinfo3c.realAtomFlag[i] = 1;
    float* x = at3(pdbinfo4.atomXYZ, i);
    x[1] = s.x, x[2] = s.y, x[3] = s.z;
    pair1234.startPairL12[i] = 1;
    pair1234.nPairL12[i] = 0;
    moveatom.moveAtomList[++moveatom.nmoveatom] = i;
    moveatom.mvFlag[i] = 1;
    for (int c = 1; c <= 3; ++c) at3(moveatom2.moveAtomXYZ, i)[c] = x[c];
  }
  Pdbinfo3e& e = pdbinfo3e;
  e.nCha = e.nMol = 1;
  e.startAtInCha[1] = e.startResInCha[1] = e.startAtInMol[1] = e.startResInMol[1] = 1;
  e.stopAtInCha[1] = e.stopAtInMol[1] = n;
  e.stopResInCha[1] = e.stopResInMol[1] = 1;
  e.startAtInCha[2] = e.startAtInMol[2] = n + 1;
  e.startResInCha[2] = e.startResInMol[2] = 2;
}

// The contact distance of a solute atom by the first letter of its name, Å.
inline float contactDistance(char first) {
  return (first == 'C' ? 1.75f : first == 'N' || first == 'O' ? 1.4f : 1.8f) + 1.4f;
}

inline float dist(const float* a, const float* b) {
  const float dx = a[1] - b[1], dy = a[2] - b[2], dz = a[3] - b[3];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The mass centre of each water residue r0 .. r1 at xyz (O 16, H 1.008 amu), 1-based triples.
inline std::vector<float> waterCentres(const float* xyz, int r0, int r1) {
  std::vector<float> c(size_t(3 * (r1 - r0 + 1) + 1), 0.0f);
  for (int r = r0; r <= r1; ++r) {
    float m = 0.0f;
    for (int i = zx::pdbinfo3b.startAtInRes[r]; i <= zx::pdbinfo3b.stopAtInRes[r]; ++i) {
      const float mi = zx::pdbinfo2.atomName[i].at(1) == 'O' ? 16.0f : 1.008f;
      for (int k = 1; k <= 3; ++k) c[size_t(3 * (r - r0) + k)] += mi * zx::at3(xyz, i)[k];
      m += mi;
    }
    for (int k = 1; k <= 3; ++k) c[size_t(3 * (r - r0) + k)] /= m;
  }
  return c;
}

// The volume, Å³, of the points within D of a heavy atom of 1..nSolute and beyond the
// contact distance of every one (C 1.75, N and O 1.4, other 1.8 Å, plus 1.4 Å), counted on
// a grid of `step` Å.
inline double shellVolume(int nSolute, float D, float step) {
  std::vector<float> xyz(1);
  std::vector<char> first(1);
  float lo[4] = {0, 1e10f, 1e10f, 1e10f}, hi[4] = {0, -1e10f, -1e10f, -1e10f};
  for (int i = 1; i <= nSolute; ++i) {
    if (zx::pdbinfo2.atomName[i].at(1) == 'H') continue;
    first.push_back(zx::pdbinfo2.atomName[i].at(1));
    for (int k = 1; k <= 3; ++k) {
      const float x = zx::at3(zx::pdbinfo4.atomXYZ, i)[k];
      xyz.push_back(x);
      lo[k] = std::fmin(lo[k], x - D);
      hi[k] = std::fmax(hi[k], x + D);
    }
  }
  static zx::CellGrid grid;
  static zx::PointNeighbour around[zx::atomMAX + 1];
  zx::fillCellGrid(grid, xyz.data(), int(first.size()) - 1, nullptr, nullptr);
  long inShell = 0;
  for (float x = lo[1]; x <= hi[1]; x += step)
    for (float y = lo[2]; y <= hi[2]; y += step)
      for (float z = lo[3]; z <= hi[3]; z += step) {
        const float p[4] = {0, x, y, z};
        const int n = zx::pointNeighbours(grid, p, D, around);
        bool clash = false;
        for (int k = 1; k <= n && !clash; ++k) {
          const float rc = contactDistance(first[size_t(around[k].j)]);
          clash = around[k].d2 <= rc * rc;
        }
        inShell += n > 0 && !clash;
      }
  return double(inShell) * double(step) * double(step) * double(step);
}

}  // namespace zxtest
