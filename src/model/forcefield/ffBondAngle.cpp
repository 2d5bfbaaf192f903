/*
 * Reads the bond and angle sections of the force-field parameter file into their hash tables,
 * looks up a record by atom types in either direction, and converts the file's harmonic constants
 * to the forms the bond and angle kernels use. Each reader opens the file, parses the section with
 * readFFsecTable, checks the numbers of each record, adds its key and closes the file.
 */
#include "model/forcefield/ffBondAngle.h"

#include <cmath>

#include "model/forcefield/ffParSection.h"
#include "io/status.h"

namespace zx {

namespace {

const char* const fmtBondPar = "(a5,2x,f8.2,f8.5)";
const char* const fmtAnglPar = "(a8,3x,f9.3,f9.3)";
const char* const sectionSmall = " ntbmax (param) is SMALL ";

void bondSecFull() { writeLog("ERROR!in defBondPar: ", sectionSmall); }
void anglSecFull() {
  writeLog("ERROR!in defBondPar: ", sectionSmall);
  writeErrorRecord(" defBondPar: ntbmax (param) is SMALL ");
}

void writeReaderHead(const PathName& file) {
  writeLog("In defBondDefPar:");
  writeLog("ffParFile : ", file.trimmed());
}

}  // namespace

void readBondParSec(const PathName& file) {
  openFFparFile(file);
  writeReaderHead(file);
  FFbondTab& b = ffbondtab;
  readFFsecTable(b.tab, "$BONDPAR", 5, bondSecFull, [&](const std::string& line, int r) {
    Text<5> key;
    readFmtRec(ffParUnit, line, fmtBondPar, key, b.Kb[r], b.b0[r]);
    // The checked columns follow fmtBondPar: a5 fills 1-5 and 2x 6-7, so Kb is columns 8-15 and b0
    // 16-23.
    checkFFnumbers("defBondPar", key.isBlank(), line, {{{"Kb", 8, 15, true}, double(b.Kb[r])}, {{"b0", 16, 23, true}, double(b.b0[r])}});
    addFFsecKey(b.tab, key.view());
  });
  closeUnit(ffParUnit);
}

void readAnglParSec(const PathName& file) {
  openFFparFile(file);
  writeReaderHead(file);
  FFanglTab& a = ffangltab;
  readFFsecTable(a.tab, "$ANGLPAR", 8, anglSecFull, [&](const std::string& line, int r) {
    Text<8> key;
    readFmtRec(ffParUnit, line, fmtAnglPar, key, a.Kang[r], a.A0[r]);
    // For fmtAnglPar, a8 fills 1-8 and 3x 9-11, so Kang is columns 12-20 and A0 21-29.
    checkFFnumbers("defBondPar", key.isBlank(), line,
                   {{{"Kang", 12, 20, true}, double(a.Kang[r])}, {{"A0", 21, 29, true}, double(a.A0[r])}});
    addFFsecKey(a.tab, key.view());
  });
  closeUnit(ffParUnit);
}

int findBondPar(const Text<2>& ti, const Text<2>& tj, Text<5>& key1, Text<5>& key2) {
  key1 = ffKey2(ti, tj);
  key2 = ffKey2(tj, ti);
  const int r = findFFsecKey(ffbondtab.tab, key1.view());
  // Example: types CA and HA try "CA-HA", then "HA-CA".
  return r != 0 ? r : findFFsecKey(ffbondtab.tab, key2.view());
}

int findAnglPar(const Text<2>& ti, const Text<2>& tj, const Text<2>& tk, Text<8>& key1,
                Text<8>& key2) {
  key1 = ffKey3(ti, tj, tk);
  key2 = ffKey3(tk, tj, ti);
  const int r = findFFsecKey(ffangltab.tab, key1.view());
  return r != 0 ? r : findFFsecKey(ffangltab.tab, key2.view());
}

// Equals Kb / b0^2: Kb = 300 and b0 = 1.5 give 133.3.
float getInternalKb(float Kb, float b0) { return (Kb + Kb) / (b0 * b0 + b0 * b0); }

void getInternalAngPar(float Kang, float A0, float& Kgrom, float& cosA0) {
  const float kT300 = 0.596f;  // kcal/mol at 300 K
  const float a0 = A0 * 0.017453292f;
  cosA0 = float(std::cos(double(a0)));
  // A zero or negative Kang yields no force and avoids the square root and division below; cosA0
  // is still set.
  if (Kang <= 0.0f) {
    Kgrom = 0.0f;
    return;
  }
  // delta is the angle in radians where Kang delta^2 = kT/2, and Kgrom makes the mean cosine
  // energy at a0 ± delta also kT/2: Kang = 50, A0 = 109.5 give delta 0.077 and Kgrom about 113.
  const float delta = float(std::sqrt(double(kT300 / (Kang + Kang))));
  const float cp = float(std::cos(double(a0 + delta))) - cosA0;
  const float cm = float(std::cos(double(a0 - delta))) - cosA0;
  Kgrom = (kT300 + kT300) / (cp * cp + cm * cm);
}

}  // namespace zx
