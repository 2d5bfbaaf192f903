// Records of the non-bonded pair lists: the V, C and S lists of the moving atoms and of the
// ligand atoms, their cut-offs, buffers, rebuild flags and build counters.
// The partners of atom i are list(start(i)) .. list(start(i) + count(i) - 1); entries past the
// total of the last build are 0.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Group nbPairList: list capacities.
constexpr int nnbpLVMAX = 3000000;     // V list entries of the moving atoms
constexpr int nnbpLCMAX = 4000000;     // C list entries
constexpr int nnbpLSMAX = 3000000;     // S list entries
constexpr int nnbpLVLigMAX = 2000000;  // V list entries of the ligand atoms
constexpr int nnbpLCLigMAX = 4000000;  // C list entries of the ligand atoms
constexpr int nnbpLSLigMAX = 3000000;  // S list entries of the ligand atoms

// V list (van der Waals, Coulomb zone R1, hb128 search): each pair once, closer than
// rcutV + drV, excluded partners left out.
struct Pairlvdw {
  int nnbpLVMAX;  // capacity of nbpairListV, stored at force-field set-up
  int nbpairListV[::zx::nnbpLVMAX + 1];
  int startnbPairLV[atomMAX + 1];  // 0 for an atom without a run
  int nnbPairLV[atomMAX + 1];
  float rcutV, drV;  // Å; rcutV raised to at least 6 at the first build
  int makeVdW;       // rebuild flag of the V list, gate of every rebuild
  int nnbPsV;        // V pairs of the last build, placed or not (see vListWhole)
  // 1: the cluster build (initNonBondList) places only the pairs that the hb128 triplet
  // search takes, the one reader of the V list in the main run, which sets it; they go to
  // pairlhb128 and the V runs stay empty. 0: every V pair is placed in nbpairListV.
  int vListHb128Pairs;
  int ncallNBPL;     // builds of the moving-atom lists
  // 1: nbpairListV holds every V pair of the last build; 0: that build held only the hb128
  // pairs, apart in pairlhb128, and left every V run empty. Readers go through
  // movingVPairs() or hb128VPairs() (pairlist/vPairRuns.h), which know which list is whole.
  int vListWhole;
};
ZX_RECORD(Pairlvdw, pairlvdw);

// The V pairs of a donor hydrogen with an acceptor by their hb128 types (none while the term
// is off), held apart by the builds that do not place the V list (pairlvdw.vListHb128Pairs):
// the V runs of the driving atoms with only those partners, in the V list's order.
struct Pairlhb128 {
  int nbpairListHb[::zx::nnbpLVMAX + 1];
  int startnbPairLHb[atomMAX + 1];
  int nnbPairLHb[atomMAX + 1];
  int nnbPsHb;  // entries of nbpairListHb
};
ZX_RECORD(Pairlhb128, pairlhb128);

// C list (Coulomb zone R2): each pair once, between rcutV - drC and rcutC + drC. The build
// of the moving atoms (initNonBondList) holds these pairs in the cluster pairs
// (clusterPairs.h) and counts them in nnbPsC; the list arrays are written by the list engine
// for callers that walk them as a list.
struct Paircl {
  int nnbpLCMAX;
  int nbpairListC[::zx::nnbpLCMAX + 1];
  int startnbPairLC[atomMAX + 1];
  int nnbPairLC[atomMAX + 1];
  float rcutC, drC;  // Å
  int makeCL;
  int nnbPsC;
};
ZX_RECORD(Paircl, paircl);

// S list (Gaussian-shell neighbours): every neighbour within rcutS + drS, no exclusions, so
// a pair of two moving atoms is in both runs. Built for the moving atoms only while a term
// walks it (sPairListWanted).
struct Pairls {
  int nnbpLSMAX;
  int nbpairListS[::zx::nnbpLSMAX + 1];
  int startnbPairLS[atomMAX + 1];
  int nnbPairLS[atomMAX + 1];
  float rcutS, drS;  // Å
  int makeSL;
  int nnbPsS;
};
ZX_RECORD(Pairls, pairls);

// The ligand's V, C and S lists, built like the moving-atom lists from the ligand atoms with
// the cut-offs and buffers of pairlvdw, paircl and pairls.
struct Lignbondvl {
  int nbpairListVLig[nnbpLVLigMAX + 1];
  int startnbPairLVLig[atomMAX + 1];
  int nnbPairLVLig[atomMAX + 1];
  int nnbpLVLigT;    // entries of nbpairListVLig
  int ncallNBPLLig;  // builds of the ligand lists
};
ZX_RECORD(Lignbondvl, lignbondvl);

struct Lignbondcl {
  int nbpairListCLig[nnbpLCLigMAX + 1];
  int startnbPairLCLig[atomMAX + 1];
  int nnbPairLCLig[atomMAX + 1];
};
ZX_RECORD(Lignbondcl, lignbondcl);

struct Lignbondl {
  int nbpairListSLig[nnbpLSLigMAX + 1];
  int startnbPairLSLig[atomMAX + 1];
  int nnbPairLSLig[atomMAX + 1];
};
ZX_RECORD(Lignbondl, lignbondl);

}  // namespace zx
