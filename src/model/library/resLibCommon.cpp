// Steps that both residue-library readers share.
#include "model/library/resLib.h"

#include <cmath>
#include <string>

#include "model/input/defFile.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

// Points the readers straight at the molecule's global arrays, so appended rows land in its
// z-matrix, charges and force-field names.
ZmTarget moleculeZmTarget() {
  return ZmTarget{zmatrix01.molZmatrx1, zmatrxi02.molZmatrx2, zmatrix03.molZmatrx3, pdbinfo3a.atomCharge,
                  pdbinfo2.ffAtomName};
}

namespace reslib {

bool startsWith(const std::string& line, const char* tag) {
  // A line shorter than the tag compares unequal, so it never matches.
  return line.compare(0, std::char_traits<char>::length(tag), tag) == 0;
}

bool readDataLine(int unit, std::string& line, int width) {
  while (readLine(unit, line, width)) {
    // A line that is not a comment counts as data, including an empty line, whose index 0 reads
    // '\0'.
    if (line[0] != '!' && line[0] != '#') return true;
  }
  return false;
}

// The reset gives 0 for names absent from lo..hi. Later matches overwrite earlier ones, so atoms
// CA at 160 and 240 leave X at 240.
void findLinkAtoms(const ZmNames* zm, int lo, int hi, const Text<4>* names, int* X) {
  for (int k = 1; k <= 3; ++k) X[k] = 0;
  for (int a = lo; a <= hi; ++a)
    for (int k = 1; k <= 3; ++k)
      if (zm[a][1] == names[k]) X[k] = a;
}

void checkAtomRoom(int natom, const char* who) {
  // natom equal to atomMAX already stops, since the next atom would be number atomMAX+1.
  if (natom < atomMAX) return;
  writeLog(who, ": ERROR! atomMAX is low: atomMAX=", atomMAX);
  writeLog(".increase parameter atomMAX in xyzPDBsize");
  writeErrorRecord(who, ": atomMAX is low");
  stopFatal();
}

namespace {

const char* const libRoutine = "readResLib";
constexpr float bondLibMAX = 5.0f;    // A
constexpr float chargeLibMAX = 9.9999f;  // e, the most the (f9.4) field holds

// Every check below goes through here, so each stop names this reader and the library file open on
// unit.
void checkLibField(int unit, const std::string& line, const DefField& f, double value, bool ok,
                   const std::string& limit) {
  checkDefField(libRoutine, unitFileName(unit), unit, line, f, value, ok, limit);
}

}  // namespace

void checkEntryAtomCount(int unit, const std::string& line, int first, int last, int natl,
                         int nMin, int nMax) {
  // The header's natl is checked against nMin..nMax, and the stop cites the given columns.
  checkLibField(unit, line, {"atom count", first, last}, natl, natl >= nMin && natl <= nMax,
                "must be " + std::to_string(nMin) + " to " + std::to_string(nMax));
}

void checkAtomLine(int unit, const std::string& line, int l, const ZmNumbers& v,
                   const ZmGeometry& g, float q) {
  const std::string ls = std::to_string(l);
  checkLibField(unit, line, {"atom number", 1, 4}, v[1], v[1] == l,
                "must be " + ls + ", the entry's atom line " + ls);
  const int lo = l <= 3 ? l - 3 : 1;
  const DefField refs[3 + 1] = {{}, {"reference 1", 21, 24}, {"reference 2", 25, 28},
                                {"reference 3", 29, 32}};
  for (int k = 1; k <= 3; ++k)
    checkLibField(unit, line, refs[k], v[k + 1], v[k + 1] >= lo && v[k + 1] < l,
                  "must be an atom before it, " + std::to_string(lo) + " to " +
                      std::to_string(l - 1));
  checkLibField(unit, line, {"bond length", 37, 45, true}, double(g[1]),
                l < 2 ? std::isfinite(g[1]) : g[1] > 0.0f && g[1] <= bondLibMAX,
                l < 2 ? "must be finite" : "must be > 0 A and at most 5 A");
  checkLibField(unit, line, {"angle", 46, 54, true}, double(g[2]),
                l < 3 ? std::isfinite(g[2]) : g[2] > 0.0f && g[2] <= 180.0f,
                l < 3 ? "must be finite" : "must be > 0 and at most 180 degrees");
  // The torsion range holds on every line.
  checkLibField(unit, line, {"torsion", 55, 63, true}, double(g[3]), g[3] >= -360.0f && g[3] <= 360.0f,
                "must be -360 to 360 degrees");
  checkLibField(unit, line, {"charge", 64, 72, true}, double(q), q >= -chargeLibMAX && q <= chargeLibMAX,
                "must be -9.9999 to 9.9999 e");
}

void checkRingPair(int unit, const std::string& line, int natl, int i, int j) {
  const std::string limit = "must be an atom of the entry, 1 to " + std::to_string(natl) +
                            ", not the pair's other atom";
  // Both ring atoms must be distinct and lie in the entry's own numbering, before the shift to
  // molecule numbers.
  checkLibField(unit, line, {"ring atom 1", 3, 6}, i, i >= 1 && i <= natl && i != j, limit);
  checkLibField(unit, line, {"ring atom 2", 7, 10}, j, j >= 1 && j <= natl && j != i, limit);
}

void appendRingPair(int i, int j, int nAtPairCycMX, int& nAtPairCyc, AtomPair* list, bool fullMessage) {
  // The count is raised before the test, so on overflow it already exceeds nAtPairCycMX when
  // logged. The first pair goes to slot 1.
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
