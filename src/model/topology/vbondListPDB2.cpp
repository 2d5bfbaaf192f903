/*
 * Builds the 1-2 lists from coordinates and covalent radii, then the bond, angle, torsion and
 * improper lists through the shared steps with every atom taking part, logging each list as it
 * goes. findPartners gives each moving atom a run of partners made of three kinds: atoms of its
 * own residue within the sum of the two radii, the peptide C-N neighbour in an adjacent residue of
 * the same chain at any distance, and SG atoms of cysteine-like residues within the sum of the
 * radii. Chain membership comes from the table built by indexChains, falling back to the chain
 * letter. No scaled 1-4 list is built here.
 */
#include "model/topology/vbondListPDB2.h"

#include <algorithm>

#include "io/status.h"
#include "io/stop.h"
#include "math/printers.h"
#include "model/topology/bondedListSteps.h"
#include "records/defgeom.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"

namespace zx {

namespace {

// The residues whose name begins "CY", in residue order.
struct CysResidues {
  int n;
  int res[nCYSresMAX + 1];
};
// Refilled by collectCysResidues on every call.
CysResidues cysRes;

// The chain of each residue by the chain table (0: in no chain).
thread_local int chainOfRes[nresMAX + 1];

void indexChains() {
  const Pdbinfo3e& e = pdbinfo3e;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) chainOfRes[r] = 0;
  for (int c = 1; c <= e.nCha; ++c)
    for (int r = std::max(1, e.startResInCha[c]); r <= std::min(pdbinfo3b.nres, e.stopResInCha[c]); ++r) chainOfRes[r] = c;
}

// Residues r and w lie in one chain: the same entry of the chain table, or, both outside every
// chain, the same chain letter. (A chain broken in the input keeps its letter on both sides.)
bool sameChain(int r, int w) {
  if (chainOfRes[r] != 0 || chainOfRes[w] != 0) return chainOfRes[r] == chainOfRes[w];
  return pdbinfo2.resChain[r] == pdbinfo2.resChain[w];
}

bool isCysLike(const Text<4>& resName) { return resName.view().substr(0, 2) == "CY"; }
bool isSG(const Text<4>& atomName) { return atomName.view().substr(0, 2) == "SG"; }
// The names have a fixed width: "C  " is C followed by two blanks, so CA and CB do not match.
bool isC(const Text<4>& atomName) { return atomName.view().substr(0, 3) == "C  "; }
bool isN(const Text<4>& atomName) { return atomName.view().substr(0, 3) == "N  "; }

void collectCysResidues() {
  cysRes.n = 0;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    if (!isCysLike(pdbinfo2.resNameRes[r])) continue;
    if (cysRes.n + 1 > nCYSresMAX) {
      writeLog("ERROR!:vbondListPDB2:nCYSresMAX is low");
      writeErrorRecord(" vbondListPDB2:nCYSresMAX is low !");
      stopFatal();
    }
    cysRes.res[++cysRes.n] = r;
  }
}

void clear12Runs(int natom) {
  Pair1234& p = pair1234;
  std::fill(std::begin(p.pair12List), std::end(p.pair12List), 0);
  // Every 1-2 run is cleared, so atoms that are not moving keep empty runs.
  for (int i = 1; i <= natom; ++i) p.startPairL12[i] = p.nPairL12[i] = 0;
}

// The partners of Q among the atoms of residue w (appended to pair12List from total + 1).
void partnersInResidue(int q, int w, int cap12, int& total) {
  Pair1234& p = pair1234;
  const Text<4>* name = pdbinfo2.atomName;
  const int rq = pdbinfo3a.resNumb[q];
  const bool sgQ = isCysLike(pdbinfo2.resName[q]) && isSG(name[q]);
  float radQ = 0.0f;
  getCovAtRad(name[q], radQ);
  const float* xq = at3(pdbinfo4.atomXYZ, q);
  for (int r = pdbinfo3b.startAtInRes[w]; r < pdbinfo3b.startAtInRes[w + 1]; ++r) {
    if (r == q) continue;
    float radR = 0.0f;
    getCovAtRad(name[r], radR);
    const float* xr = at3(pdbinfo4.atomXYZ, r);
    float d2 = 0.0f;
    for (int k = 1; k <= 3; ++k) d2 += (xr[k] - xq[k]) * (xr[k] - xq[k]);
    // The limit is the squared sum of the radii: C with N gives (0.9 + 0.8)^2 = 2.89, which
    // accepts pairs up to 1.7 Å apart.
    const float lim2 = (radQ + radR) * (radQ + radR);
    const bool peptide = (pdbinfo3a.resNumb[r] == rq + 1 && isC(name[q]) && isN(name[r])) ||
                         (pdbinfo3a.resNumb[r] == rq - 1 && isN(name[q]) && isC(name[r]));
    const bool bridge = sgQ && isCysLike(pdbinfo2.resName[r]) && isSG(name[r]) && d2 <= lim2;
    // The peptide link has no distance test; only the chain of the two residues decides it.
    const bool partner = (pdbinfo3a.resNumb[r] == rq && d2 <= lim2) || (peptide && sameChain(rq, w)) || bridge;
    if (!partner) continue;
    if (total + 1 > cap12) {
      writeLog("ERROR:vbondList:np12MAX is low");
      writeErrorRecord(" vbondList:np12MAX is low");
      stopFatal();
    }
    p.pair12List[++total] = r;
    ++p.nPairL12[q];
    if (peptide)
      writeLog("C-N vBondij: ia:atNam,resNumb:", q, name[q].view(), rq, " ja:atNam,resNumb:", r,
               name[r].view(), pdbinfo3a.resNumb[r], " dij2:", d2, " np12:", p.nPairL12[q]);
  }
}

// 1-2 partners of the moving atoms, in list order; fixed atoms keep empty runs.
void findPartners(int cap12) {
  Pair1234& p = pair1234;
  const int nres = pdbinfo3b.nres;
  int total = 0;
  indexChains();
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int q = moveatom.moveAtomList[k];
    const int r = pdbinfo3a.resNumb[q];
    int lo = std::max(1, r - 1), hi = std::min(nres, r + 1);
    // A neighbouring residue in another chain is dropped from the window.
    if (lo < r && !sameChain(lo, r)) lo = r;
    if (hi > r && !sameChain(hi, r)) hi = r;
    p.nPairL12[q] = 0;
    for (int w = lo; w <= hi; ++w) partnersInResidue(q, w, cap12, total);
    // An SG atom also scans the cysteine-like residues outside its window; those inside it were
    // already scanned above.
    if (isCysLike(pdbinfo2.resName[q]) && isSG(pdbinfo2.atomName[q])) {
      for (int c = 1; c <= cysRes.n; ++c) {
        const int w = cysRes.res[c];
        if (w < lo || w > hi) partnersInResidue(q, w, cap12, total);  // the window's are done
      }
    }
    // The run is contiguous because total grows only inside this atom's calls; an empty run keeps
    // start 0.
    if (p.nPairL12[q] > 0) p.startPairL12[q] = total - p.nPairL12[q] + 1;
  }
}

// A labelled dump of an integer array on the run log.
void dump(const char* label, int n, const int* a) {
  writeLog(label, n);
  print10(n, a);
}

void dumpRuns(const char* startLabel, const char* countLabel, const int* start, const int* count) {
  writeLog(startLabel);
  print10(pdbinfo3a.natom, start);
  writeLog(countLabel);
  print10(pdbinfo3a.natom, count);
}

}  // namespace

// The radius is chosen by the first character of the name only: 'O' gives 0.8, and any character
// not in the table gives 1.2.
void getCovAtRad(const Text<4>& atomName, float& rad) {
  static const char radn[] = {'C', 'N', 'O', 'H', 'S', 'X'};
  static const float radv[] = {0.9f, 0.8f, 0.8f, 0.4f, 1.2f, 1.2f};
  rad = 1.2f;
  for (int k = 0; k < 6; ++k)
    if (atomName.at(1) == radn[k]) rad = radv[k];
}

void vbondListPDB2() {
  using namespace bondedsteps;
  writeLog("Start vbondList2JV:");
  const Capacities cap = listCapacities();
  // No placed flag is tested here; every atom takes part, so the loop mode has no effect.
  const TakesPart every{0, true};
  const Pair1234& p = pair1234;
  clearLists(pdbinfo3a.natom);
  clear12Runs(pdbinfo3a.natom);
  collectCysResidues();

  findPartners(cap.n12);
  // Bonds stay in discovery order, and nbond12nH keeps the 0 that clearLists set.
  listBonds(every, cap, false);
  int np12 = 0;
  // The sum of the run lengths gives the number of entries to dump.
  for (int i = 1; i <= pdbinfo3a.natom; ++i) np12 += p.nPairL12[i];
  dumpRuns("startPairL12:", "nPairL12:", p.startPairL12, p.nPairL12);
  dump("pair12List:np12s:", np12, p.pair12List);
  dump("bond12List12:nbond12:", 2 * defgeom12.nbond12, defgeom12.bond12List12);

  listAnglesTorsions(every, cap);
  int np13 = 0, np14 = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    np13 += p.nPairL13[i];
    np14 += p.nPairL14[i];
  }
  dump("trip123List:nTrip123:", 3 * defgeom123.nTrip123, defgeom123.trip123List);
  dumpRuns("startPairL13:", "nPairL13:", p.startPairL13, p.nPairL13);
  dump("pair13List:np13s:", np13, p.pair13List);
  dump("quar1234List:nQuar1234:", 4 * defgeom1234.nQuar1234, defgeom1234.quar1234List);
  dumpRuns("startPairL14:", "nPairL14:", p.startPairL14, p.nPairL14);
  dump("pair14List:np14s:", np14, p.pair14List);

  listImpropers(every, cap);
  writeLog("nImp1234:", defgeomimp1234.nImp1234);
  dump("quarImp1234L:", 4 * defgeomimp1234.nImp1234, defgeomimp1234.quarImp1234L);
  writeLog("end of vbondListJV:");
}

}  // namespace zx
