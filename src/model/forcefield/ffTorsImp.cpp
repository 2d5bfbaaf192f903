/*
 * Reads the torsion and improper sections of the parameter file into fftorstab and ffimptab, and
 * looks up parameters by four atom types. Each reader opens, scans and closes the file itself, and
 * each find function needs its section read first. A torsion lookup tries eight keys, from exact
 * to wildcard, and returns all records of the first key that has any, each record being one
 * Fourier term. An improper lookup tries the six orders of the three partners around a fixed
 * centre and returns one record.
 */
#include "model/forcefield/ffTorsImp.h"

#include <cmath>

#include "model/forcefield/ffParSection.h"
#include "io/status.h"

namespace zx {

namespace {

const char* const fmtTorsPar = "(a11,2x,i3  ,2x,f6.3,6x,f8.1,8x,f8.1)";
const char* const fmtImpPar = "(a11,3x,f9.3,f9.3)";
const char* const sectionSmall = " ntbmax (param) is SMALL ";

void torsSecFull() {
  writeLog("ERROR!in defTorsPar: ", sectionSmall);
  writeErrorRecord(" defTorsPar: ntbmax (param) is SMALL ");
}
void impSecFull() { writeLog("ERROR!in defBondPar: ", sectionSmall); }

}  // namespace

void readTorsParSec(const PathName& file) {
  openFFparFile(file);
  writeLog("In getTorsPar:");
  writeLog("ffParFile : ", file.trimmed());
  writeLog("nTang nTlib   a-b-c-d      i-j-k-l       nPass Vt/2  delt nFi");
  FFtorsTab& t = fftorstab;
  // Keys are compared over all 11 characters, so the wildcard "X " keeps its trailing blank inside
  // the key.
  readFFsecTable(t.tab, "$TORSPAR", 11, torsSecFull, [&](const std::string& line, int r) {
    Text<11> key;
    readFmtRec(ffParUnit, line, fmtTorsPar, key, t.nPass[r], t.vHalf[r], t.delt[r], t.nFi[r]);
    checkFFnumbers("getTorsPar", key.isBlank(), line,
                   {{{"nPass", 14, 16}, double(t.nPass[r])}, {{"Vt/2", 19, 24, true}, double(t.vHalf[r])},
                    {{"delt", 31, 38, true}, double(t.delt[r])}, {{"nFi", 47, 54, true}, double(t.nFi[r])}});
    // A blank key matches no torsion, so its record (a blank line) is kept unused.
    if (t.nPass[r] == 0 && !key.isBlank())
      refuseFFrecord("getTorsPar: WARNING! record refused: ", "nPass = 0 divides the barrier by 0", line);
    else
      addFFsecKey(t.tab, key.view());
  });
  closeUnit(ffParUnit);
}

void readImpParSec(const PathName& file) {
  openFFparFile(file);
  writeLog("In getImprDefPar:");
  writeLog("ffParFile : ", file.trimmed());
  FFimpTab& m = ffimptab;
  readFFsecTable(m.tab, "$IMPROPER", 11, impSecFull, [&](const std::string& line, int r) {
    Text<11> key;
    readFmtRec(ffParUnit, line, fmtImpPar, key, m.Kdef[r], m.A0[r]);
    checkFFnumbers("getImprDefPar", key.isBlank(), line,
                   {{{"Kdef", 15, 23, true}, double(m.Kdef[r])}, {{"A0", 24, 32, true}, double(m.A0[r])}});
    addFFsecKey(m.tab, key.view());
  });
  closeUnit(ffParUnit);
  writeLog("getImpAngPar:    Kdef, A0");
}

int findTorsPar(const Text<2>& ta, const Text<2>& tb, const Text<2>& tc, const Text<2>& td,
                Text<11>& key1, int rec[nTorsTermMAX + 1]) {
  const Text<2> x("X ");
  const Text<11> keys[8] = {ffKey4(ta, tb, tc, td), ffKey4(td, tc, tb, ta), ffKey4(x, tb, tc, x),
                            ffKey4(x, tc, tb, x),   ffKey4(x, tb, tc, td),  ffKey4(x, tc, tb, ta),
                            ffKey4(x, x, tc, td),   ffKey4(x, x, tb, ta)};
  key1 = keys[0];
  for (const Text<11>& k : keys) {
    // nMatch restarts at 0 for each key, so rec holds only the records of the key that decides.
    // More than nTorsTermMAX records for that key stops the run.
    const int n = findFFsecKeyAll(fftorstab.tab, k.view(), 0, nTorsTermMAX, rec);
    if (n > 0) return n;
  }
  return 0;
}

void torsTermOf(int r, float term[4 + 1]) {
  const FFtorsTab& t = fftorstab;
  term[1] = float(t.nPass[r]);
  // nPass is nonzero here, because a record with nPass 0 and a non-blank key never receives a key
  // entry.
  term[2] = t.vHalf[r] / float(t.nPass[r]);
  // 0.01745 converts degrees to radians: delt 180 gives a cosine near -1, and delt 0 gives 1.
  term[3] = std::cos(t.delt[r] * 0.01745f);
  term[4] = std::fabs(t.nFi[r]);
}

int findImpPar(const Text<2>& pa, const Text<2>& pb, const Text<2>& pc, const Text<2>& pd,
               Text<11>& key1) {
  // pb stays in second place in every key, while the other three types go through all six orders.
  const Text<11> keys[6] = {ffKey4(pa, pb, pc, pd), ffKey4(pa, pb, pd, pc), ffKey4(pc, pb, pd, pa),
                            ffKey4(pc, pb, pa, pd), ffKey4(pd, pb, pa, pc), ffKey4(pd, pb, pc, pa)};
  key1 = keys[0];
  for (const Text<11>& k : keys) {
    const int r = findFFsecKey(ffimptab.tab, k.view());
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace zx
