// The residue-library reader of the fragment builder (older entry layout).
#include <algorithm>

#include "model/library/resLib.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtHeader = "(5x,a7,1x,i5,f8.4)";
const char* const fmtAtomNames = "(6x,a4,2x,a4,2x,a4)";
constexpr int linkWindow = 50;  // atoms searched for the link names; also the longest entry

const Text<4> aaLinkNames[3 + 1] = {{}, "N   ", "CA  ", "C   "};

}  // namespace

void readResLibJV(int unit, const Text<4>& resName, int dummySwitch, int& natom, int& nAtAdded,
                  const ZmTarget& zm, int nAtPairCycMX, int& nAtPairCyc, AtomPair* atPairCycList) {
  writeLog("start readResLib:ResName:", resName);
  // Each call searches the library from its start, so entries may be asked for in any order.
  rewindUnit(unit);
  nAtAdded = 0;
  // m, the atom count before this entry, is the base of every renumbering below.
  const int m = natom;
  std::string line;
  while (readLine(unit, line, 80)) {
    if (!reslib::startsWith(line, "$MTRES")) continue;
    if (!reslib::readDataLine(unit, line, 80)) return;
    // Only the first four characters of the name line are compared; any other entry is passed over
    // and the scan goes on to the next $MTRES.
    if (!(Text<4>(std::string_view(line).substr(0, 4)) == resName)) continue;

    Text<7> rType;
    int natl = 0;
    float qres = 0.0f;
    readFmtRec(unit, line, fmtHeader, rType, natl, qres);
    writeLog("readResLib: rType,natl,qres:", rType, natl, qres);
    const bool aa = rType.view().substr(5, 2) == "AA";
    // For an amino-acid entry read with dummySwitch 1, the first three atom lines, the start-frame
    // dummies, are skipped.
    const int d = (aa && dummySwitch == 1) ? 3 : 0;
    if (natl > linkWindow) writeLog("readResLib:ERROR! natresMXloc is low!!");
    reslib::checkEntryAtomCount(unit, line, 14, 18, natl, d + 1, linkWindow);
    int X[3 + 1] = {0, 0, 0, 0};
    // X receives the atom numbers of the previous residue's N, CA and C among the last linkWindow
    // atoms placed; for the first residue it stays zero.
    if (m > 0 && aa) reslib::findLinkAtoms(zm.names, std::max(1, m - linkWindow + 1), m, aaLinkNames, X);

    for (int l = 1; l <= natl; ++l) {
      if (!reslib::readDataLine(unit, line, 80)) return;
      if (l <= d) continue;
      reslib::checkAtomRoom(natom, "readResLib");
      ++natom;
      ++nAtAdded;
      ZmNames& nm = zm.names[natom];
      readFmtRec(unit, line, fmtAtomNames, nm[1], nm[2], nm[3]);
      nm[3] = resName;

      ZmNumbers& v = zm.numbers[natom];
      readFmtRec(unit, line, reslib::fmtAtomNumbers, v[1], v[2], v[3], v[4]);
      ZmGeometry& g = zm.geometry[natom];
      readFmtRec(unit, line, reslib::fmtAtomGeometry, g[1], g[2], g[3], zm.charge[natom]);
      reslib::checkAtomLine(unit, line, l, v, g, zm.charge[natom]);
      // For example m = 20, d = 3: entry atom 5 becomes 22, a reference 7 becomes 24 and
      // references 1-3 become the previous N, CA, C from X; with m = 0 all four numbers only drop
      // by d.
      if (m < 1) {
        for (int k = 1; k <= 4; ++k) v[k] -= d;
      } else {
        v[1] += m - d;
        for (int k = 2; k <= 4; ++k) {
          if (v[k] >= 1 && v[k] <= 3) v[k] = X[v[k]];
          else if (v[k] > 3) v[k] += m - d;
        }
      }
      // Force-field type from the first two characters of the atom's second name field.
      zm.ffType[natom] = Text<2>(nm[2].view().substr(0, 2));
    }

    if (!reslib::readDataLine(unit, line, 80)) return;
    if (reslib::startsWith(line, "LOOP")) {
      int nCyclLine = 0;
      readFmtRec(unit, line, reslib::fmtLoop, nCyclLine);
      writeLog("readResLib: rType,nCyclLine:", rType, nCyclLine);
      for (int k = 1; k <= nCyclLine; ++k) {
        if (!reslib::readDataLine(unit, line, 80)) return;
        int i = 0, j = 0;
        readFmtRec(unit, line, reslib::fmtRingPair, i, j);
        reslib::checkRingPair(unit, line, natl, i, j);
        // Ring pair numbers get the same shift m - d as the atoms.
        reslib::appendRingPair(i + m - d, j + m - d, nAtPairCycMX, nAtPairCyc, atPairCycList, false);
        writeLog("nAtPairCyc : ", nAtPairCyc);
        writeLog("atPairCycList:i-j:", atPairCycList[nAtPairCyc][1], atPairCycList[nAtPairCyc][2]);
      }
    }
  }
}

}  // namespace zx
