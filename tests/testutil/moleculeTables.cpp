/*
 * Checks the molecule tables as gtest assertion results. Residues must tile atoms 1..natom in
 * order, with each atom's resNumb matching its residue, and chains and molecules must be abutting
 * runs of residues whose atom ranges follow from those residues. The first broken rule is returned
 * as a failure carrying its numbers. The file also reads a test-data PDB file into the tables.
 */
#include "moleculeTables.h"

#include "model/input/readPDB05.h"
#include "records/xyzPDBinfo.h"
#include "testState.h"

namespace zxtest {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// A table of runs of residues: chains or molecules.
AssertionResult runsHold(const char* what, int n, const int* startRes, const int* stopRes, const int* startAt,
                         const int* stopAt, bool covers) {
  const zx::Pdbinfo3b& b = zx::pdbinfo3b;
  if (n < 0 || n > zx::nresMAX) return AssertionFailure() << what << " count " << n << " outside 0.." << zx::nresMAX;
  // Each run must start right after the previous run's stop residue, so the runs 1..10, 11..10
  // (empty) and 11..20 pass, while a gap or an overlap fails here.
  int next = 1;  // the residue the next run must start at
  for (int c = 1; c <= n; ++c) {
    if (startRes[c] != next)
      return AssertionFailure() << what << " " << c << " starts at residue " << startRes[c] << ", expected " << next;
    if (stopRes[c] < startRes[c] - 1 || stopRes[c] > b.nres)
      return AssertionFailure() << what << " " << c << " residue range " << startRes[c] << ".." << stopRes[c];
    // An empty run has stopRes = startRes - 1 and must likewise have stopAt = startAt - 1; with no
    // residues there is nothing to compare its atoms with.
    if (stopRes[c] >= startRes[c]) {
      if (startAt[c] != b.startAtInRes[startRes[c]] || stopAt[c] != b.stopAtInRes[stopRes[c]])
        return AssertionFailure() << what << " " << c << " atoms " << startAt[c] << ".." << stopAt[c]
                                  << " but its residues hold " << b.startAtInRes[startRes[c]] << ".."
                                  << b.stopAtInRes[stopRes[c]];
    } else if (stopAt[c] != startAt[c] - 1) {
      return AssertionFailure() << what << " " << c << " is empty but has atoms " << startAt[c] << ".." << stopAt[c];
    }
    next = stopRes[c] + 1;
  }
  // Only when the table must cover every residue does the last run have to stop at nres; otherwise
  // trailing residues may lie outside every run.
  if (covers && next != b.nres + 1)
    return AssertionFailure() << what << "s end at residue " << next - 1 << " of " << b.nres;
  return AssertionSuccess();
}

}  // namespace

AssertionResult moleculeTablesHold(TableCover cover) {
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  const zx::Pdbinfo3b& b = zx::pdbinfo3b;
  const zx::Pdbinfo3e& e = zx::pdbinfo3e;
  if (a.natom < 0 || a.natom > zx::atomMAX) return AssertionFailure() << "natom " << a.natom << " outside capacity";
  if (b.nres < 0 || b.nres > zx::nresMAX) return AssertionFailure() << "nres " << b.nres << " outside capacity";
  if (b.nres > 0 && b.startAtInRes[1] != 1) return AssertionFailure() << "startAtInRes(1) = " << b.startAtInRes[1];
  for (int i = 1; i <= b.nres; ++i) {
    // This reads startAtInRes[i + 1], so the table holds an entry for nres + 1, which the check
    // after the loop pins to natom + 1.
    if (b.stopAtInRes[i] != b.startAtInRes[i + 1] - 1)
      return AssertionFailure() << "residue " << i << " stops at " << b.stopAtInRes[i] << ", residue " << i + 1
                                << " starts at " << b.startAtInRes[i + 1];
    for (int at = b.startAtInRes[i]; at <= b.stopAtInRes[i]; ++at)
      if (a.resNumb[at] != i) return AssertionFailure() << "atom " << at << " has resNumb " << a.resNumb[at] << ", in residue " << i;
  }
  if (b.nres > 0 && b.startAtInRes[b.nres + 1] != a.natom + 1)
    return AssertionFailure() << "startAtInRes(nres+1) = " << b.startAtInRes[b.nres + 1] << ", natom = " << a.natom;
  if (b.nres == 0 && a.natom != 0) return AssertionFailure() << a.natom << " atoms in no residue";
  AssertionResult chains =
      runsHold("chain", e.nCha, e.startResInCha, e.stopResInCha, e.startAtInCha, e.stopAtInCha, cover.chains);
  // Chains are checked before molecules, so a molecule failure is reported only when the chains
  // hold.
  if (!chains) return chains;
  return runsHold("molecule", e.nMol, e.startResInMol, e.stopResInMol, e.startAtInMol, e.stopAtInMol, cover.molecules);
}

void readTestStructure(const std::string& pdbName, int hRead) {
  zx::readPDB05(testDataPath("pdb/" + pdbName), zx::atomMAX, zx::nresMAX, hRead);
}

}  // namespace zxtest
