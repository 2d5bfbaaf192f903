// initRigBodyCA2List, makeAt2DistList: the elastic network that ties the backbone atoms of
// each rigid body together by distance restraints.
#include <algorithm>
#include <cmath>
#include <string>

#include "dynamics/integrator/rigidBody.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// Most H, CA and O atoms one body may contribute; set is 1-based, hence its nAtSetMX + 1 slots.
constexpr int nAtSetMX = 6000;  // network atoms of one body
const char* const networkNames[] = {"H   ", "CA  ", "O   "};
const char* const fmtPair = "(a20,2x,a4,1x,i5,2x,a4,1x,i5)";

// One more pair must fit the list of cap pairs.
void checkPairCapacity(int nPair, int cap, bool neighbour) {
  // Called before each new pair, so the run stops when the list already holds cap pairs.
  if (nPair < cap) return;
  if (neighbour) {
    writeLog(" initRigBodyCA2List: ERROR! restrDistA2: ", " natA2List .gt. natA2ListMX !");
  } else {
    writeLog("initRigBodyCA2List: ERROR! natA2List .gt. natA2ListMX !!");
  }
  writeLog("natA2List,natA2ListMX:", nPair + 1, cap);
  writeErrorRecord(" initRigBodyCA2List: ERROR! restrDistA2: ", " natA2ListMAX is too small ",
                   "(capacity nRestrDistA2MX", cap, ")");
  stopFatal();
}

}  // namespace

void makeAt2DistList(int nPart, int a1, int a2, const Text<4>* atomName, int& nPair, int cap,
                     int* pairList) {
  // Static scratch list of the body's network atoms, rebuilt on every call.
  static int set[nAtSetMX + 1];
  int n = 0;
  for (int a = a1; a <= a2; ++a) {
    bool named = false;
    for (const char* nm : networkNames) named = named || atomName[a] == nm;
    if (!named) continue;
    if (n >= nAtSetMX) {
      writeLog("makeAt2DistList: ERROR! nAtSet.gt.nAtSetMX", " nAtSet:", n + 1);
      writeErrorRecord(" makeAt2DistList: more than", nAtSetMX,
                       " network atoms (H, CA, O) in one rigid body");
      stopFatal();
    }
    set[++n] = a;
  }
  writeLog("initRigBodyCA2List: atInSetList(*):");
  for (int p = 1; p <= n; ++p) writeLog("i,atInSetList,atName:", p, set[p], atomName[set[p]]);

  const int n0 = nPair;
  // The partner index q wraps around the ring once: with n = 5, atom 4 and offset 3 give q = 7,
  // which becomes 2.
  auto add = [&](int a, int q, bool neighbour) {
    if (q > n) q -= n;
    // A partner equal to the atom itself adds no pair; this happens for i = 1 below, where the
    // long-range offset is 0.
    if (set[q] == a) return;
    checkPairCapacity(nPair, cap, neighbour);
    ++nPair;
    pairList[2 * nPair - 1] = a;
    pairList[2 * nPair] = set[q];
  };
  if (n > 1) {
    // Up to three following atoms on the ring are tied, fewer when the body has four or fewer
    // network atoms.
    const int nNear = std::min(3, n - 1);
    // Long-range partners lie every step = n/nPart atoms along the ring: n = 25 and nPart = 10
    // give step 2, so atom 1 pairs with atoms 3, 5, … 19; with n < nPart step is 0 and only the
    // near neighbours remain.
    const int step = n / nPart;
    for (int p = 1; p <= n; ++p) {
      const int a = set[p];
      for (int i = 1; i <= nPart; ++i) {
        if (i == 1)
          for (int m = 1; m <= nNear; ++m) add(a, p + m, true);
        add(a, (i - 1) * step + p, false);
      }
    }
  }
  writeLog("initRigBodyCA2List: nA2L:", nPair - n0, " atA2List(*):ia1,ia2:");
  for (int p = n0 + 1; p <= nPair; ++p) {
    const int i = pairList[2 * p - 1], j = pairList[2 * p];
    writeFmt(kanal00.kanalRunOut, fmtPair, "atA2List(): i1,i2:", atomName[i], i, atomName[j], j);
  }
}

void initRigBodyCA2List(float hk, const Rigbodyd010& b, const Text<4>* atomName,
                        const float* xyz, int cap, Restrdista21& r) {
  cap = std::min(cap, nRestrDistA2MX);
  for (int k = 1; k <= b.nRigBody; ++k) {
    const int a1 = b.startAtInRGB[k], a2 = b.stopAtInRGB[k];
    const int c0 = r.nRestrDistA2;
    makeAt2DistList(10, a1, a2, atomName, r.nRestrDistA2, cap, r.restrDistA2List);
    const int c1 = r.nRestrDistA2;
    writeLog("initRigBodyCA2Lis: iRigB:", k, " nA1,na2:", a1, a2, " nRestrDistA2;", c1);
    // Each pair added for this body gets its current distance as rest length and hk as its second
    // parameter, so the network holds the starting shape.
    for (int p = c0 + 1; p <= c1; ++p) {
      const int i = r.restrDistA2List[2 * p - 1], j = r.restrDistA2List[2 * p];
      float s = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        const float d = at3(xyz, i)[c] - at3(xyz, j)[c];
        s += d * d;
      }
      r.restrDistA2DistHK[2 * p - 1] = std::sqrt(s);
      r.restrDistA2DistHK[2 * p] = hk;
      writeFmt(kanal00.kanalRunOut, "(a20,2x,a4,1x,i5,2x,a4,1x,i5,2x,f7.2,f7.2)",
               "atA2List(): i1,i2:", atomName[i], i, atomName[j], j, r.restrDistA2DistHK[2 * p - 1],
               hk);
    }
  }
}

}  // namespace zx
