// vbondListAAseq: bonds, angles, torsions, impropers and the 1-3, 1-4 and scaled 1-4
// partner lists of the moving atoms, in visiting order: moving atoms in list order, the
// partners of an atom in the order of its 1-2 list.
#include <algorithm>
#include <vector>

#include "model/topology/bondedListSteps.h"
#include "model/topology/bondedLists.h"
#include "model/topology/compAtomPairList.h"
#include "records/defgeom.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace bondedsteps {

namespace {

// An atom counts as hydrogen when the first character of its name is 'H'.
bool isHydrogen(int i) { return pdbinfo2.atomName[i].at(1) == 'H'; }

}  // namespace

// Each stored capacity is capped by its array's compile-time size, so a larger stored value cannot
// raise the limit.
Capacities listCapacities() {
  return {std::min(pair1234.np12MAX, ::zx::np12MAX), std::min(pair1234.np13MAX, ::zx::np13MAX),
          std::min(pair1234.np14MAX, ::zx::np14MAX),
          std::min(defgeom123.np123MAX, ::zx::np123MAX),
          std::min(defgeom1234.np1234MAX, ::zx::np1234MAX),
          std::min(defgeomimp1234.nImp1234MAX, ::zx::nImp1234MAX)};
}

// The 1-2 runs are not cleared because every list below is built from them.
void clearLists(int natom) {
  Pair1234& p = pair1234;
  std::fill(std::begin(defgeom12.bond12List12), std::end(defgeom12.bond12List12), 0);
  std::fill(std::begin(p.pair13List), std::end(p.pair13List), 0);
  std::fill(std::begin(p.pair14List), std::end(p.pair14List), 0);
  std::fill(std::begin(p.pair14VList), std::end(p.pair14VList), 0);
  std::fill(std::begin(defgeom123.trip123List), std::end(defgeom123.trip123List), 0);
  std::fill(std::begin(defgeom1234.quar1234List), std::end(defgeom1234.quar1234List), 0);
  std::fill(std::begin(defgeomimp1234.quarImp1234L), std::end(defgeomimp1234.quarImp1234L), 0);
  for (int i = 1; i <= natom; ++i) {
    p.startPairL13[i] = p.nPairL13[i] = 0;
    p.startPairL14[i] = p.nPairL14[i] = 0;
    p.startPairL14V[i] = p.nPairL14V[i] = 0;
  }
  defgeom12.nbond12 = defgeom12.nbond12nH = 0;
  defgeom123.nTrip123 = 0;
  defgeom1234.nQuar1234 = 0;
  defgeomimp1234.nImp1234 = 0;
}

void listBonds(const TakesPart& takes, const Capacities& cap, bool hydrogensLast) {
  const Pair1234& p = pair1234;
  int* bl = defgeom12.bond12List12;
  int nb = 0;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int ia = moveatom.moveAtomList[k];
    if (!takes.start(ia) || p.nPairL12[ia] <= 0) continue;
    for (int q = p.startPairL12[ia]; q < p.startPairL12[ia] + p.nPairL12[ia]; ++q) {
      const int ja = p.pair12List[q];
      // Each bond is listed once. A partner with mvFlag 0 is always taken; a moving partner only
      // when its number is above ia's. Example: moving atoms 4 and 7 give 4-7 when 4 is visited
      // and nothing when 7 is visited.
      if (!takes(ja, ia) || (moveatom.mvFlag[ja] != 0 && ja <= ia)) continue;
      if (nb + 1 > cap.n12) {
        writeLog("ERROR:vbondList:np12MAX is low");
        writeErrorRecord(" vbondList:np12MAX is low");
        stopFatal();
      }
      ++nb;
      bl[2 * nb - 1] = ia;
      bl[2 * nb] = ja;
    }
  }
  defgeom12.nbond12 = nb;
  if (!hydrogensLast) return;

  // The bonds are copied first because the reordering writes back into the same array.
  const std::vector<int> found(bl + 1, bl + 2 * nb + 1);
  int nHeavy = 0, nH = 0;
  for (int b = 1; b <= nb; ++b) {
    const int i = found[size_t(2 * b - 2)], j = found[size_t(2 * b - 1)];
    // Heavy-atom bonds fill from the front and hydrogen bonds from the back, in reverse order.
    // Example with nb = 4 and the order H, heavy, H, heavy: the first H goes to 4, the heavies to
    // 1 and 2, the second H to 3, and nbond12nH = 2.
    const int at = (isHydrogen(i) || isHydrogen(j)) ? nb - nH++ : ++nHeavy;
    bl[2 * at - 1] = i;
    bl[2 * at] = j;
  }
  defgeom12.nbond12nH = nHeavy;
}

void listAnglesTorsions(const TakesPart& takes, const Capacities& cap) {
  Pair1234& p = pair1234;
  int n13 = 0, n14 = 0, nAng = 0, nTor = 0;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int ia = moveatom.moveAtomList[k];
    if (!takes.start(ia) || p.nPairL12[ia] <= 0) continue;
    // These per-atom counts mark the atom's 1-3 and 1-4 runs, which stay contiguous because the
    // global counters grow only inside this atom's loop.
    int c13 = 0, c14 = 0;
    for (int q = p.startPairL12[ia]; q < p.startPairL12[ia] + p.nPairL12[ia]; ++q) {
      const int ja = p.pair12List[q];
      if (!takes(ja, ia) || p.nPairL12[ja] <= 0) continue;
      for (int r = p.startPairL12[ja]; r < p.startPairL12[ja] + p.nPairL12[ja]; ++r) {
        const int ka = p.pair12List[r];
        // Entries are not deduplicated: a ka reached through two different ja is listed twice.
        if (!takes(ka, ia) || ka == ia) continue;
        if (n13 + 1 > cap.n13) {
          writeLog("ERROR:vbondList:np13MAX is low");
          writeErrorRecord(" vbondList:np13MAX is low ..");
          stopFatal();
        }
        p.pair13List[++n13] = ka;
        ++c13;
        // The angle ia-ja-ka is listed once, from the lower-numbered end when both ends move; the
        // state of the middle atom ja is not tested.
        if (moveatom.mvFlag[ka] == 0 || ka > ia) {
          if (3 * (nAng + 1) >= cap.n123) {
            writeLog("ERROR:vbondList: low:np123MAX:", cap.n123);
            writeErrorRecord(" vbondList:np123MAX is low ..");
            stopFatal();
          }
          // Each triple takes three 1-based slots, 3*nAng + 1 .. 3*nAng + 3.
          int* t = defgeom123.trip123List + 3 * nAng++;
          t[1] = ia;
          t[2] = ja;
          t[3] = ka;
        }
        if (p.nPairL12[ka] <= 0) continue;
        for (int s = p.startPairL12[ka]; s < p.startPairL12[ka] + p.nPairL12[ka]; ++s) {
          const int ma = p.pair12List[s];
          // Only ma == ja is excluded here.
          if (!takes(ma, ia) || ma == ja) continue;
          if (n14 + 1 > cap.n14) {
            writeLog("ERROR:vbondList:np14MAX is low:np14MAX=", cap.n14,
                     "Edit pair1234array :npL14MAX: ");
            writeErrorRecord(" vbondList:np14MAX is low !");
            stopFatal();
          }
          p.pair14List[++n14] = ma;
          ++c14;
          // The 1-4 partner is stored before this test, so it is kept even when the torsion is
          // left to the other end.
          if (moveatom.mvFlag[ma] != 0 && ma <= ia) continue;
          if (4 * (nTor + 1) >= cap.n1234) {
            writeLog("ERROR:vbondList:np1234MAX is low");
            writeErrorRecord(" vbondList:np1234MAX is low ");
            stopFatal();
          }
          int* t = defgeom1234.quar1234List + 4 * nTor++;
          t[1] = ia;
          t[2] = ja;
          t[3] = ka;
          t[4] = ma;
        }
      }
    }
    // A run start is set only when the run is not empty; otherwise start and count stay at 0 from
    // clearLists.
    if (c13 > 0) {
      p.nPairL13[ia] = c13;
      p.startPairL13[ia] = n13 - c13 + 1;
    }
    if (c14 > 0) {
      p.nPairL14[ia] = c14;
      p.startPairL14[ia] = n14 - c14 + 1;
    }
  }
  defgeom123.nTrip123 = nAng;
  defgeom1234.nQuar1234 = nTor;
}

void listImpropers(const TakesPart& takes, const Capacities& cap) {
  const Pair1234& p = pair1234;
  int n = 0;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int ia = moveatom.moveAtomList[k];
    // Only atoms with exactly three 1-2 partners qualify. The improper is stored as first partner,
    // centre, second partner, third partner.
    if (!takes.start(ia) || p.nPairL12[ia] != 3) continue;
    const int* nb = p.pair12List + p.startPairL12[ia];  // nb[0..2]
    if (!takes(nb[0], ia) || !takes(nb[1], ia) || !takes(nb[2], ia)) continue;
    ++n;
    // n is incremented before this test, so the stop comes when 4*n reaches cap.nImp.
    if (4 * n >= cap.nImp) {
      writeLog("vbondList2:ERROR!:nImp1234MAX is low", 4 * n);
      writeErrorRecord(" nImp1234MAX is low ");
      stopFatal();
    }
    int* t = defgeomimp1234.quarImp1234L + 4 * (n - 1);
    t[1] = nb[0];
    t[2] = ia;
    t[3] = nb[1];
    t[4] = nb[2];
  }
  defgeomimp1234.nImp1234 = n;
}

void listScaled14(const TakesPart& takes) {
  Pair1234& p = pair1234;
  int n = 0;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int ia = moveatom.moveAtomList[k];
    if (!takes.start(ia)) continue;
    for (int q = p.startPairL14[ia]; q < p.startPairL14[ia] + p.nPairL14[ia]; ++q) {
      const int ma = p.pair14List[q];
      // A pair inside the same residue and the same block is never scaled; only the other 1-4
      // partners are considered.
      if (pdbinfo3a.resNumb[ma] == pdbinfo3a.resNumb[ia] &&
          pdbinfo2.atomBlockName[ma] == pdbinfo2.atomBlockName[ia])
        continue;
      int in12 = 0, in13 = 0;
      compAtomPairList(ma, ia, p.pair12List, p.startPairL12, p.nPairL12, in12);
      compAtomPairList(ma, ia, p.pair13List, p.startPairL13, p.nPairL13, in13);
      if (in12 == 1 || in13 == 1) continue;
      p.pair14VList[++n] = ma;
      // The first entry of the atom starts its run, and the atom's later entries follow it, since
      // n grows only inside this atom's loop.
      if (p.nPairL14V[ia]++ == 0) p.startPairL14V[ia] = n;
    }
  }
}

}  // namespace bondedsteps

// The order matters: listScaled14 reads the 1-3 runs that listAnglesTorsions fills, and that step
// reads the 1-2 runs that clearLists leaves in place.
void vbondListAAseq(int loopMode) {
  using namespace bondedsteps;
  writeLog("Start vbondListAAseq:");
  const Capacities cap = listCapacities();
  const TakesPart takes{loopMode};
  clearLists(pdbinfo3a.natom);
  listBonds(takes, cap, true);
  listAnglesTorsions(takes, cap);
  listImpropers(takes, cap);
  listScaled14(takes);
  writeLog("end of vbondList:");
}

}  // namespace zx
