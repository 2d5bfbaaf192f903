// Non-bonded pair lists on the cell grid of cellGrid.h: the V, C and S lists of a driving atom list
// (the moving atoms or the ligand atoms), built in one pass.
//
// For each driving atom i, in driving-list order, the cells around i's cell are scanned z
// outermost, x innermost, and within a cell its atoms by decreasing index; each partner j != i
// at squared distance d2 (thresholds taken from the cut-offs on entry):
//   S: d2 < (rcutS + drS)², no exclusions, so a pair of two driving atoms is in both runs;
//   then j leaves V and C when it is a 1-2 partner of i with d2 <= 2.55², a 1-3 partner with
//   d2 <= 3.55², a 1-4 partner with d2 <= 4.5², or in i's residue and in the same block of
//   a name beginning with 'B'; the pair belongs to i when own(j) = own(i) and i < j, or
//   own(j) = 0;
//   V: d2 < (rcutV + drV)²;  C: (rcutV - drC)² < d2 < (rcutC + drC)².
// Every build raises rcutV to at least 6 Å and rcutC, rcutS to at least rcutV (written back);
// the raised values set the scanned cell span at once and the distance tests from the next
// build on.
#pragma once
#include "pairlist/pairRules.h"

namespace zx {

// The cut-offs of one build (Å): the three ranges, raised and written back by every build,
// and the buffers of the V, C and S lists.
struct ListCutoffs {
  float& rcutV;
  float& rcutC;
  float& rcutS;
  float drV, drC, drS;
};

// A build raises rcutV to at least rcutVLeast and rcutC, rcutS to at least rcutV.
inline constexpr float rcutVLeast = 6.0f;  // A
inline void raiseCutoffs(float& rcutV, float& rcutC, float& rcutS) {
  if (rcutV <= rcutVLeast) rcutV = rcutVLeast;
  if (rcutC <= rcutV) rcutC = rcutV;
  if (rcutS <= rcutV) rcutS = rcutV;
}

// The rebuild flags of one build (1: rebuild the list).
struct ListFlags {
  int& makeV;
  int& makeC;
  int& makeS;
};

// The V, C and S lists of one build.
struct ListSlots {
  PairListSlot v, c, s;
};

// Builds the lists whose flag is 1. A C rebuild always rebuilds V: with makeC = 1 and
// makeV = 0, makeV is set to 1 (and stays set). The lists of atoms 1..natom are cleared
// first (first positions and counts 0, partner entries past the total 0); the totals of the
// lists not rebuilt are left as they are. Adds 1 to ncall and writes the build line on the
// run log. Stops the run, after its report, on more than atomMAX atoms, coordinates that are
// not finite, and a list that would pass its capacity. A molecule of any extent builds: the
// cells grow longer along an axis that would need more than 60 of them.
void nonbondListVCS(int& ncall, const ListCutoffs& cut, const ListFlags& flags, const ListAtoms& atoms,
                    const ListSlots& lists);

// The build of nonbondListVCS with the cluster pairs of the kernels (clusterPairs.h) in place
// of the C list: the V list and, when keepS, the S list as above; the V masks with the V
// list and the C masks with the C flag; the total of lists.c gets the number of C entries
// (at most its capacity; its arrays are not written). scaled14 are the scaled 1-4 runs that
// the short-range term takes. With apart, only the V pairs of a side-1 atom with a side-2
// atom (ClusterPairInput::vSide) are placed, in list order, into apart->slot (its total
// counts them) and every run of lists.v is left empty; the total of lists.v counts every V
// pair either way. The build line shows the V, C and S totals.
struct VPairsApart {
  const unsigned char* side;  // 0, 1 or 2 per atom
  PairListSlot slot;
};
void nonbondListClusters(int& ncall, const ListCutoffs& cut, const ListFlags& flags, bool keepS,
                         const ListAtoms& atoms, const PartnerRuns& scaled14, const ListSlots& lists,
                         const VPairsApart* apart = nullptr);

// Is the S list of the moving atoms built? Only while a term that walks it is on: the
// Gaussian-shell solvation (OPT_SolvGS).
bool sPairListWanted();

// The lists of the moving atoms on the coordinates xyz, with the exclusions of pair1234 and
// moveatom.mvFlag as ownership, counted in pairlvdw.ncallNBPL (nonbondListClusters): the V
// list pairlvdw (with pairlvdw.vListHb128Pairs only the pairs the hb128 triplet search takes,
// a donor hydrogen and an acceptor by their hb128 types, none when OPT_hBond128 is 0, placed
// apart in pairlhb128 with the V runs left empty; nnbPsV counts every V pair; vListWhole
// tells which, see vPairRuns.h), the cluster pairs clusterpairs with the V and C pairs (paircl.nnbPsC counts
// the C entries; paircl's own list arrays are not written) and, when sPairListWanted(), the S
// list pairls. Returns at once, rebuilding nothing, when makeVdW is 0. The flags are those of
// the records (pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL); this routine never clears them.
void initNonBondList(const float* xyz, int& makeVdW, int& makeCL, int& makeSL);

// The V, C and S lists of the moving atoms as lists, by nonbondListVCS with the records of
// initNonBondList (pairlvdw, paircl, pairls, pair1234, moveatom), for a caller that walks
// them (the main run does not: it builds through initNonBondList); the build counter, the
// cut-offs and the flags are the caller's.
void movingAtomLists(const float* xyz, int& ncall, float& rcutV, float& rcutC, float& rcutS, int& makeV,
                     int& makeC, int& makeS);

// The lists of the ligand atoms (lignbondvl, lignbondcl, lignbondl) with liginfo03's atom
// list and ligand numbers as ownership and the cut-offs and buffers of the moving-atom
// records, counted in lignbondvl.ncallNBPLLig; the V total goes to lignbondvl.nnbpLVLigT.
// Returns at once when makeV is 0.
void initNonBondListLig(const float* xyz, int& makeV, int& makeC, int& makeS);

}  // namespace zx
