/*
 * Finds disulfide bonds and adds them to the pair1234 1-2 lists. collectCandidates scans the
 * residues whose residue name equals ssbond02.ssResName, records each such residue in cysResList,
 * and records each of its atoms named ssbond02.ssAtName in ssAtomList with its used flag cleared;
 * writeLists then logs both lists. With at least two candidates, a structure read from a PDB file
 * is paired by bridgedPairs and a sequence by pairCandidates. addBond stores each pair and its
 * distance in ssbond01, and getSSbonds finally inserts every stored bond through insert12bond. The
 * counts are reset before the option test, so with optSSbonds 0 ssbond01 reports no candidates and
 * no bonds.
 */
#include "model/topology/getSSbonds.h"

#include <cmath>
#include <span>

#include "model/completion/disulfideForm.h"
#include "model/topology/insert12bond.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// Each candidate takes one bond, so the candidate capacity bounds the bonds; the bond check
// below stays as a guard should either capacity change.
static_assert((nCYSresMAX - 1) / 2 <= nSSbondMAX, "the candidates can make more bonds than are stored");

[[noreturn]] void tooManyCandidates() {
  writeLog("ERROR!:initMolecTopSeq01_JV nCYSresMAX is low",
           " increase nCYSresMAX in ssbond and recompile program !!");
  writeErrorRecord(" initMolecTopSeq01 nCYSresMAX is low !");
  stopFatal();
}

void collectCandidates() {
  Ssbond01& s = ssbond01;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    if (!(pdbinfo2.resNameRes[r] == ssbond02.ssResName)) continue;
    s.cysResList[++s.nCYSres] = r;
    for (int j = pdbinfo3b.startAtInRes[r]; j <= pdbinfo3b.stopAtInRes[r]; ++j) {
      if (!(pdbinfo2.atomName[j] == ssbond02.ssAtName)) continue;
      // The test runs before the store, so the atom list holds at most nCYSresMAX - 1 candidates;
      // the run stops when one more would reach nCYSresMAX.
      if (s.nSSatom + 1 >= nCYSresMAX) tooManyCandidates();
      s.ssAtomList[++s.nSSatom] = j;
      s.ssAtUsedFlag[s.nSSatom] = 0;
    }
    // The residue count is tested only after the residue's atoms have been scanned, so the stop
    // comes once the count reaches nCYSresMAX.
    if (s.nCYSres >= nCYSresMAX) tooManyCandidates();
  }
}

// m and n are positions in ssAtomList, not atom numbers. The bond stores the atom numbers, marks
// both candidates used, and keeps the plain distance: d2 = 4.0 stores 2.0.
void addBond(int m, int n, float d2) {
  Ssbond01& s = ssbond01;
  if (s.nSSbonds + 1 > nSSbondMAX) {
    writeLog("ERROR!: getSSbonds: more than nSSbondMAX =", nSSbondMAX, " S-S bonds: increase nSSbondMAX in ssbond");
    writeErrorRecord(" getSSbonds: nSSbondMAX is low !");
    stopFatal();
  }
  const int b = ++s.nSSbonds;
  s.ssBondList[b][1] = s.ssAtomList[m];
  s.ssBondList[b][2] = s.ssAtomList[n];
  s.ssAtUsedFlag[m] = 1;
  s.ssAtUsedFlag[n] = 1;
  s.ssBondDist0[b] = std::sqrt(d2);
}

// Squared distance between atoms i and j, using the 1-based coordinate triples from at3.
float distance2(int i, int j) {
  const float* xi = at3(pdbinfo4.atomXYZ, i);
  const float* xj = at3(pdbinfo4.atomXYZ, j);
  float d2 = 0.0f;
  for (int k = 1; k <= 3; ++k) d2 += (xi[k] - xj[k]) * (xi[k] - xj[k]);
  return d2;
}

// A structure read from a file: the pairs that are each other's nearest within the limit, the
// rule that named the bridged cysteines of the file.
void pairNearestCandidates() {
  Ssbond01& s = ssbond01;
  // The scratch arrays are filled by bridgedPairs with candidate positions 1..n, which addBond
  // takes as m and n.
  thread_local int first[nCYSresMAX + 1], second[nCYSresMAX + 1];
  const int n = bridgedPairs(s.ssAtomList, s.nSSatom, s.ssBondDist2MX, first, second);
  for (int b = 1; b <= n; ++b)
    addBond(first[b], second[b], distance2(s.ssAtomList[first[b]], s.ssAtomList[second[b]]));
}

// A built sequence: each candidate with the first later free candidate within the limit.
void pairCandidates() {
  Ssbond01& s = ssbond01;
  // m stops at nSSatom - 1 because the last candidate has no later one. Example: candidates 1, 2
  // and 3, where 1-2 is too far but 1-3 and 2-3 are within the limit; 1 bonds with 3, then 2 finds
  // 3 used and stays unpaired.
  for (int m = 1; m <= s.nSSatom - 1; ++m) {
    if (s.ssAtUsedFlag[m] != 0) continue;
    const int i = s.ssAtomList[m];
    for (int n = m + 1; n <= s.nSSatom; ++n) {
      const int j = s.ssAtomList[n];
      // j == i skips a candidate that repeats the same atom number.
      if (s.ssAtUsedFlag[n] != 0 || j == i) continue;
      const float d2 = distance2(i, j);
      // The limit is strict, and the negated form also rejects a NaN distance.
      if (!(d2 < ssbond01.ssBondDist2MX)) continue;
      addBond(m, n, d2);
      break;  // an atom takes one S-S bond
    }
  }
}

void writeLists() {
  const Ssbond01& s = ssbond01;
  const int out = kanal00.kanalRunOut;
  writeLog("SS residue list:");
  for (int k = 1; k <= s.nCYSres; ++k)
    writeFmt(out, "(a40,i4,1x,i4,1x,a4)", "initMolecTopSeq01: cysResList:", k, s.cysResList[k],
             pdbinfo2.resNameRes[s.cysResList[k]]);
  writeLog("SS atoms S-S bond candidates:");
  for (int k = 1; k <= s.nSSatom; ++k) {
    const int j = s.ssAtomList[k];
    writeFmt(out, "(a40,i4,1x,i4,1x,a4,1x,a4,i4,i4)", "initMolecTopSeq01: ssAtomList:", k, j,
             pdbinfo2.atomName[j], pdbinfo2.resName[j], pdbinfo3a.resNumb[j], s.ssAtUsedFlag[k]);
  }
}

}  // namespace

void getSSbonds() {
  Ssbond01& s = ssbond01;
  s.nCYSres = 0;
  s.nSSatom = 0;
  s.nSSbonds = 0;
  if (ssbond03.optSSbonds == 0) return;
  collectCandidates();
  writeLists();
  // Fewer than two candidates leave nSSbonds at 0, and the loop at the end then inserts nothing.
  if (s.nSSatom >= 2 && option_par.OPT_pdbInp == 1) pairNearestCandidates();
  else if (s.nSSatom >= 2) pairCandidates();
  writeLog("initMolecTopSeq01: SS bonds list:nSSbonds=", s.nSSbonds);
  if (s.nSSbonds > 0) {
    writeLog("nSS  ia1  Name  Res  ia2  Name  Res ssBondDist0");
    for (int b = 1; b <= s.nSSbonds; ++b) {
      const int i = s.ssBondList[b][1], j = s.ssBondList[b][2];
      writeFmt(kanal00.kanalRunOut, "(i3,1x,2(i5,1x,a4,1x,a4,1x,i4),f8.3)", b, i,
               pdbinfo2.atomName[i], pdbinfo2.resName[i], pdbinfo3a.resNumb[i], j,
               pdbinfo2.atomName[j], pdbinfo2.resName[j], pdbinfo3a.resNumb[j], s.ssBondDist0[b]);
    }
  }
  // Bonds are inserted in list order, after the logging. Each insertion moves the later runs, so
  // startPairL12 is read afresh on every call.
  Pair1234& p = pair1234;
  for (int b = 1; b <= s.nSSbonds; ++b)
    insert12bond(s.ssBondList[b][1], s.ssBondList[b][2], pdbinfo3a.natom, p.nPairL12,
                 p.startPairL12, std::span<int>(p.pair12List));
}

}  // namespace zx
