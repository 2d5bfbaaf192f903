/*
 * Finds chain breaks by measuring the distance from the C of each residue to the N of the next
 * residue of its chain (pdbinfo4 coordinates, pdbinfo3b atom ranges). Each break splits a chain of
 * pdbinfo3e into two, and both pieces are retyped by position. Chains are walked from the last one
 * and residues from the end of each chain, so a split only shifts the chain entries after it.
 * Later splits then fall inside the shortened chain c. pdbResidueLabel builds the residue names
 * used in the warnings.
 */
#include "model/chainGaps.h"

#include <cmath>

#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// The first atom of residue r named `name`, 0 when there is none.
int atomOfResidue(int r, const char* name) {
  // Atom numbers start at 1, so 0 can mean "none"; an empty range returns 0.
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == name) return i;
  return 0;
}

float distance(int i, int j) {
  const float* a = at3(pdbinfo4.atomXYZ, i);
  const float* b = at3(pdbinfo4.atomXYZ, j);
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(s);
}

// A length in Å with two decimals.
std::string lengthText(float d) {
  std::string t = formatRec("(f10.2)", d);
  // Strips the leading blanks of the fixed-width field: 2.5 gives "      2.50", which becomes
  // "2.50".
  return t.substr(t.find_first_not_of(' '));
}

}  // namespace

// A one-residue chain is tested first, so it becomes ISO rather than BEG.
void typeChainByPosition(int first, int last) {
  for (int r = first; r <= last; ++r)
    pdbinfo3b.resTypeREseq[r] = first == last ? "ISO      "
                                : r == first  ? "BEG      "
                                : r == last   ? "FIN      "
                                              : "INT      ";
}

std::string pdbResidueLabel(const Text<4>& resName, const Text<6>& resId) {
  // The first column is the chain; the next five are the number and insertion code, so "A  29 "
  // gives "29".
  Text<5> number(resId.view().substr(1, 5));  // residue number and insertion code
  std::string n(number.trimmed());
  n.erase(0, n.find_first_not_of(' '));
  const char chain = resId.at(1);
  return std::string(resName.trimmed()) + " " + n + " of chain " + (chain == ' ' ? std::string("' '") : std::string(1, chain));
}

void splitChainsAtGaps(const Text<6>* resId, int nresCap) {
  Pdbinfo3e& e = pdbinfo3e;
  // chains in place, from the last: a split shifts only the chains after it
  for (int c = e.nCha; c >= 1; --c) {
    const int first = e.startResInCha[c], last = e.stopResInCha[c];
    // Runs from the end, so after a split at r chain c ends at r and the residues still to test
    // stay inside it.
    for (int r = last - 1; r >= first; --r) {
      const int ic = atomOfResidue(r, "C"), in = atomOfResidue(r + 1, "N");
      if (ic == 0 || in == 0) continue;
      const float d = distance(ic, in);
      // The negated test also skips a NaN distance.
      if (!(d > maxPeptideBond)) continue;
      if (e.nCha + 1 > nresCap) {
        writeLog("ERROR!:pdbRead: nresMAX is low for the chains after the chain breaks !");
        writeErrorRecord(" (-c file) has too many chains with its chain breaks, increase param nresMAX ! in xyzPDBsize file ");
        stopFatal();
      }
      writeLog("WARNING! readPDB05: chain break: C of ", pdbResidueLabel(pdbinfo2.resNameRes[r], resId[r]), " and N of ",
               pdbResidueLabel(pdbinfo2.resNameRes[r + 1], resId[r + 1]), " are ", lengthText(d),
               " A apart (more than ", lengthText(maxPeptideBond), " A): the chain ends there, each side gets its terminal form");
      // chain c becomes first..r and r+1..stop; the chains after it move up by one
      for (int k = e.nCha; k > c; --k) {
        e.startResInCha[k + 1] = e.startResInCha[k];
        e.stopResInCha[k + 1] = e.stopResInCha[k];
      }
      ++e.nCha;
      e.startResInCha[c + 1] = r + 1;
      e.stopResInCha[c + 1] = e.stopResInCha[c];
      e.stopResInCha[c] = r;
      // Keeps the sentinel: the start after the last chain is its stop plus one.
      e.startResInCha[e.nCha + 1] = e.stopResInCha[e.nCha] + 1;
      // Example: chain 1..10 broken between 4 and 5 becomes 1..4 (BEG INT INT FIN) and 5..10 (BEG,
      // INT..., FIN).
      typeChainByPosition(r + 1, e.stopResInCha[c + 1]);
      typeChainByPosition(e.startResInCha[c], r);
    }
  }
}

}  // namespace zx
