/*
 * Builds the hb128 triplet list from the V pair list, sets each triplet's weight by its class, and
 * sums the weighted triplet energies and forces. getHbTripletMoving fills hb128_03, hb128_03b and
 * the class list of hb128_04. The weight setters then fill hB128WfList from that class list, and
 * hb128TripletsEforce or its ligand form reads all of them. The weights must therefore follow each
 * search, or they belong to the old triplet numbering.
 */
#include "energy/hb128Triplets.h"

#include <algorithm>

#include "energy/hb128Energy.h"
#include "energy/hb128Pair.h"
#include "pairlist/vPairRuns.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/termWeight.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// Atom names are four characters padded with blanks, so only the exact backbone names match.
bool isBackboneNO(const Text<4>& name) { return name == "O   " || name == "N   "; }

// Each hydrogen without a donor is reported once per search: its stamp holds the number of
// the search that reported it.
int hb128SearchNo = 0;
// Static zeros never equal hb128SearchNo, because that counter is already 1 after the first
// search.
int noDonorStamp[atomMAX + 1];

[[gnu::cold, gnu::noinline]] void warnNoDonor(int h) {
  if (noDonorStamp[h] == hb128SearchNo) return;
  noDonorStamp[h] = hb128SearchNo;
  writeLog("getHb128TrpletAll: WARNING! hydrogen without a bonded donor, no triplet:", h,
           pdbinfo2.atomName[h], pdbinfo2.resName[h], pdbinfo3a.resNumb[h]);
}

[[noreturn, gnu::cold]] void stopTooManyTriplets() {
  writeLog("getHb128TrpletAll: ERROR! nHBbondHxYMAX is small !");
  stopFatal();
}

}  // namespace

void getHb128ijkTripPar(int i, int j, int& Y, int& H, int& X, float& rMin, float& eMin,
                        float& A, float& B, int& found, int& cls) {
  found = 0;
  cls = 1;
  X = 0;
  if (!hb128PairYH(i, j, Y, H, rMin, eMin, A, B)) return;
  // Y and H stay set while the parameters are cleared, which lets the search tell a donorless
  // hydrogen apart from a non-pair.
  if (pair1234.nPairL12[H] < 1 || pair1234.startPairL12[H] < 1) {  // no donor
    rMin = eMin = A = B = 0.0f;
    return;
  }
  // The first partner in H's 1-2 run is taken as the donor.
  X = pair1234.pair12List[pair1234.startPairL12[H]];
  found = 1;
  // Class 1 needs both X and Y to carry backbone N or O names; any other pair is class 2.
  cls = isBackboneNO(pdbinfo2.atomName[X]) && isBackboneNO(pdbinfo2.atomName[Y]) ? 1 : 2;
}

void getHbTripletAll(const float* xyz, int /*natom*/, int nmove, const int* moveList,
                     const int* listV, const int* startV, const int* countV, float rcut,
                     int capacity, int& nTrip, int (*tripYHX)[3 + 1], int* typeList,
                     float (*tripPar)[4 + 1]) {
  // The triplet arrays are sized by nHb128TripMAX, so a larger capacity cannot overrun them.
  const int nMax = std::min(capacity, nHb128TripMAX);  // the arrays hold nHb128TripMAX
  // Starting a new search number lets every donorless hydrogen be warned about again, once in this
  // search.
  ++hb128SearchNo;
  nTrip = 0;
  for (int k = 1; k <= nMax; ++k) {
    for (int c = 1; c <= 3; ++c) tripYHX[k][c] = 0;
    for (int c = 1; c <= 4; ++c) tripPar[k][c] = 0.0f;
  }
  forHb128Vpairs(xyz, nmove, moveList, listV, startV, countV, rcut, [&](int i, int j) {
    int Y, H, X, found, cls;
    float rMin, eMin, A, B;
    getHb128ijkTripPar(i, j, Y, H, X, rMin, eMin, A, B, found, cls);
    if (found != 1) {
      // hb128PairYH leaves H = 0 for a non-pair, so only a true pair with no donor is warned
      // about.
      if (H != 0) warnNoDonor(H);
      return;
    }
    // The count is raised first, so the run stops on the first triplet past nMax.
    if (++nTrip > nMax) stopTooManyTriplets();
    typeList[nTrip] = cls;
    tripYHX[nTrip][1] = Y, tripYHX[nTrip][2] = H, tripYHX[nTrip][3] = X;
    // The order here is (A, B, Rmin, Em), which is the par[1..4] that getHb128angEforce reads. The
    // older search stores them in a different order.
    tripPar[nTrip][1] = A, tripPar[nTrip][2] = B, tripPar[nTrip][3] = rMin;
    tripPar[nTrip][4] = eMin;
  });
}

void setHb128TripWeights(float wClass1, float wClass2) {
  // Any class other than 1 gets wClass2.
  for (int k = 1; k <= hb128_03.nHBbondHxY; ++k)
    hb128_04.hB128WfList[k] = hb128_04.hb128TypeList[k] == 1 ? wClass1 : wClass2;
}

void setHb128TermWeights() {
  const float* w = enforcewf.fEngWF;
  const float scale = hb128_04.hB128WfScaleALL;
  setHb128TripWeights(w[wHb128Back] * scale, w[wHb128Side] * scale);
}

namespace {

// The weighted sum over the current triplets that take(Y, H, X) accepts, with their forces
// into f (zeroed over atoms 1..natom first); eEach[k] = w·E_k of each summed triplet when
// eEach is given.
template <class Take>
void sumTriplets(const float* xyz, int natom, Take take, float* eEach, float& e, float* f) {
  // Forces use three slots per atom, 1..3·natom, so every atom not in a triplet ends with zero
  // force.
  std::fill(f + 1, f + 3 * natom + 1, 0.0f);
  float sum = 0.0f;  // e in a register
  float par[7];
  // The angle parameters are the same for all triplets, so they are set once outside the loop.
  par[5] = hm128_02b.hb128CosA0;
  par[6] = hm128_02b.hb128WidthA;
  for (int k = 1; k <= hb128_03.nHBbondHxY; ++k) {
    const int* t = hb128_03.hbTripYHX[k];
    if (!take(t[1], t[2], t[3])) continue;
    for (int c = 1; c <= 4; ++c) par[c] = hb128_03b.hbTripPar[k][c];
    float ek, fY[4], fH[4], fX[4];
    getHb128angEforce(at3(xyz, t[1]), at3(xyz, t[2]), at3(xyz, t[3]), par, ek, fY, fH, fX);
    const float w = hb128_04.hB128WfList[k];
    // When eEach is null, the per-triplet slots from the last full sum are left as they were.
    if (eEach != nullptr) eEach[k] = w * ek;
    sum += w * ek;
    float* f1 = at3(f, t[1]);
    float* f2 = at3(f, t[2]);
    float* f3 = at3(f, t[3]);
    for (int c = 1; c <= 3; ++c) {
      f1[c] += w * fY[c];
      f2[c] += w * fH[c];
      f3[c] += w * fX[c];
    }
  }
  e = sum;
}

}  // namespace

void hb128TripletsEforce(const float* xyz, int natom, bool clearAll, float& e, float* f) {
  // The slots are cleared up to nHb128TripMAX, which covers leftovers from a longer earlier list.
  if (clearAll) std::fill(hb128_04.eHB128, hb128_04.eHB128 + nHb128TripMAX + 1, 0.0f);
  sumTriplets(xyz, natom, [](int, int, int) { return true; }, hb128_04.eHB128, e, f);
}

void hb128TripletsEforceLig(const float* xyz, int natom, const int* ligAtomFlag, float& e,
                            float* f) {
  // A triplet counts when any one of its three atoms is a ligand atom.
  auto withLigandAtom = [ligAtomFlag](int Y, int H, int X) {
    return ligAtomFlag[Y] > 0 || ligAtomFlag[H] > 0 || ligAtomFlag[X] > 0;
  };
  sumTriplets(xyz, natom, withLigandAtom, nullptr, e, f);
}

void getHbTripletMoving(const float* xyz) {
  // The moving atoms drive the search, and each one's V partners come from the runs returned here.
  const PartnerRuns v = hb128VPairs();
  getHbTripletAll(xyz, pdbinfo3a.natom, moveatom.nmoveatom, moveatom.moveAtomList, v.list, v.start, v.count,
                  hb128_07.rcutHb128, nHb128TripMAX, hb128_03.nHBbondHxY, hb128_03.hbTripYHX,
                  hb128_04.hb128TypeList, hb128_03b.hbTripPar);
}

}  // namespace zx
