// The two entry points of the pair-list builder: the moving-atom lists and the ligand lists.
#include <algorithm>

#include "pairlist/nonbondListVCS.h"
#include "records/hbond128.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace zx {

namespace {

PartnerRuns exclusions12() { return {pair1234.pair12List, pair1234.startPairL12, pair1234.nPairL12}; }
PartnerRuns exclusions13() { return {pair1234.pair13List, pair1234.startPairL13, pair1234.nPairL13}; }
PartnerRuns exclusions14() { return {pair1234.pair14List, pair1234.startPairL14, pair1234.nPairL14}; }

PartnerRuns scaled14() { return {pair1234.pair14VList, pair1234.startPairL14V, pair1234.nPairL14V}; }

// The moving-atom lists; the capacity members are stored at force-field set-up, never beyond
// the arrays.
PairListSlot movingV() {
  return {pairlvdw.nbpairListV, pairlvdw.startnbPairLV, pairlvdw.nnbPairLV, &pairlvdw.nnbPsV,
          std::min(pairlvdw.nnbpLVMAX, nnbpLVMAX)};
}
PairListSlot movingC() {
  return {paircl.nbpairListC, paircl.startnbPairLC, paircl.nnbPairLC, &paircl.nnbPsC,
          std::min(paircl.nnbpLCMAX, nnbpLCMAX)};
}
PairListSlot movingS() {
  return {pairls.nbpairListS, pairls.startnbPairLS, pairls.nnbPairLS, &pairls.nnbPsS,
          std::min(pairls.nnbpLSMAX, nnbpLSMAX)};
}

// The atom tables with the driving atoms nDrive, driveList and their ownership flags own.
ListAtoms tableAtoms(const float* xyz, int nDrive, const int* driveList, const int* own) {
  return {xyz, pdbinfo3a.natom, nDrive, driveList, own, pdbinfo3a.resNumb, pdbinfo2.atomBlockName,
          exclusions12(), exclusions13(), exclusions14()};
}
ListAtoms movingAtoms(const float* xyz) {
  return tableAtoms(xyz, moveatom.nmoveatom, moveatom.moveAtomList, moveatom.mvFlag);
}

// The cut-offs of the moving-atom records, rcutV, rcutC and rcutS as given.
ListCutoffs cutoffs(float& rcutV, float& rcutC, float& rcutS) {
  return {rcutV, rcutC, rcutS, pairlvdw.drV, paircl.drC, pairls.drS};
}

// The sides of the V pairs that the V list of the moving atoms holds when only the hb128
// triplet search reads it: the pairs of a donor hydrogen (side 1) and an acceptor (side 2) by
// their hb128 types, and none while the term is off.
struct VListSides {
  unsigned char side[atomMAX + 1];
};
VListSides vListSides;

const unsigned char* hb128Sides() {
  const int natom = pdbinfo3a.natom, nHX = hb128_01.nHXhb128;
  const bool on = option_par.OPT_hBond128 != 0;
  for (int a = 1; a <= natom; ++a) {
    const int t = hb128_06.hb128AtType[a];
    vListSides.side[a] = !on || t == 0 ? 0 : t <= nHX ? 1 : 2;
  }
  return vListSides.side;
}

}  // namespace

bool sPairListWanted() { return option_par.OPT_SolvGS != 0; }

void initNonBondList(const float* xyz, int& makeVdW, int& makeCL, int& makeSL) {
  if (makeVdW == 0) return;
  const bool apart = pairlvdw.vListHb128Pairs != 0;
  Pairlhb128& h = pairlhb128;
  const PairListSlot v = movingV();
  const VPairsApart hb{apart ? hb128Sides() : nullptr,
                       {h.nbpairListHb, h.startnbPairLHb, h.nnbPairLHb, &h.nnbPsHb, v.capacity}};
  nonbondListClusters(pairlvdw.ncallNBPL, cutoffs(pairlvdw.rcutV, paircl.rcutC, pairls.rcutS),
                      {makeVdW, makeCL, makeSL}, sPairListWanted(), movingAtoms(xyz), scaled14(),
                      {v, movingC(), movingS()}, apart ? &hb : nullptr);
  pairlvdw.vListWhole = apart ? 0 : 1;
}

void movingAtomLists(const float* xyz, int& ncall, float& rcutV, float& rcutC, float& rcutS, int& makeV,
                     int& makeC, int& makeS) {
  nonbondListVCS(ncall, cutoffs(rcutV, rcutC, rcutS), {makeV, makeC, makeS}, movingAtoms(xyz),
                 {movingV(), movingC(), movingS()});
  if (makeV == 1) pairlvdw.vListWhole = 1;
}

void initNonBondListLig(const float* xyz, int& makeV, int& makeC, int& makeS) {
  if (makeV == 0) return;
  int totC = 0, totS = 0;  // counted, not kept
  const PairListSlot v{lignbondvl.nbpairListVLig, lignbondvl.startnbPairLVLig, lignbondvl.nnbPairLVLig,
                       &lignbondvl.nnbpLVLigT, nnbpLVLigMAX};
  const PairListSlot c{lignbondcl.nbpairListCLig, lignbondcl.startnbPairLCLig, lignbondcl.nnbPairLCLig,
                       &totC, nnbpLCLigMAX};
  const PairListSlot s{lignbondl.nbpairListSLig, lignbondl.startnbPairLSLig, lignbondl.nnbPairLSLig,
                       &totS, nnbpLSLigMAX};
  nonbondListVCS(lignbondvl.ncallNBPLLig, cutoffs(pairlvdw.rcutV, paircl.rcutC, pairls.rcutS), {makeV, makeC, makeS},
                 tableAtoms(xyz, liginfo03.nAtomInLig, liginfo03.atomInLigList, liginfo03.ligAtomFlag), {v, c, s});
}

}  // namespace zx
