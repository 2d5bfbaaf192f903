// The residue-library reader of chain building.
#include <algorithm>

#include "model/library/resLib.h"
#include "model/input/defFile.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

// Header layout: the type in columns 6-14, the atom count in 16-18, the net charge in 19-26 and
// the charge column selector in 28-29. The name in columns 1-4 is matched separately.
const char* const fmtHeader = "(5x,a9,1x,i3,f8.4,1x,i2)";
// Atom name in columns 7-10, type field in 13-16, block name in 19-21. The reference numbers and
// geometry of the same line are read with the shared layouts.
const char* const fmtAtomNames = "(6x,a4,2x,a4,2x,a3)";
// The alternative charges stand in columns 63-71, 72-80 and 81-89 ("(62x,3f9.4)"); only the
// chosen one is read, since the first overlaps the charge field.
const char* const fmtAltCharge[3 + 1] = {"", "(62x,f9.4)", "(71x,f9.4)", "(80x,f9.4)"};
// Atom lines are read wider than the 80 characters of the other lines, so the alternative charge
// columns past column 80 stay on the line.
constexpr int atomLineWidth = 88;
// The largest valid selector, and the last index of fmtAltCharge.
constexpr int qColMAX = 3;

// Names of the previous residue's atoms that the three dummies stand for, by linkage kind:
// 1 amino acid, 2 nucleic acid, 3 amino acid after a nucleotide with the 3' phosphate link.
const Text<4> duatname[3 + 1][3 + 1] = {
    {},
    {{}, "N   ", "CA  ", "C   "},
    {{}, "C4' ", "C3' ", "O3' "},
    {{}, "C3' ", "O3' ", "P3' "},
};

}  // namespace

// Repeats the entry search of readResLibQZmc but stores nothing, so a caller can learn the atom
// count first. Example: natl 22 with dummySwitch 1 gives 19.
int resLibEntryAtoms(int unit, const Text<6>& resName, int dummySwitch) {
  // A search may start anywhere in the file, since an earlier read leaves the unit past some other
  // entry.
  rewindUnit(unit);
  const Text<4> key(resName.view().substr(0, 4));
  std::string line;
  while (readLine(unit, line, 80)) {
    if (!reslib::startsWith(line, "$MTRES")) continue;
    // The line after "$MTRES" holds both the name and the header; a file ending there ends the
    // search.
    if (!reslib::readDataLine(unit, line, 80)) break;
    if (!(Text<4>(std::string_view(line).substr(0, 4)) == key)) continue;
    Text<9> rType;
    int natl = 0, qCol = 0;
    float qres = 0.0f;
    readFmtRec(unit, line, fmtHeader, rType, natl, qres, qCol);
    // The clamp keeps an entry of fewer than three lines from giving a negative count.
    return std::max(0, natl - (dummySwitch == 1 ? 3 : 0));
  }
  // No matching entry reads the same as an entry with no stored atoms.
  return 0;
}

bool readResLibQZmc(int unit, int ir, const Text<6>& resName, Text<9>* resTypeREseq, int dummySwitch,
                    int& natom, int& nAtAdded, int& nHvyAt, const ZmTarget& zm, int nAtPairCycMX,
                    int& nAtPairCyc, AtomPair* atPairCycList) {
  writeLog("start readResLib:ResName:", resName);
  rewindUnit(unit);
  nAtAdded = 0;
  nHvyAt = 0;
  // Atoms before the residue. It stays fixed while natom grows, so every renumbering offset uses
  // it.
  const int m = natom;
  // Leading dummy lines to skip; references are also lowered by d, so the entry's line d+1 becomes
  // atom m+1.
  const int d = dummySwitch == 1 ? 3 : 0;
  int w = 100;  // atoms of the previous residues searched for the link names
  const Text<4> key(resName.view().substr(0, 4));
  bool found = false;
  // The count of the last LOOP line read, logged at the end; it stays 0 without one.
  int nCyclLine = 0;
  std::string line;
  while (readLine(unit, line, 80)) {
    if (!reslib::startsWith(line, "$MTRES")) continue;
    if (!reslib::readDataLine(unit, line, 80)) break;
    if (!(Text<4>(std::string_view(line).substr(0, 4)) == key)) continue;
    found = true;

    Text<9> rType;
    int natl = 0, qCol = 0;
    float qres = 0.0f;
    readFmtRec(unit, line, fmtHeader, rType, natl, qres, qCol);
    // At least one atom beyond the dummies is needed; 999 is the most the i3 field holds.
    reslib::checkEntryAtomCount(unit, line, 16, 18, natl, d + 1, 999);
    // Selectors above 3 are logged before the stop that follows.
    if (qCol > qColMAX) writeLog("readResLibQZ ERROR!: qCol>qColMAX:", qCol, qColMAX);
    if (qCol < 0 || qCol > qColMAX)  // blank: 0, the charge field itself
      stopDefinition("readResLib", defFileLine(unitFileName(unit), unit) +
                                       ": charge column (columns 28-29) " + std::to_string(qCol) +
                                       ": must be 0 to 3");
    // Stored before the linkage kind is chosen. The kind test reads entry ir-1, so residues must
    // be read in order.
    resTypeREseq[ir] = rType;
    writeLog("readResLib: rType,natl,qres,qCol:", rType, natl, qres, qCol);
    if (natl > w) {
      writeLog("readResLib:ERROR! natresMXloc is low!!");
      w = natl + 6;
    }

    const std::string_view t = rType.view();
    int kind = 0;
    // Characters 6-7 of the type give the chemistry; a previous type with "NAP " in characters 6-9
    // switches an amino acid to linkage 3. The test needs ir > 1, since the first residue has no
    // predecessor.
    if (t.substr(5, 2) == "AA") {
      kind = 1;
      if (ir > 1 && resTypeREseq[ir - 1].view().substr(5, 4) == "NAP ") kind = 3;
    } else if (t.substr(5, 2) == "NA") {
      kind = 2;
    }
    int X[3 + 1] = {0, 0, 0, 0};
    // Searches atoms max(1, m-w+1)..m. Example: m 250, w 100 gives 151..250. The highest-numbered
    // match wins, so the latest residue supplies the link atoms. X stays 0 with nothing built or
    // with kind 0.
    if (m > 0 && kind > 0) reslib::findLinkAtoms(zm.names, std::max(1, m - w + 1), m, duatname[kind], X);
    // Only entries whose type starts with INT or FIN point their references 1-3 at the previous
    // residue.
    const bool linked = t.substr(0, 3) == "INT" || t.substr(0, 3) == "FIN";

    for (int l = 1; l <= natl; ++l) {
      if (!reslib::readDataLine(unit, line, atomLineWidth)) break;
      // Dummy lines still consume their line but store nothing.
      if (l <= d) continue;
      // Checked before the increment, so the atom about to be added must fit.
      reslib::checkAtomRoom(natom, "readResLib");
      ++natom;
      ++nAtAdded;
      Text<3> block;
      ZmNames& nm = zm.names[natom];
      readFmtRec(unit, line, fmtAtomNames, nm[1], nm[2], block);
      nm[3] = Text<4>(block.view());
      // Names starting "DU" are never heavy; neither is a name whose character at(1) is 'H'.
      if (!(nm[1].view().substr(0, 2) == "DU") && nm[1].at(1) != 'H') ++nHvyAt;

      ZmNumbers& v = zm.numbers[natom];
      readFmtRec(unit, line, reslib::fmtAtomNumbers, v[1], v[2], v[3], v[4]);
      ZmGeometry& g = zm.geometry[natom];
      float q = 0.0f;
      readFmtRec(unit, line, reslib::fmtAtomGeometry, g[1], g[2], g[3], q);
      // The charge from the charge field is replaced when the selector names an alternative
      // column.
      if (qCol >= 1) readFmtRec(unit, line, fmtAltCharge[qCol], q);
      // Runs before renumbering, so the ranges apply to the entry's own numbering.
      reslib::checkAtomLine(unit, line, l, v, g, q);
      if (linked) {
        v[1] += m - d;
        for (int k = 2; k <= 4; ++k) {
          if (v[k] >= 1 && v[k] <= 3) v[k] = X[v[k]];
          else if (v[k] > 3) v[k] += m - d;
        }
      } else {
        for (int k = 1; k <= 4; ++k) {
          // Example: d 3 maps references 1, 2, 3 to -2, -1, 0. Non-positive values are not shifted
          // by m, which leaves them in the range zmcoord01 accepts for its start-frame atoms.
          v[k] -= d;
          if (v[k] > 0) v[k] += m;
        }
      }

      zm.charge[natom] = q;
      // The force-field type is the first two characters of the second name field.
      zm.ffType[natom] = Text<2>(nm[2].view().substr(0, 2));
    }

    while (reslib::readDataLine(unit, line, 80)) {
      if (reslib::startsWith(line, "DONE")) break;
      if (!reslib::startsWith(line, "LOOP")) continue;
      // Each LOOP line replaces the count; that many ring-pair lines follow it.
      readFmtRec(unit, line, reslib::fmtLoop, nCyclLine);
      for (int k = 1; k <= nCyclLine; ++k) {
        if (!reslib::readDataLine(unit, line, 80)) break;
        int i = 0, j = 0;
        readFmtRec(unit, line, reslib::fmtRingPair, i, j);
        reslib::checkRingPair(unit, line, natl, i, j);
        // Pairs are checked in the entry's numbering, then shifted by m-d whether or not the entry
        // is linked. Example: m 100, d 3 turns (5,9) into (102,106).
        reslib::appendRingPair(i + m - d, j + m - d, nAtPairCycMX, nAtPairCyc, atPairCycList, true);
      }
    }
  }
  // When no entry matched, the type logged is whatever resTypeREseq[ir] held before the call.
  writeLog("readResLib: rType,nCyclLine,nHvyAtinres:", resTypeREseq[ir], nCyclLine, nHvyAt);
  if (!found) writeLog("WARNING! res does NOT exist in topo.dat file!: unit=", unit);
  return found;
}

}  // namespace zx
