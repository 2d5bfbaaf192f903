// Fixtures of the bridging-water tests: a surface set by hand (atoms, their neighbours, dots
// with owners, nearest shells and fields) that the placement takes as it stands, and the
// placement in its plain form (the largest field by a scan of all dots, the blocking by a
// scan of all dots), against which the placement of the program is checked.
#pragma once
#include <cmath>
#include <vector>

#include "records/nbPairSAS03.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/waterBridges.h"
#include "records/xyzPDBinfo.h"
#include "solvation/bridgeWaterOrient.h"
#include "solvation/dotBlocking.h"

namespace zxtest {

struct HandAtom {
  float x, y, z;
  float q;                  // charge, e
  const char* name = "O   ";
};

struct HandDot {
  float x, y, z;
  int owner;
  int shell;              // dot_jATNUM: the neighbour in whose outer shell it lies (0: none)
  float ex, ey, ez;       // the field there, kcal/(mol·e·Å)
};

// The atoms as atoms 1..n (each the neighbour of every other in the full neighbour list, in
// index order), the dots as dots 1..m of the standard surface, the constants the surface
// build writes, and generalized Born on with a surface counted as built: solvateMoL03 then
// places the waters on these dots.
inline void handSurface(const std::vector<HandAtom>& atoms, const std::vector<HandDot>& dots) {
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  a.natom = int(atoms.size());
  zx::Nbpsas0301& nb = zx::nbpsas0301;
  int k = 0;
  for (int i = 1; i <= a.natom; ++i) {
    const HandAtom& h = atoms[size_t(i - 1)];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
    x[1] = h.x, x[2] = h.y, x[3] = h.z;
    a.atomCharge[i] = h.q;
    zx::pdbinfo2.atomName[i] = h.name;
    nb.startnbPairLSAS03[i] = k + 1;
    nb.nnbPairLSAS03[i] = a.natom - 1;
    for (int j = 1; j <= a.natom; ++j)
      if (j != i) zx::nbpsas0302.nbPairListSAS03[++k] = j;
  }
  zx::Sasdat02& s = zx::sasdat02;
  s.ndot = int(dots.size());
  for (int d = 1; d <= s.ndot; ++d) {
    const HandDot& h = dots[size_t(d - 1)];
    float* p = zx::at3(zx::sasdat01.dotXYZ, d);
    float* f = zx::at3(zx::sasdat06.eField, d);
    p[1] = h.x, p[2] = h.y, p[3] = h.z;
    f[1] = h.ex, f[2] = h.ey, f[3] = h.ez;
    s.iAS[d] = h.owner;
    s.dot_jATNUM[d] = h.shell;
  }
  s.iAS[s.ndot + 1] = 0;
  s.dot_jATNUM[s.ndot + 1] = 0;
  zx::solwbrg00.epsSAS = 1.0f;
  zx::solwbrg00.coulFactSAS = 332.0f;
  zx::solwbrg00.rcutSAS = 9.0f;
  zx::sasdat00.dprobeSAS = 2.8f;
  zx::sasdat00.dotden = 4.0f;
  zx::option_par.OPT_SolvGBorn = 1;
  zx::sasdat00.nSAScall = 1;
}

// The placement loop on the surface as it stands (no build, no capacity stop): the largest
// |E|² by a scan of the free dots with a nearest shell (strictly larger replaces, from 0),
// the site blocked by getDipEfieldSAS03's scan of all dots, a water kept when its binding
// energy is below −2.5.
inline void placeBridgesByScan(const float* xyz) {
  const int ndot = zx::sasdat02.ndot;
  int* used = zx::sasdat06.dotUsed;
  for (int d = 1; d <= zx::ndotMAX; ++d) used[d] = 0;
  const float eFieldMIN = 0.6f / 0.477f;
  zx::Solwbrg01& b = zx::solwbrg01;
  zx::Solwbrg02& s = zx::solwbrg02;
  b.nWBrgNow = 0;
  for (int iw = 1;;) {
    b.eFieldMX[iw] = 0.0f;
    b.ideFMX[iw] = 0;
    float best = 0.0f;
    for (int d = 1; d <= ndot; ++d) {
      if (used[d] != 0 || zx::sasdat02.dot_jATNUM[d] <= 0) continue;
      const float* f = zx::at3(zx::sasdat06.eField, d);
      const float e2 = f[1] * f[1] + f[2] * f[2] + f[3] * f[3];
      if (e2 > best) best = e2, b.ideFMX[iw] = d;
    }
    const int d = b.ideFMX[iw];
    if (d == 0) break;
    b.eFieldMX[iw] = std::sqrt(best);
    if (!(b.eFieldMX[iw] > eFieldMIN) || iw >= zx::nWBrgMAX) break;
    const float* f = zx::at3(zx::sasdat06.eField, d);
    float* site = zx::at3(s.wbXYZ, iw);
    float* dir = zx::at3(s.wbDir, iw);
    for (int k = 1; k <= 3; ++k) {
      site[k] = zx::at3(zx::sasdat01.dotXYZ, d)[k];
      dir[k] = f[k] / b.eFieldMX[iw];
    }
    const int w0 = 3 * (iw - 1);
    zx::getWatHOrientSAS03(xyz, d, site, dir, zx::at3(zx::solwbrg03.wMolXYZ, w0 + 1),
                           zx::solwbrg03.wMolQ + w0, zx::solwbrg04.wMolAtName + w0,
                           zx::solwbrg04.wMolResName[iw], s.wBrgEpotQ[iw]);
    zx::getDipEfieldSAS03(site, dir, ndot, zx::sasdat01.dotXYZ, zx::sasdat06.eField, used,
                          zx::sasdat00.dprobeSAS);
    if (s.wBrgEpotQ[iw] < -2.5f) b.nWBrgNow = iw++;
  }
}

}  // namespace zxtest
