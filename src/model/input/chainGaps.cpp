/*
 * Splits the chains in the molecule tables wherever two residues listed in a row are not
 * peptide-linked, and reports HETATM residues whose C or N sits at a chain end. The HETATM part
 * keeps state across calls: clearHetatmLinks empties it, noteHetatmAtom collects per-residue C and
 * N coordinates line by line, and warnHetatmAtChainEnds later tests them against the first N and
 * last C of each chain in pdbinfo3e. Both tests need the atom range of every residue, the last
 * included, in pdbinfo3b.
 */
#include "model/input/chainGaps.h"

#include <cmath>
#include <cstdlib>

#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// The first atom of residue r named `name`, 0 when there is none.
int atomOfResidue(int r, const char* name) {
  // Scans the residue's inclusive atom range in order, so a repeated name yields its
  // lowest-numbered atom.
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == name) return i;
  return 0;
}

// The C and N of a HETATM residue.
struct HetLink {
  Text<4> resName;
  Text<6> resId;
  // Indexed 1..3 like the rows of at3, element 0 unused; hasC and hasN say which point was
  // actually filled.
  float c[3 + 1], n[3 + 1];
  bool hasC, hasN;
};
// Filled slots are 1..nHetLinks; hetLinksFull makes the overflow warning appear once.
thread_local HetLink hetLinks[nresMAX + 1];
thread_local int nHetLinks = 0;
thread_local bool hetLinksFull = false;

float distanceTo(int i, const float* x) {
  const float* a = at3(pdbinfo4.atomXYZ, i);
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (a[k] - x[k]) * (a[k] - x[k]);
  return std::sqrt(s);
}

}  // namespace

float atomDistance(int i, int j) {
  const float* a = at3(pdbinfo4.atomXYZ, i);
  const float* b = at3(pdbinfo4.atomXYZ, j);
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(s);
}

std::string lengthText(float d) {
  std::string t = formatRec("(f10.2)", d);
  return t.substr(t.find_first_not_of(' '));
}

void clearHetatmLinks() {
  nHetLinks = 0;
  hetLinksFull = false;
}

// Lines under 54 characters cannot hold all three coordinate fields and are skipped, as are
// waters. A new slot opens only when columns 22-27 differ from the last slot's, so a residue whose
// atoms are not consecutive gets a second slot.
void noteHetatmAtom(std::string_view line) {
  if (line.size() < 54 || line.substr(17, 3) == "HOH") return;
  const Text<4> name = Text<4>(line.substr(12, 4));
  const bool isC = name == " C  ", isN = name == " N  ";
  if (!isC && !isN) return;
  const Text<6> resId(line.substr(21, 6));
  if (nHetLinks == 0 || !(hetLinks[nHetLinks].resId == resId)) {
    if (nHetLinks + 1 > nresMAX) {
      if (!hetLinksFull) writeLog("readPDB05: more HETATM residues than ", nresMAX, ": the rest are not checked against the chain ends");
      hetLinksFull = true;
      return;
    }
    HetLink& h = hetLinks[++nHetLinks];
    h.resName = Text<4>(line.substr(17, 4));
    h.resId = resId;
    h.hasC = h.hasN = false;
  }
  HetLink& h = hetLinks[nHetLinks];
  // Parsed into a scratch array first, so a field without a number leaves an earlier C or N point
  // untouched.
  float x[3 + 1] = {};
  for (size_t k = 0; k < 3; ++k) {
    const std::string f(line.substr(30 + 8 * k, 8));
    char* end = nullptr;
    x[k + 1] = std::strtof(f.c_str(), &end);
    if (end == f.c_str()) return;  // no number: the atom is not checked
  }
  for (int k = 1; k <= 3; ++k) (isC ? h.c : h.n)[k] = x[k];
  (isC ? h.hasC : h.hasN) = true;
}

// A distance exactly equal to maxPeptideBond counts as bonded. The C-to-first-N test is tried
// before the N-to-last-C test, and the break stops at the first chain that matches, so each HETATM
// residue is reported once. Chains with an empty or inverted residue range are skipped.
std::string warnHetatmAtChainEnds(const Text<6>* resId) {
  const Pdbinfo3e& e = pdbinfo3e;
  int nBonded = 0;
  std::string named;  // the first few, for standard output
  for (int k = 1; k <= nHetLinks; ++k) {
    const HetLink& h = hetLinks[k];
    for (int c = 1; c <= e.nCha; ++c) {
      const int first = e.startResInCha[c], last = e.stopResInCha[c];
      if (first < 1 || last < first) continue;
      const int n = atomOfResidue(first, "N"), cc = atomOfResidue(last, "C");
      const char* end = nullptr;
      int r = 0, atom = 0;
      if (h.hasC && n != 0 && !(distanceTo(n, h.c) > maxPeptideBond)) end = "begins", r = first, atom = n;
      else if (h.hasN && cc != 0 && !(distanceTo(cc, h.n) > maxPeptideBond)) end = "ends", r = last, atom = cc;
      if (end == nullptr) continue;
      writeLog("WARNING! readPDB05: the HETATM residue ", pdbResidueLabel(h.resName, h.resId), " is bonded to ",
               pdbinfo2.atomName[atom].trimmed(), " of ", pdbResidueLabel(pdbinfo2.resNameRes[r], resId[r]), " (",
               lengthText(distanceTo(atom, atom == n ? h.c : h.n)), " A) but only ATOM records are read: it is left out, ",
               "and the chain ", end, " without it");
      // Only the first three residues are named; a fourth adds ", ..." below.
      if (++nBonded <= 3) named += (nBonded > 1 ? ", " : "") + pdbResidueLabel(h.resName, h.resId);
      break;
    }
  }
  if (nBonded == 0) return std::string();
  if (nBonded > 3) named += ", ...";
  return std::to_string(nBonded) + " HETATM residue" + (nBonded == 1 ? "" : "s") + " bonded to a chain end (" +
                named + ") left out: those chain ends become charged termini; to keep a cap or a modified residue, "
                "convert it before the run, e.g. with PDBFixer (fixer.findNonstandardResidues(), then "
                "fixer.replaceNonstandardResidues())";
}

// For example, first 5 and last 7 give 5 BEG, 6 INT, 7 FIN; first equal to last gives ISO.
void typeChainByPosition(int first, int last) {
  for (int r = first; r <= last; ++r)
    pdbinfo3b.resTypeREseq[r] = first == last ? "ISO      "
                                : r == first  ? "BEG      "
                                : r == last   ? "FIN      "
                                              : "INT      ";
}

// Position 1 of resId is the chain letter and 2-6 the number and insertion code; a blank chain
// prints as ' ', so "A  29 " with LYS gives "LYS 29 of chain A".
std::string pdbResidueLabel(const Text<4>& resName, const Text<6>& resId) {
  Text<5> number(resId.view().substr(1, 5));  // residue number and insertion code
  std::string n(number.trimmed());
  n.erase(0, n.find_first_not_of(' '));
  const char chain = resId.at(1);
  return std::string(resName.trimmed()) + " " + n + " of chain " + (chain == ' ' ? std::string("' '") : std::string(1, chain));
}

// Chains are walked from the last, and residues inside a chain from the end, so after a split at r
// the residues still to test keep chain index c. For example, chain 1 = 1..10 with a break between
// 4 and 5 becomes 1..4 and 5..10, and the old chain 2 moves to 3.
int splitChainsAtGaps(const Text<6>* resId, int nresCap) {
  Pdbinfo3e& e = pdbinfo3e;
  int nBreaks = 0;
  // chains in place, from the last: a split shifts only the chains after it
  for (int c = e.nCha; c >= 1; --c) {
    const int first = e.startResInCha[c], last = e.stopResInCha[c];
    for (int r = last - 1; r >= first; --r) {
      const int ic = atomOfResidue(r, "C"), in = atomOfResidue(r + 1, "N");
      if (ic == 0 || in == 0) continue;
      const float d = atomDistance(ic, in);
      if (!(d > maxPeptideBond)) continue;
      // Checked before any shift, so chain index nCha+1 never exceeds nresCap+1.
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
      ++nBreaks;
      e.startResInCha[c + 1] = r + 1;
      e.stopResInCha[c + 1] = e.stopResInCha[c];
      e.stopResInCha[c] = r;
      // Keeps the start past the last chain one beyond its stop; the atom ranges of the chains are
      // not touched here.
      e.startResInCha[e.nCha + 1] = e.stopResInCha[e.nCha] + 1;
      // Both halves are retyped because the old inner residues r and r+1 have become a FIN and a
      // BEG.
      typeChainByPosition(r + 1, e.stopResInCha[c + 1]);
      typeChainByPosition(e.startResInCha[c], r);
    }
  }
  return nBreaks;
}

}  // namespace zx
