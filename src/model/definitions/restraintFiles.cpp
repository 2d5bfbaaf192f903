// readRestr1AtInf, readRestr1MolHW, readRestr1ResHW, readRestrDistA2: the restraint files.
#include <algorithm>
#include <string>

#include "model/input/defFile.h"
#include "model/definitions/restraintDefs.h"
#include "records/restrDistA2.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// Columns 7-14 hold the two residue numbers and columns 15-54 the 40-character selection text.
const char* const fmtAtSegment = "(6x,2i4,a40)";
const char* const fmtDistRec = "(A6,I6,I6,1X,F6.2,1X,F6.2)";
constexpr int unitDistRestr = 27;  // the distance-restraint file has a unit of its own
constexpr float distFieldMAX = 999.99f;  // the most an F6.2 field of the trace holds
// The columns just before each field (19 for d0, 26 for the constant) are skipped by the record
// layout.
const DefField fieldD0 = {"d0", 20, 25};
const DefField fieldK = {"constant", 27, 32};

// d0 and the constant of a "RESTA2" record; a value that begins in a skipped column (19 or
// 26) would be read without its first character.
void checkDistValues(const std::string& file, int unit, const std::string& line, float d0,
                     float k) {
  const char* const routine = "readDistRestrA2";
  // For example, a d0 written as "12.50" starting in column 19 fails here, because the reader
  // would drop its "1".
  for (const DefField* f : {&fieldD0, &fieldK})
    if (!defColumnsBlank(line, f->first - 1, f->first - 1))
      stopDefinition(routine, defFileLine(file, unit) + ": column " +
                                  std::to_string(f->first - 1) +
                                  " is not blank: the reader skips it, " + f->name +
                                  " must stand in columns " + std::to_string(f->first) + "-" +
                                  std::to_string(f->last));
  // A number without its point reads in hundredths ("  1150" as 11.50), as the layout has it.
  warnDefNoPoint(routine, file, unit, line, fieldD0, double(d0));
  warnDefNoPoint(routine, file, unit, line, fieldK, double(k));
  // d0 must be strictly positive, while a constant of 0 is accepted.
  checkDefField(routine, file, unit, line, fieldD0, double(d0), d0 > 0.0f && d0 <= distFieldMAX,
                "must be > 0 A and at most 999.99 A");
  checkDefField(routine, file, unit, line, fieldK, double(k), k >= 0.0f && k <= distFieldMAX,
                "must be >= 0 kcal/(mol*A^2) and at most 999.99");
}

// One more segment must fit the table of cap segments.
void checkSegmentCapacity(const char* routine, const std::string& file, int unit, int nSeg,
                          int cap, const char* tag) {
  // nSeg equal to cap means the next segment has no slot, so the run stops.
  if (nSeg < cap) return;
  stopDefinition(routine, defFileLine(file, unit) + ": more than " + std::to_string(cap) +
                                " " + tag + " segments (capacity nRestrSegMAX)");
}

// The "(6x,2i4)" segments of tag in the open file into seg.
void readSegments(const char* routine, const std::string& name, int unit, const char* tag,
                  int cap, RestrSegTable& seg) {
  // Each record is read, then checked for capacity, then checked for range, and is stored only
  // after all three pass.
  forEachDefRecord(unit, tag, [&](const std::string& line) {
    int first = 0, last = 0;
    readDefResiduePair(routine, name, unit, line, first, last);
    checkSegmentCapacity(routine, name, unit, seg.nSeg, cap, tag);
    checkDefResidues(routine, name, unit, first, last, true);
    ++seg.nSeg;
    seg.resEnd[2 * seg.nSeg - 1] = first;
    seg.resEnd[2 * seg.nSeg] = last;
  });
}

std::string trimmedBoth(const Text<restrSelTextLen>& text) {
  std::string s(text.trimmed());
  // When the text is all blanks, find_first_not_of gives npos, and the min with size turns it into
  // an empty string instead of a throw.
  return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
}

void clearSegments(int cap, RestrSegTable& seg) {
  seg.nSeg = 0;
  // Only resEnd[1..2·min(cap, nRestrSegMAX)] is cleared.
  std::fill(seg.resEnd + 1, seg.resEnd + 2 * std::min(cap, nRestrSegMAX) + 1, 0);
}

}  // namespace

void readRestr1AtInf(const Text<60>& file, int cap, RestrSegTable& seg,
                     Text<restrSelTextLen>* selText) {
  // The capacity is bounded by the table size nRestrSegMAX whatever cap is passed in.
  cap = std::min(cap, nRestrSegMAX);
  clearSegments(cap, seg);
  const std::string name = defFileName(file.view());
  writeLog("readRestrAtInfo: restFile:", file);
  if (!fileExists(name)) {
    writeFmt(kanal00.kanalRunOut, "(a30,a20,a15)", "WARNING!:file (restrAt1.inp)", file,
             " does not exist");
    writeFmt(kanal00.kanalErr, "(a30,a20,a15)", "WARNING!: file (restrAt1.inp) ", file,
             " does not exist");
    writeFree(kanal00.kanalErr, " ALL ProtBackBone atoms are restrained by default");
    // Without a file the default is a single segment over residues 1..nres with the text "PBB", so
    // the whole molecule's backbone is restrained.
    seg.nSeg = 1;
    seg.resEnd[1] = 1;
    seg.resEnd[2] = pdbinfo3b.nres;
    selText[1] = "PBB";
  } else {
    const int unit = kanal01.kanalRestrInf;
    openUnit(unit, name, "old");
    forEachDefRecord(unit, "RESTAT", [&](const std::string& line) {
      int first = 0, last = 0;
      Text<restrSelTextLen> text;
      readFmtRec(unit, line, fmtAtSegment, first, last, text);
      checkSegmentCapacity("readRestr1AtInf", name, unit, seg.nSeg, cap, "RESTAT");
      checkDefResidues("readRestr1AtInf", name, unit, first, last, true);
      // The text is parsed here only to reject it with its file line. What is stored is the raw
      // text.
      if (parseAtomSelection(text).mode == AtomSelection::Invalid)
        stopDefinition("readRestr1AtInf", defFileLine(name, unit) + ": selection text \"" +
                                                trimmedBoth(text) +
                                                "\" is none of: empty, ALL, PBB, NAB, PBB names");
      // The count, range and text are stored only after every check has passed.
      ++seg.nSeg;
      seg.resEnd[2 * seg.nSeg - 1] = first;
      seg.resEnd[2 * seg.nSeg] = last;
      selText[seg.nSeg] = text;
    });
    closeUnit(unit);
  }
  writeFmt(kanal00.kanalRunOut, "(a31,1x,i2)", "readRestr1r1Inf:nRestr1Seg:", seg.nSeg);
  for (int s = 1; s <= seg.nSeg; ++s)
    writeFmt(kanal00.kanalRunOut, "(a20,i5,i5,2x,a20)", "resEndRestr1():", seg.resEnd[2 * s - 1],
             seg.resEnd[2 * s], selText[s]);
}

void readRestr1MolHW(const Text<60>& file, int cap, RestrSegTable& seg) {
  cap = std::min(cap, nRestrSegMAX);
  clearSegments(cap, seg);
  const std::string name = defFileName(file.view());
  writeLog("readRestr1MolHW: restFile:", file);
  const int unit = kanal01.kanalRestrInf;
  openUnit(unit, name, "old");
  readSegments("readRestr1MolHW", name, unit, "RESTML", cap, seg);
  closeUnit(unit);
  writeLog("readRestr1MHW:nRestr1Seg:", seg.nSeg);
  writeLog("resEndRestr1():", std::span<const int>(seg.resEnd + 1, size_t(2 * seg.nSeg)));
}

void readRestr1ResHW(int flag, const Text<60>& file, int cap, int& nSeg, int* resEnd) {
  cap = std::min(cap, nRestrSegMAX);
  // Flag 0 clears and returns without reading the file or writing any log.
  if (flag == 0) {
    nSeg = 0;
    std::fill(resEnd + 1, resEnd + 2 * cap + 1, 0);
    return;
  }
  const std::string name = defFileName(file.view());
  writeLog("readRestr1ResHW: restFile:", file);
  if (!fileExists(name)) {
    // The segments already set (the water shell's) keep their wells.
    if (nSeg > 0)
      writeLog("WARNING!:file ", file.trimmed(), " does not exist: the", nSeg,
               " segment(s) already set (the water shell's) keep their wells, each residue held "
               "within", restr1rhw03.sizeRestr1RHW, " A of its start with constant",
               restr1rhw03.restr1RHWConst);
    else
      writeLog("WARNING!:file ", file.trimmed(), " does not exist: no residue well is set");
  } else {
    const int unit = kanal01.kanalRestrInf;
    openUnit(unit, name, "old");
    forEachDefRecord(unit, "RESTRS", [&](const std::string& line) {
      int first = 0, last = 0;
      readDefResiduePair("readRestr1ResHW", name, unit, line, first, last);
      // The check covers both numbers, so 0 or a negative number on either side drops the record.
      if (first <= 0 || last <= 0) return;  // not counted: the next record takes its place
      // nSeg counts the segments that were already there, so cap bounds them all together.
      checkSegmentCapacity("readRestr1ResHW", name, unit, nSeg, cap, "RESTRS");
      checkDefResidues("readRestr1ResHW", name, unit, first, last, true);
      ++nSeg;
      resEnd[2 * nSeg - 1] = first;
      resEnd[2 * nSeg] = last;
    });
    closeUnit(unit);
  }
  writeLog("readRestr1REsHW:nRestr1Seg:", nSeg);
  for (int s = 1; s <= nSeg; ++s) writeLog("resEndRestr1():", resEnd[2 * s - 1], resEnd[2 * s]);
}

void readRestrDistA2(const Text<60>& file, int cap, Restrdista21& r) {
  cap = std::min(cap, nRestrDistA2MX);
  const std::string name = defFileName(file.view());
  writeLog("readDistRestrA2:nRestrDistA2MX:", cap);
  writeLog("readDistRestrA2: restFile:", file);
  // Only the first cap pairs of each array are cleared before the file is read.
  std::fill(r.restrDistA2List + 1, r.restrDistA2List + 2 * cap + 1, 0);
  std::fill(r.restrDistA2DistHK + 1, r.restrDistA2DistHK + 2 * cap + 1, 0.0f);
  r.nRestrDistA2 = 0;
  const int natom = pdbinfo3a.natom;
  const int unit = unitDistRestr;
  openUnit(unit, name, "old");
  forEachDefRecord(unit, "RESTA2", [&](const std::string& line) {
    Text<6> tag;
    int i = 0, j = 0;
    float d0 = 0.0f, k = 0.0f;
    readFmtRec(unit, line, fmtDistRec, tag, i, j, d0, k);
    // Capacity is checked before the atoms and values, so the record past the capacity stops the
    // run whatever it holds.
    if (r.nRestrDistA2 + 1 > cap) {
      writeLog("readDistRestrA2:ERROR!nRestrDistA2 too large:", r.nRestrDistA2 + 1);
      stopDefinition("readDistRestrA2", defFileLine(name, unit) + ": more than " +
                                              std::to_string(cap) +
                                              " RESTA2 restraints (capacity nRestrDistA2MX)");
    }
    // The message separates a repeated atom from an index outside 1..natom.
    if (i < 1 || i > natom || j < 1 || j > natom || i == j)
      stopDefinition("readDistRestrA2",
                       defFileLine(name, unit) + ": atoms " + std::to_string(i) + ", " +
                           std::to_string(j) +
                           (i == j ? ": one atom twice" : ": outside 1-natom, natom = " +
                                                              std::to_string(natom)));
    checkDistValues(name, unit, line, d0, k);
    // Restraint n occupies entries 2n-1 and 2n; for example, n = 2 uses entries 3 and 4 of both
    // arrays.
    const int n = ++r.nRestrDistA2;
    r.restrDistA2List[2 * n - 1] = i;
    r.restrDistA2List[2 * n] = j;
    r.restrDistA2DistHK[2 * n - 1] = d0;
    r.restrDistA2DistHK[2 * n] = k;
  });
  closeUnit(unit);
  writeLog("readDistRestrA2: nRestrDistA2:", r.nRestrDistA2);
  // The trace uses the same layout as the input, so each record reads back in the form it was
  // given.
  for (int n = 1; n <= r.nRestrDistA2; ++n)
    writeFmt(kanal00.kanalRunOut, fmtDistRec, "RESTA2", r.restrDistA2List[2 * n - 1],
             r.restrDistA2List[2 * n], r.restrDistA2DistHK[2 * n - 1], r.restrDistA2DistHK[2 * n]);
  writeLog("readDistRestrA2 : finish OK");
}

}  // namespace zx
