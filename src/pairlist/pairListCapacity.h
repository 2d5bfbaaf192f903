// The pair lists checked against their capacities at set-up: the entries each list of the
// moving atoms (and of the ligand) will need, counted on the start coordinates by the rules
// of the builds, so that a run whose cut-offs pass a capacity stops before its first energy,
// naming the count needed, the capacity and the cut-off to lower, with the largest value of
// it that fits.
#pragma once
#include "pairlist/pairRules.h"

namespace zx {

// Entries of the V, C and S lists of one driving atom list, and how they grow with the
// cut-offs: the owned pairs left in V and C, and the S pairs, counted by distance in bins of
// pairBinWidth up to the largest range counted.
constexpr float pairBinWidth = 0.05f;  // Å
constexpr int nPairBinMAX = 1100;      // bins up to 55 Å, past the largest range the keywords allow

struct PairListNeeds {
  int v, c, s;  // entries the V, C and S lists need
  int belowCL;       // owned pairs of V and C closer than the C range, d² <= (rcutV - drC)²
  int vcBin[nPairBinMAX + 1];  // owned V and C pairs with d in bin b (d/pairBinWidth)
  int sBin[nPairBinMAX + 1];   // S pairs with d in bin b
};

// Counts on xyz the entries the lists of `atoms` need at the cut-offs rcutV, rcutC, rcutS
// with the buffers drV, drC, drS (the raised values a build uses), the S list only when
// countS: as the builds count them (every V and C pair once, in its owner's run; S in both
// runs). The count is exact; the bins cover distances below 55 Å.
void countPairListNeeds(const ListAtoms& atoms, float rcutV, float rcutC, float rcutS, float drV,
                        float drC, float drS, bool countS, PairListNeeds& need);

// Largest cut-off r (in steps of 0.1 Å, from below `from` down to `least`) whose range of
// distances below r + dr holds at most `capacity` of the pairs counted in bins (less
// `below`, the pairs under the range); 0 when none fits. Conservative: a bin counts whole
// when its start lies in the range.
float largestFittingCutoff(const int* bins, int below, float dr, int capacity,
                           float from, float least);

// At set-up, when a stage will build the lists (single energy, minimisation, dynamics, the
// free-energy table): the V, C and S lists of the moving atoms and, with a ligand, those of
// the ligand, counted on the working coordinates; a list that needs more than its capacity
// stops the run with "Error:" naming the list, the count needed, the capacity, the cut-offs
// and the largest value of the one to lower that fits. The count of each list is logged.
void checkPairListCapacities();

}  // namespace zx
