/*
 * Finds disulfide bridges among the CYS residues of the read molecule by SG-SG distance, and
 * renames both residues CYX in the molecule tables and in the completion work set.
 * nameBridgedCysteines collects one SG atom per CYS residue. bridgedPairs then pairs those atoms
 * as mutual nearest neighbours under the squared limit. Each bridge is logged and compared with
 * the SSBOND records before any renaming, so labels still show the names as read.
 */
#include "model/completion/disulfideForm.h"

#include <string>

#include "model/input/chainGaps.h"
#include "model/input/readPDB05.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

namespace {

// r1 and r2 are residue indices of the molecule tables; d is the SG-SG distance from atomDistance.
struct Bridge {
  int r1, r2;
  float d;
};

// The SG of residue r, 0 when it has none.
int sgOf(int r) {
  // Only the residue's own atom range is scanned, and the first SG found is returned.
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == "SG  ") return i;
  return 0;
}

std::string label(int r) { return pdbResidueLabel(pdbinfo2.resNameRes[r], pdbResidueId(r)); }

// Residue r renamed CYX in the molecule tables and the work set.
void renameResidue(int r) {
  const Text<4> form = "CYX ";
  pdbinfo2.resNameRes[r] = form;
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i) {
    pdbinfo2.resName[i] = form;
    // Only characters 1..4 of the 8-character extended name are overwritten; the rest are kept.
    for (int k = 1; k <= 4; ++k) pdbinfo2.resNameEx[i].at(k) = form.at(k);
  }
  // The work set is touched only for residue indices up to addh02.nres_nh.
  if (r > addh02.nres_nh) return;
  addh01.resNameRes_nh[r] = form;
  for (int i = addh02.startAtInRes_nh[r]; i <= addh02.stopAtInRes_nh[r]; ++i) {
    addh01.resName_nh[i] = form;
    for (int k = 1; k <= 4; ++k) addh01.resNameEx_nh[i].at(k) = form.at(k);
  }
}

bool samePair(const Bridge& b, const PdbSsbond& s) {
  const Text<6> a = pdbResidueId(b.r1), c = pdbResidueId(b.r2);
  // Order within a pair does not matter, so an SSBOND record listing B - A still matches the
  // bridge A - B.
  return (a == s.res1 && c == s.res2) || (a == s.res2 && c == s.res1);
}

// "CYS 6 of chain A" from an SSBOND residue identity.
std::string recordLabel(const Text<6>& id) { return pdbResidueLabel("CYS ", id); }

// Whether a residue of that identity was read.
bool residueRead(const Text<6>& id) {
  for (int r = 1; r <= pdbinfo3b.nres; ++r)
    if (pdbResidueId(r) == id) return true;
  return false;
}

void compareWithRecords(const Bridge* bridges, int n) {
  const int nRec = pdbSsbondCount();
  for (int k = 1; k <= nRec; ++k) {
    const PdbSsbond s = pdbSsbond(k);
    bool found = false;
    for (int b = 1; b <= n && !found; ++b) found = samePair(bridges[b], s);
    if (found) continue;
    const bool read1 = residueRead(s.res1), read2 = residueRead(s.res2);
    // A record naming a residue that was not read gets a different message from one whose residues
    // were read but found unbridged.
    if (!read1 || !read2)
      writeLog("WARNING! disulfides: SSBOND record ", std::to_string(k), " (", recordLabel(s.res1), " - ",
               recordLabel(s.res2), "): ",
               !read1 && !read2 ? "the two residues are" : "residue " + recordLabel(read1 ? s.res2 : s.res1) + " is",
               " not in the ATOM records of the input: no bridge is made");
    else
      writeLog("WARNING! disulfides: SSBOND record ", std::to_string(k), " (", recordLabel(s.res1), " - ", recordLabel(s.res2),
               "): the two SG atoms are not within ", lengthText(ssBridgeNameDist),
               " A of each other in the ATOM records: no bridge is made");
  }
  // With no SSBOND records at all, bridges are not reported as unlisted.
  if (nRec == 0) return;
  for (int b = 1; b <= n; ++b) {
    bool listed = false;
    for (int k = 1; k <= nRec && !listed; ++k) listed = samePair(bridges[b], pdbSsbond(k));
    if (!listed)
      writeLog("WARNING! disulfides: the bridge ", label(bridges[b].r1), " - ", label(bridges[b].r2),
               " is in no SSBOND record of the file");
  }
}

}  // namespace

int bridgedPairs(const int* atoms, int n, float limit2, int* first, int* second) {
  auto d2 = [&](int k, int m) {
    const float* a = at3(pdbinfo4.atomXYZ, atoms[k]);
    const float* b = at3(pdbinfo4.atomXYZ, atoms[m]);
    float s = 0.0f;
    for (int c = 1; c <= 3; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return s;
  };
  // the nearest other atom within the limit, 0 when none
  auto nearest = [&](int k) {
    int best = 0;
    for (int m = 1; m <= n; ++m)
      if (m != k && atoms[m] != atoms[k] && d2(k, m) < limit2 && (best == 0 || d2(k, m) < d2(k, best))) best = m;
    return best;
  };
  int nPairs = 0;
  for (int k = 1; k <= n; ++k) {
    const int m = nearest(k);
    // m < k also rejects m == 0 (no partner). Example: with distances 1-2 = 2.1, 2-3 = 2.0 and 1-3
    // = 3.0, nearest(1) = 2 but nearest(2) = 3, so atom 1 stays unpaired. The pair (2,3) is taken
    // at k = 2, and k = 3 skips since m = 2 < 3.
    if (m < k || nearest(m) != k) continue;  // each pair once, from its first atom
    ++nPairs;
    first[nPairs] = k;
    second[nPairs] = m;
  }
  return nPairs;
}

void nameBridgedCysteines() {
  if (!(ssbond02.ssResName == "CYX ")) return;
  // At most one SG per residue is collected, so nSg ≤ nres ≤ nresMAX, and the pair count is at
  // most nSg/2.
  thread_local int sg[nresMAX + 1], resOf[nresMAX + 1], p1[nresMAX + 1], p2[nresMAX + 1];
  thread_local Bridge bridges[nresMAX + 1];
  const int nres = pdbinfo3b.nres;
  int nSg = 0;
  for (int r = 1; r <= nres; ++r) {
    const int a = pdbinfo2.resNameRes[r] == "CYS " ? sgOf(r) : 0;
    if (a == 0) continue;
    sg[++nSg] = a;
    resOf[nSg] = r;
  }
  // The limit is squared so that d2 compares without a square root; 2.5 Å gives 6.25.
  const int n = bridgedPairs(sg, nSg, ssBridgeNameDist * ssBridgeNameDist, p1, p2);
  // p1 and p2 hold positions in sg, mapped back to residues through resOf.
  for (int b = 1; b <= n; ++b) bridges[b] = {resOf[p1[b]], resOf[p2[b]], atomDistance(sg[p1[b]], sg[p2[b]])};
  for (int b = 1; b <= n; ++b) {
    const Bridge& x = bridges[b];
    writeLog("disulfides: ", label(x.r1), " - ", label(x.r2), " SG-SG ", lengthText(x.d),
             " A: both taken as CYX");
  }
  compareWithRecords(bridges, n);
  for (int b = 1; b <= n; ++b) {
    renameResidue(bridges[b].r1);
    renameResidue(bridges[b].r2);
  }
}

}  // namespace zx
