// Steps that both residue-library readers share.
#include "model/resLib.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

// Binds the readers to the molecule's global z-matrix, charge and force-field arrays.
ZmTarget moleculeZmTarget() {
  return ZmTarget{zmatrix01.molZmatrx1, zmatrxi02.molZmatrx2, zmatrix03.molZmatrx3, pdbinfo3a.atomCharge,
                  pdbinfo2.ffAtomName};
}

namespace reslib {

bool startsWith(const std::string& line, const char* tag) {
  return line.compare(0, std::char_traits<char>::length(tag), tag) == 0;
}

// Skips lines starting '!' or '#'; false only at end of file.
bool readDataLine(int unit, std::string& line, int width) {
  while (readLine(unit, line, width)) {
    if (line[0] != '!' && line[0] != '#') return true;
  }
  return false;
}

// Each name keeps its last, highest-numbered match in lo..hi, or 0 when absent.
void findLinkAtoms(const ZmNames* zm, int lo, int hi, const Text<4>* names, int* X) {
  for (int k = 1; k <= 3; ++k) X[k] = 0;
  for (int a = lo; a <= hi; ++a)
    for (int k = 1; k <= 3; ++k)
      if (zm[a][1] == names[k]) X[k] = a;
}

// The room check passes only while natom is below atomMAX, so atom natom+1 still fits.
void checkAtomRoom(int natom, const char* who) {
  if (natom < atomMAX) return;
  writeLog(who, ": ERROR! atomMAX is low: atomMAX=", atomMAX);
  writeLog(".increase parameter atomMAX in xyzPDBsize");
  writeErrorRecord(who, ": atomMAX is low");
  stopFatal();
}

void appendRingPair(int i, int j, int nAtPairCycMX, int& nAtPairCyc, AtomPair* list, bool fullMessage) {
  // The increment comes before the test; pairs fill slots from 1, and exceeding nAtPairCycMX stops
  // the run.
  ++nAtPairCyc;
  if (nAtPairCyc > nAtPairCycMX) {
    writeLog("ERROR! nAtPairCycMX is LOW:", nAtPairCyc);
    if (fullMessage) writeLog(".increase parameter nAtPairCycMAX in zmatrix");
    stopFatal();
  }
  list[nAtPairCyc][1] = i;
  list[nAtPairCyc][2] = j;
}

}  // namespace reslib
}  // namespace zx
