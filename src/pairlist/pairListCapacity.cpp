/*
 * Counts, before any energy, how many entries the V, C and S lists will need on the current
 * coordinates. The count follows the builds' exclusion and ownership rules, and the run stops when
 * a count passes its capacity. checkPairListCapacities picks the atom sets and capacities.
 * checkLists raises the cut-offs as a build would and calls countPairListNeeds, which scans a
 * file-scope cell grid once at the widest reach and tallies the distances into bins.
 * largestFittingCutoff then walks down those bins in 0.1 Å steps to find a cut-off that fits, and
 * capacityStop writes the report.
 */
#include "pairlist/pairListCapacity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pairlist/cellGrid.h"
#include "pairlist/nonbondListVCS.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

CellGrid grid;    // all atoms, for the count
AtomMarks marks;  // the excluded partners of the driving atom being counted, by kind
PairListNeeds moving, ligand;

// The bin is the distance divided by 0.05 Å, truncated, and capped at nPairBinMAX, so every
// distance of 55 Å or more lands in the last bin. For example, d2 = 16 gives d = 4 Å and bin 80.
int binOf(float d2) { return std::min(int(std::sqrt(d2) / pairBinWidth), nPairBinMAX); }

std::string tenths(float v) { return fixedText(v, 1); }

// The cut-offs as the first build raises them.
struct Raised {
  float v, c, s;
};
// Applies the build's raise rule to copies, so the records stay unchanged: rcutV 5, rcutC 4 and
// rcutS 8 become 6, 6 and 8.
Raised raisedCutoffs() {
  Raised r{pairlvdw.rcutV, paircl.rcutC, pairls.rcutS};
  raiseCutoffs(r.v, r.c, r.s);
  return r;
}

// One list to check: its name in the messages, the entries needed, the capacity and its
// name, and what to lower with the largest value of it that fits (0: none).
struct ListCheck {
  const char* list;
  int need;
  int capacity;
  const char* capacityName;
  const char* setting;
  float fit;
  float least;  // the smallest value the setting may take
};

[[noreturn]] void capacityStop(const char* owners, const ListCheck& c, const Raised& r) {
  writeLog(std::string("ERROR:nonbondListVCS: ") + c.capacityName + " is low!!");
  writeLog(std::string("increase param: ") + c.capacityName + ":", c.need);
  // When no value fits, the C advice also names $rcutV, because rcutC cannot go below the raised
  // rcutV.
  const std::string advice =
      c.fit > 0.0f ? "lower " + std::string(c.setting) + " to " + tenths(c.fit) + " or less"
                   : "no " + std::string(c.setting) + " of " + tenths(c.least) + " A or more fits" +
                         (std::string(c.setting) == "$rcutC" ? ": lower $rcutV" : "");
  writeErrorRecord(std::string(" nonbondListVCS: the ") + c.list + " of the " + owners + " needs " +
                   std::to_string(c.need) + " entries at $rcutV " + tenths(r.v) + " $rcutC " + tenths(r.c) +
                   ", more than its capacity of " + std::to_string(c.capacity) + " (" + c.capacityName + "): " +
                   advice);
  stopFatal();
}

void checkLists(const char* owners, const ListAtoms& atoms, PairListNeeds& n, bool countS, const int cap[3],
                const char* const capName[3]) {
  const Raised r = raisedCutoffs();
  const float drV = pairlvdw.drV, drC = paircl.drC, drS = pairls.drS;
  countPairListNeeds(atoms, r.v, r.c, r.s, drV, drC, drS, countS, n);
  writeLog(std::string("checkPairListCapacities: ") + owners + ": V, C, S entries needed:", n.v, n.c, n.s,
           " capacities:", cap[0], cap[1], cap[2]);
  if (n.v > cap[0]) {
    // V sums the owned bins from distance 0, so nothing is subtracted, and the search stops at the
    // 6 Å floor.
    const float fit = largestFittingCutoff(n.vcBin, 0, drV, cap[0], r.v, rcutVLeast);
    capacityStop(owners, {"V pair list (zone R1 and hb128)", n.v, cap[0], capName[0], "$rcutV", fit, rcutVLeast}, r);
  }
  if (n.c > cap[1]) {
    // C leaves out the pairs at or under (rcutV - drC)², so belowCL is taken off the bin sum; the
    // search stops at the raised rcutV.
    const float fit = largestFittingCutoff(n.vcBin, n.belowCL, drC, cap[1], r.c, r.v);
    capacityStop(owners, {"C pair list (Coulomb zone R2)", n.c, cap[1], capName[1], "$rcutC", fit, r.v}, r);
  }
  if (countS && n.s > cap[2]) {
    // S is lowered through $rcutV, as the message states that $rcutS equals it.
    const float fit = largestFittingCutoff(n.sBin, 0, drS, cap[2], r.s, rcutVLeast);
    capacityStop(owners, {"S pair list (solvation neighbours, $rcutS = $rcutV)", n.s, cap[2], capName[2], "$rcutV",
                          fit, rcutVLeast},
                 r);
  }
}

// The coordinates, residues, blocks and 1-2, 1-3 and 1-4 runs come from the global records; only
// the driving atoms and the ownership flags differ between the moving-atom and ligand checks.
ListAtoms listAtoms(int nDrive, const int* driveList, const int* own) {
  const Pair1234& p = pair1234;
  return {pdbinfo4.atomXYZ, pdbinfo3a.natom, nDrive, driveList, own, pdbinfo3a.resNumb, pdbinfo2.atomBlockName,
          {p.pair12List, p.startPairL12, p.nPairL12}, {p.pair13List, p.startPairL13, p.nPairL13},
          {p.pair14List, p.startPairL14, p.nPairL14}};
}

}  // namespace

void countPairListNeeds(const ListAtoms& atoms, float rcutV, float rcutC, float rcutS, float drV, float drC,
                        float drS, bool countS, PairListNeeds& need) {
  // Zeroed first, so an empty driving list or atom set reports no need at all.
  need = PairListNeeds{};
  if (atoms.nDrive <= 0 || atoms.natom <= 0) return;
  const float VL = (rcutV + drV) * (rcutV + drV), CL = (rcutV - drC) * (rcutV - drC);
  const float CH = (rcutC + drC) * (rcutC + drC), SL = (rcutS + drS) * (rcutS + drS);
  // A single scan serves every list: its reach is the widest of the V, C and, when counted, S
  // thresholds; CL is only a lower bound.
  const float reach2 = std::max(std::max(VL, CH), countS ? SL : 0.0f);
  const float reach = std::sqrt(reach2);
  CellGrid& g = grid;
  fillCellGrid(g, atoms.xyz, atoms.natom, atoms.own, atoms.resNumb);
  marks.clear(atoms.natom);
  int span[4];
  for (int k = 1; k <= 3; ++k) span[k] = cellSpan(g, k, reach);
  for (int m = 1; m <= atoms.nDrive; ++m) {
    const int i = atoms.driveList[m];
    const float* xi = at3(atoms.xyz, i);
    const int fi = atoms.own[i];
    forEachExcluded(i, atoms.natom, atoms.ex12, atoms.ex13, atoms.ex14,
                    [&](int p, unsigned kind) { marks.add(p, m, kind); });
    const int* ci = g.atomCell[i];
    const int x0 = std::max(1, ci[1] - span[1]), x1 = std::min(g.nmax[1], ci[1] + span[1]);
    const int y0 = std::max(1, ci[2] - span[2]), y1 = std::min(g.nmax[2], ci[2] + span[2]);
    const int z0 = std::max(1, ci[3] - span[3]), z1 = std::min(g.nmax[3], ci[3] + span[3]);
    for (int cz = z0; cz <= z1; ++cz)
      for (int cy = y0; cy <= y1; ++cy) {
        // Takes the whole row x0..x1 as one slot range, because the cells of a row are consecutive
        // in cellStart. The row is not narrowed by the reach left, so the extra atoms only fail
        // the d2 test below.
        const int s0 = g.cellStart[cellNumber(g, x0, cy, cz)], s1 = g.cellStart[cellNumber(g, x1, cy, cz) + 1];
        for (int slot = s0; slot < s1; ++slot) {
          const int j = g.slotAtom[slot];
          if (j == i) continue;
          const float* xj = at3(g.slotXYZ, slot);
          const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
          const float d2 = dx * dx + dy * dy + dz * dz;
          if (d2 >= reach2) continue;
          // S is counted before the exclusions and ownership, because S keeps every pair in both
          // runs.
          if (countS && d2 < SL) {
            ++need.s;
            ++need.sBin[binOf(d2)];
          }
          if (excludedKinds(marks.of(j, m), d2) || inOneBBlock(i, j, atoms.resNumb, atoms.block)) continue;
          if (!ownsPair(i, j, fi, atoms.own[j])) continue;
          // Every owned pair within the reach is binned, so largestFittingCutoff can sum any V or
          // C range.
          ++need.vcBin[binOf(d2)];
          if (d2 < VL) ++need.v;
          // Pairs at or under CL are in V but not in C, and their count lets the C fit subtract
          // them; a pair with CL < d2 < VL counts in both V and C.
          if (d2 <= CL) ++need.belowCL;
          else if (d2 < CH) ++need.c;
        }
      }
  }
}

float largestFittingCutoff(const int* bins, int below, float dr, int capacity, float from,
                           float least) {
  // Tries each tenth below from, down to least: from 6.25 and least 6 give t = 62, 61, 60, that is
  // r = 6.2, 6.1, 6.0.
  for (int t = int(std::ceil(from * 10.0f)) - 1; t >= int(least * 10.0f + 0.5f); --t) {
    const float r = float(t) / 10.0f;
    int n = -below;
    // Sums the bins whose start b × 0.05 lies below r + dr; a bin that straddles the end counts
    // whole, so the sum can only be too high.
    for (int b = 0; b <= nPairBinMAX && float(b) * pairBinWidth < r + dr; ++b) n += bins[b];
    if (n <= capacity) return r;
  }
  // 0 means no tenth fits, and capacityStop then reports the least value instead.
  return 0.0f;
}

void checkPairListCapacities() {
  const OptionPar& o = option_par;
  const bool buildsLists = o.OPT_engCalc == 1 || o.OPT_engOptim == 1 || o.OPT_doZOvu == 1 ||
                           (o.OPT_EssModeAnalys == 1 && o.OPT_FreeEnergy == 1);
  if (!buildsLists) return;
  // Each moving-atom capacity is the smaller of the record's value and the constant.
  const int capMoving[3] = {std::min(pairlvdw.nnbpLVMAX, nnbpLVMAX), std::min(paircl.nnbpLCMAX, nnbpLCMAX),
                            std::min(pairls.nnbpLSMAX, nnbpLSMAX)};
  const char* const namesMoving[3] = {"nnbpLVMAX", "nnbpLCMAX", "nnbpLSMAX"};
  checkLists("moving atoms", listAtoms(moveatom.nmoveatom, moveatom.moveAtomList, moveatom.mvFlag), moving,
             sPairListWanted(), capMoving, namesMoving);
  // The ligand lists are checked only when a ligand exists, and their S count is always taken.
  if (liginfo03.nAtomInLig > 0) {
    const int capLig[3] = {nnbpLVLigMAX, nnbpLCLigMAX, nnbpLSLigMAX};
    const char* const namesLig[3] = {"nnbpLVLigMAX", "nnbpLCLigMAX", "nnbpLSLigMAX"};
    checkLists("ligand atoms", listAtoms(liginfo03.nAtomInLig, liginfo03.atomInLigList, liginfo03.ligAtomFlag),
               ligand, true, capLig, namesLig);
  }
}

}  // namespace zx
