// Fixture of the force drivers and the objective: two glycine-like backbone units, one per
// chain, written by hand into the records, with an N-H...O=C hydrogen bond between them.
//   chain A: 1 N  2 H  3 CA  4 C  5 O      chain B: 6 N  7 H  8 CA  9 C  10 O
// Bonded lists from the bonded-list builder, parameters by hand, every atom moving.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "../model/smallMolecule.h"
#include "energy/engOptFunct.h"
#include "energy/forceDrivers.h"
#include "math/molrotate.h"
#include "model/topology/bondedLists.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/runOptions.h"

namespace zxtest {

inline void setPeptidePair() {
  using namespace zx;
  setSmallMolecule({{"N", 1}, {"H", 1}, {"CA", 1}, {"C", 1}, {"O", 1},
                    {"N", 2}, {"H", 2}, {"CA", 2}, {"C", 2}, {"O", 2}},
                   {{1, 2}, {1, 3}, {3, 4}, {4, 5}, {6, 7}, {6, 8}, {8, 9}, {9, 10}});
  const float xyz[10][3] = {{-3.0f, 1.2f, 0.0f},  {-3.6f, 2.0f, 0.1f},   {-1.6f, 1.4f, 0.1f},
                            {-0.9f, 0.1f, 0.0f},  {-1.5f, -0.95f, -0.1f}, {-1.2f, -3.9f, 0.05f},
                            {-1.3f, -2.9f, 0.0f}, {0.2f, -4.3f, 0.2f},   {0.6f, -5.7f, -0.2f},
                            {-0.2f, -6.6f, -0.3f}};
  const float charge[5] = {-0.4f, 0.3f, 0.0f, 0.5f, -0.4f};
  const int vdwType[5] = {1, 2, 3, 3, 4};
  for (int i = 1; i <= 10; ++i) {
    for (int c = 1; c <= 3; ++c) at3(pdbinfo4.atomXYZ, i)[c] = xyz[i - 1][c - 1];
    pdbinfo2.resName[i] = "GLY";
    pdbinfo2.atomChain[i] = i <= 5 ? "A" : "B";
    pdbinfo3a.atomNumb[i] = i;
    pdbinfo3a.atomCharge[i] = charge[(i - 1) % 5];
    pdbinfo3a.VDWtype[i] = vdwType[(i - 1) % 5];
    hb128_06.hb128AtType[i] = (i - 1) % 5 == 1 ? 1 : (i - 1) % 5 == 4 ? 2 : 0;
  }
  pdbinfo3e.nCha = 2;
  pdbinfo3e.startAtInCha[1] = 1, pdbinfo3e.stopAtInCha[1] = 5;
  pdbinfo3e.startAtInCha[2] = 6, pdbinfo3e.stopAtInCha[2] = 10;
  moveAllAtoms();
  for (int k = 1; k <= 30; ++k) moveatom2.moveAtomXYZ[k] = pdbinfo4.atomXYZ[k];
  initMolecTopSeq02();

  // Parameters by the names of the atoms of each term.
  auto name = [](int i) { return pdbinfo2.atomName[i].str(); };
  for (int b = 1; b <= defgeom12.nbond12; ++b) {
    const std::string k = name(defgeom12.bond12List12[2 * b - 1]) + name(defgeom12.bond12List12[2 * b]);
    const bool nh = k == "NH" || k == "HN", co = k == "CO" || k == "OC";
    defgeom12.bPar[2 * b - 1] = nh ? 420.0f : co ? 380.0f : 180.0f;
    defgeom12.bPar[2 * b] = nh ? 1.01f : co ? 1.229f : 1.49f;
  }
  for (int a = 1; a <= defgeom123.nTrip123; ++a) {
    defgeom123.angPar[2 * a - 1] = 100.0f;
    defgeom123.angPar[2 * a] = -0.4f;
  }
  for (int t = 1; t <= defgeom1234.nQuar1234; ++t) {
    defgeom1234.nTorsHarm[t] = 1;
    float* p = defgeom1234.torsPar + 16 * t - 16;
    p[1] = 1.0f, p[2] = 0.3f, p[3] = 1.0f, p[4] = 3.0f;
  }
  for (int m = 1; m <= defgeomimp1234.nImp1234; ++m) {
    defgeomimp1234.impPar[2 * m - 1] = 40.0f;
    defgeomimp1234.impPar[2 * m] = 0.0f;
  }
  const float R[5] = {0, 1.824f, 0.6f, 1.908f, 1.6612f}, eps[5] = {0, 0.17f, 0.0157f, 0.086f, 0.21f};
  vdwpar12ab.nVDWtype = 4;
  for (int t1 = 1; t1 <= 4; ++t1)
    for (int t2 = t1; t2 <= 4; ++t2) {
      float* col = vdwpar12ab.vdwPar12[vdw12TablePos(4, t1, t2)];
      vdw12Par(R[t1], eps[t1], R[t2], eps[t2], col[3], col[4], col[1], col[2]);
    }

  hb128_01.nHXhb128 = 1, hb128_01.nYYhb128 = 1, hb128_01.nHXYYhb128 = 1;
  const float rMin = 1.8f, eMin = 2.0f;
  hb128_02.hb128RmEm[1][1] = rMin, hb128_02.hb128RmEm[1][2] = eMin;
  hb128_02.hb128AB[1][1] = eMin * std::pow(rMin, 12.0f);
  hb128_02.hb128AB[1][2] = 2.0f * eMin * std::pow(rMin, 6.0f);
  hm128_02b.hb128CosA0 = -1.0f, hm128_02b.hb128WidthA = 0.018f;
  hb128_07.rcutHb128 = 3.5f;
  hb128_04.hB128WfScaleALL = 1.5f;
  option_par.OPT_hBond128 = 1;

  for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = 1.0f;
  coulpar01.coulEnVar = 2, coulpar01.epsConstR = 3.33f;
  vdwparsc.aSC = 0.65f;
  pairlvdw.rcutV = 8.0f, pairlvdw.drV = 1.0f;
  paircl.rcutC = 14.0f, paircl.drC = 1.0f;
  pairls.rcutS = 8.0f, pairls.drS = 1.0f;
  pairlvdw.nnbpLVMAX = nnbpLVMAX, paircl.nnbpLCMAX = nnbpLCMAX, pairls.nnbpLSMAX = nnbpLSMAX;
  filedat06.pdbOptimFile = "./molEnOpt.pdb";
}

// One evaluation of the objective at the fixture's moving-atom coordinates (report and write
// as engOptFunct takes them): returns f, the gradient in g[1..30].
inline float peptideObjective(std::vector<float>& g, int report = 0, int write = 0) {
  using namespace zx;
  initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
  float f = 0.0f;
  g.assign(31, 0.0f);
  engOptFunct(moveatom2.moveAtomXYZ, f, g.data(), report, write);
  return f;
}

// The fast level (initAllForce01 from a zero call count) at the fixture's coordinates with the
// weights w, into enforcef01; the residue-well energy and force into eRHW and fRHW. Returns
// the call count after it.
inline int peptideFastLevel(const float* w, float& eRHW, float* fRHW) {
  using namespace zx;
  int fcall = 0;
  initAllForce01(fcall, w, pdbinfo4.atomXYZ, systemForceSlots(eRHW, fRHW), enforcef01.ePotF1,
                 enforcef01.atomForceF1, true);
  return fcall;
}

}  // namespace zxtest
