// initRestr1AtList, initRestr1MHWAtList, initRestr1RHWAtList: the atom lists, reference
// positions, weights and constants of the positional restraints and the wells.
#include <algorithm>
#include <string>

#include "model/definitions/restraintDefs.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// A segment range outside 1..nres: the messages of the list builder, then the stop.
void checkListRange(const char* routine, const char* file, int s, int first, int last) {
  // Both ends must lie in 1..nres, whatever their order: with nres = 100 the segment 5..120 stops
  // the run, while 30..10 passes here and is left to the callers.
  const int nres = pdbinfo3b.nres;
  if (first >= 1 && first <= nres && last >= 1 && last <= nres) return;
  writeLog(std::string("ERROR!") + routine + ": WRONG! resNumb of restSegm:", s,
           " resNst, resNfin:", first, last);
  writeLog(std::string(" correct file: ") + file + " ", " are out of 1-nREs range !!! nres = ",
           nres);
  writeErrorRecord(" restraint segment", s, " of ", file, ": residues", first, last,
                   " are out of 1-nres, nres =", nres);
  stopFatal();
}

// One more entry must fit a list of capacity cap.
void checkListCapacity(const char* routine, int n, int cap, const char* list) {
  // n is the count before the new entry, so a list holds at most cap entries: with cap = 3, n = 3
  // stops.
  if (n < cap) return;
  // The capacity is named nresMAX only when cap equals it, otherwise atomMAX.
  stopDefinition(routine, std::string("more than ") + std::to_string(cap) + " entries in " +
                                list + " (capacity " + (cap == nresMAX ? "nresMAX" : "atomMAX") +
                                ")");
}

}  // namespace

void initRestr1AtList(const RestrSegTable& seg, const Text<restrSelTextLen>* selText,
                      Restr1inf01& r) {
  const char* const routine = "initRestr1AtList";
  // The count is reset before the empty-table return, so a table with no segments leaves an empty
  // list rather than the previous one.
  r.nRestr1atom = 0;
  writeLog("define initRestr1AtList ...");
  writeLog("pBBatNameList:", "CA  ", "C   ", "O   ", "N   ");
  if (seg.nSeg == 0) return;

  const float* xyz = pdbinfo4.atomXYZ;
  for (int s = 1; s <= seg.nSeg; ++s) {
    writeLog("define initRestr1AtList ...");
    writeLog("ip:", s, " resRest1AtLine(ip):", selText[s]);
    // The ends of segment s are the pair resEnd[2s-1], resEnd[2s]: segment 2 reads resEnd[3] and
    // resEnd[4].
    const int first = seg.resEnd[2 * s - 1], last = seg.resEnd[2 * s];
    // The range is checked before the reversed-segment skip, so even a segment that adds nothing
    // must name residues in 1..nres.
    checkListRange(routine, "restrA1.inp", s, first, last);
    const AtomSelection sel = parseAtomSelection(selText[s]);
    if (first > last) continue;
    // before marks where this segment's entries begin, for the test that it added any.
    const int before = r.nRestr1atom;
    // Atoms run from the first atom of residue first to the last atom of residue last, so the
    // segment spans every atom numbered between them.
    for (int j = pdbinfo3b.startAtInRes[first]; j <= pdbinfo3b.stopAtInRes[last]; ++j) {
      if (!atomSelected(sel, pdbinfo2.atomName[j])) continue;
      checkListCapacity(routine, r.nRestr1atom, atomMAX, "restr1atomList");
      const int k = ++r.nRestr1atom;
      r.restr1atomList[k] = j;
      for (int c = 1; c <= 3; ++c) at3(r.refPos, k)[c] = at3(xyz, j)[c];
      // An atom whose name has 'H' at position 1 stays in the list with constant 0; every other
      // atom gets the shared restr1AtConst.
      r.restr1AtConstList[k] = pdbinfo2.atomName[j].at(1) == 'H' ? 0.0f : r.restr1AtConst;
    }
    // A record that restrains nothing is a slip in its selection (an atom name not there).
    if (r.nRestr1atom == before) {
      std::string text(selText[s].trimmed());
      // Leading blanks are dropped for the message; an all-blank selection leaves an empty text,
      // as min keeps the erase within the string.
      text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
      stopDefinition(routine, std::string(restr1inf00.restr1File.trimmed()) + ": RESTAT record " +
                                  std::to_string(s) + " (residues " + std::to_string(first) +
                                  " to " + std::to_string(last) + ", selection \"" + text +
                                  "\") selects no atom of the molecule");
    }
  }

  writeLog("initRestr1AtList: nRestr1Seg:", seg.nSeg);
  writeLog("nRestr1atom :", r.nRestr1atom);
  writeLog("i    restr1atomList: restr1AtConst: ");
  for (int k = 1; k <= r.nRestr1atom; ++k) {
    const int j = r.restr1atomList[k];
    // One line per entry: list index, atom index, atom and residue name, residue number and
    // constant.
    writeFmt(kanal00.kanalRunOut, "(2i6,1x,a4,1x,a4,i4,1x,f6.3)", k, j, pdbinfo2.atomName[j],
             pdbinfo2.resName[j], pdbinfo3a.resNumb[j], r.restr1AtConstList[k]);
  }
  writeLog("initRestr1AtList: Finish:");
}

void initRestr1MHWAtList(const RestrSegTable& seg, Restr1hw01& r) {
  const char* const routine = "initRestr1MHWAtList";
  // Count and centre are cleared first, so an empty table or a massless group leaves a zero centre
  // and no atoms.
  r.nRestr1HWatom = 0;
  for (int c = 1; c <= 3; ++c) r.ref1MolPos[c] = 0.0f;
  if (seg.nSeg == 0) return;

  for (int s = 1; s <= seg.nSeg; ++s) {
    const int first = seg.resEnd[2 * s - 1], last = seg.resEnd[2 * s];
    checkListRange(routine, "restr1Mol.inp", s, first, last);
    if (first > last) continue;
    // Every atom of the segment joins the group; there is no atom selection here.
    for (int j = pdbinfo3b.startAtInRes[first]; j <= pdbinfo3b.stopAtInRes[last]; ++j) {
      checkListCapacity(routine, r.nRestr1HWatom, atomMAX, "restr1MHWatList");
      r.restr1MHWatList[++r.nRestr1HWatom] = j;
    }
  }
  const float* xyz = pdbinfo4.atomXYZ;
  float M = 0.0f;
  for (int k = 1; k <= r.nRestr1HWatom; ++k) {
    const int j = r.restr1MHWatList[k];
    const float m = pdbinfo3a.atomMass[j];
    for (int c = 1; c <= 3; ++c) r.ref1MolPos[c] += m * at3(xyz, j)[c];
    M += m;
    // The raw mass is stored now and divided by the total once all atoms are summed.
    r.atMs1MHWatList[k] = m;
  }
  // The negated test also sends a negative or NaN total down this branch.
  if (!(M > 0.0f)) {
    // The centre would divide by zero: the well holds nothing.
    writeLog("WARNING! initRestr1MHWAtList: the group of", r.nRestr1HWatom,
             " atoms has total mass", M, ": the group well is skipped");
    r.nRestr1HWatom = 0;
    for (int c = 1; c <= 3; ++c) r.ref1MolPos[c] = 0.0f;
  } else {
    // After scaling the weights sum to 1 and the centre is mass-weighted: masses 12 and 16 at x =
    // 0 and 1.4 give M = 28, weights 0.429 and 0.571, centre x = 0.8.
    const float w = 1.0f / M;
    for (int c = 1; c <= 3; ++c) r.ref1MolPos[c] *= w;
    for (int k = 1; k <= r.nRestr1HWatom; ++k) r.atMs1MHWatList[k] *= w;
  }

  writeLog("initRestr1MolAtList: nRestr1Seg:", seg.nSeg);
  writeLog("nRestr1atom :", r.nRestr1HWatom);
  writeLog("ref1MolPos :", r.ref1MolPos[1], r.ref1MolPos[2], r.ref1MolPos[3]);
  writeLog("i    restr1MHWatList atMs1MHWatList: ");
  for (int k = 1; k <= r.nRestr1HWatom; ++k)
    writeFmt(kanal00.kanalRunOut, "(2i6,f7.3)", k, r.restr1MHWatList[k], r.atMs1MHWatList[k]);
  writeLog("initRestr1MolAtList: Finish:");
}

void initRestr1RHWAtList(int nSeg, const int* resEnd, Restr1rhw03& r) {
  const char* const routine = "initRestr1RHWAtList";
  r.nRestr1ResidHW = 0;
  r.nRestr1HWResAt = 0;
  if (nSeg == 0) return;

  const float* xyz = pdbinfo4.atomXYZ;
  const float* mass = pdbinfo3a.atomMass;
  for (int s = 1; s <= nSeg; ++s) {
    const int first = resEnd[2 * s - 1], last = resEnd[2 * s];
    writeLog(" resNst, resNfin:", first, last);
    // The residue wells report a wrong range under the group well's name.
    checkListRange("initRestr1MHWAtList", "restr1.inp", s, first, last);
    // A reversed segment passes the range check and runs this loop zero times, adding no wells.
    for (int ir = first; ir <= last; ++ir) {
      const int a0 = pdbinfo3b.startAtInRes[ir], a1 = pdbinfo3b.stopAtInRes[ir];
      float M = 0.0f, centre[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int a = a0; a <= a1; ++a) {
        M += mass[a];
        for (int c = 1; c <= 3; ++c) centre[c] += mass[a] * at3(xyz, a)[c];
      }
      if (!(M > 0.0f)) {
        writeLog("WARNING! initRestr1RHWAtList: residue", ir, " has total mass", M,
                 ": its well is skipped");
        // A massless residue gets no entry, so list index k and residue number ir need not agree.
        continue;
      }
      // Residue entries are bounded by nresMAX, their atoms by atomMAX.
      checkListCapacity(routine, r.nRestr1ResidHW, nresMAX, "restr1HWResidList");
      const int k = ++r.nRestr1ResidHW;
      r.restr1HWResidList[k] = ir;
      r.restr1HWResidMass[k] = M;
      // Each residue's well centre is its own mass-weighted centre, divided by that residue's
      // total mass.
      for (int c = 1; c <= 3; ++c) at3(r.restr1HWRefResidPos, k)[c] = centre[c] / M;
      // The residue's atoms are appended in order to one shared list after its well is recorded.
      for (int a = a0; a <= a1; ++a) {
        checkListCapacity(routine, r.nRestr1HWResAt, atomMAX, "restr1HWResAtList");
        r.restr1HWResAtList[++r.nRestr1HWResAt] = a;
      }
    }
  }

  writeLog("initRestr1HWAtList: nRestr1Seg:", nSeg);
  writeLog("nRestr1HWResid :", r.nRestr1ResidHW);
  writeLog("restr1HWRefResidPos:");
  writeLog("iRes   iGlob  Mass   X Y Z C.M. ");
  for (int k = 1; k <= r.nRestr1ResidHW; ++k) {
    const float* p = at3(r.restr1HWRefResidPos, k);
    writeFmt(kanal00.kanalRunOut, "(2i6,f7.3,1x,3f7.2)", k, r.restr1HWResidList[k],
             r.restr1HWResidMass[k], p[1], p[2], p[3]);
  }
  writeLog("initRestr1RHWAtList: Finish:");
}

}  // namespace zx
