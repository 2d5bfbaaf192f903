/*
 * Reads the hb128 section of the parameter file into the shared records hb128_01, hb128_01b and
 * hb128_02, then maps each atom to an hb128 type. getHbond128Par scans the section once and sends
 * each record by its first six characters to the count, code-list or pair reader. Pair lines are
 * checked against the counts, so the counts must come first. Each pair row holds Hn, Ym, Rmin, Em
 * and two coefficients derived from them. getHb128AtType relies on the code lists, so it must run
 * after getHbond128Par.
 */
#include "model/forcefield/hb128Par.h"

#include <string>
#include <vector>

#include "model/forcefield/ffParSection.h"
#include "records/ffParam.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

const char* const fmtCount = "(6x, i4)";
const char* const fmtCodes = "(6x, 15(2x,a2))";
const char* const fmtPairHY = "(6x,2i4)";
const char* const fmtPairRmEm = "(14x,2f10.6)";
const char* const fmtPairLog = "(a6,2i4,1x,2f10.6)";
const char* const fmtCodesLog = "(a6, 15(2x,a2))";

void readCount(const std::string& line, int& n, int nMax, const char* name) {
  readFmtRec(ffParUnit, line, fmtCount, n);
  // Only an upper bound is checked. The count sets the length of the code list and the size of the
  // pair table.
  if (n > nMax) {
    writeLog("getHbond128Par:ERROR: ", name, " too large");
    writeLog(" increase ", name, "MAX in hbond128 ");
    writeErrorRecord(" getHbond128Par: ", unitFileName(ffParUnit), " line ", std::to_string(unitLineNumber(ffParUnit)),
                     ": ", name, " ", std::to_string(n), " is more than the ", std::to_string(nMax), " types the table holds");
    stopFatal();
  }
}

void readCodes(const std::string& line, Text<2>* list, int n) {
  if (n <= 0) return;
  std::vector<RItem> items;
  // Each item points into list[k] with length 2, so readItems writes the codes in place into
  // list[1..n].
  for (int k = 1; k <= n; ++k) items.emplace_back(list[k].c, 2L);
  readItems(ffParUnit, &line, fmtCodes, items);
}

void writeCodes(const char* tag, const Text<2>* list, int n) {
  std::vector<WItem> items{WItem(tag)};
  for (int k = 1; k <= n; ++k) items.emplace_back(list[k]);
  std::vector<std::string> recs;
  formatItems(fmtCodesLog, items, recs);
  writeRecords(kanal00.kanalRunOut, recs);
}

void readPair(const std::string& line) {
  Hb128_01& c = hb128_01;
  int hn = 0, ym = 0;
  readFmtRec(ffParUnit, line, fmtPairHY, hn, ym);
  // Pair indices are checked against the counts already read, so ATHX_N and ATYY_N must come
  // before the HBPAR lines in the section.
  if (hn < 1 || hn > c.nHXhb128 || ym < 1 || ym > c.nYYhb128) {
    refuseFFrecord("getHbond128Par: WARNING! HBPAR refused: ",
                   "Hn or Ym outside the type counts read before it", line);
    return;
  }
  // The row is the pair's 1-based number: with nYY = 3, Hn = 2 and Ym = 1, the offset is 6, which
  // gives row 4.
  const int p = getpointhb128partable(hn, ym, c.nYYhb128) / 2 + 1;
  c.hb128PairHY[p][1] = hn;
  c.hb128PairHY[p][2] = ym;
  float rmin = 0.0f, em = 0.0f;
  readFmtRec(ffParUnit, line, fmtPairRmEm, rmin, em);
  checkFFnumbers("getHbond128Par", false, line,
                 {{{"Rmin", 15, 24, true}, double(rmin)}, {{"Em", 25, 34, true}, double(em)}});
  hb128_02.hb128RmEm[p][1] = rmin;
  hb128_02.hb128RmEm[p][2] = em;
  const float r2 = rmin * rmin;
  const float t = r2 * (r2 * r2);
  // t = Rmin^6, so A = Em Rmin^12 and B = 2 Em Rmin^6. Rmin 2 and Em 0.5 give A 2048 and B 64.
  hb128_02.hb128AB[p][1] = t * (em * t);
  hb128_02.hb128AB[p][2] = 2.0f * (em * t);
}

}  // namespace

void getHbond128Par(const PathName& file) {
  // Reset first so that counts and rows from an earlier reading do not carry over.
  resetRecord(hb128_01);
  resetRecord(hb128_01b);
  resetRecord(hb128_02);
  Hb128_01& c = hb128_01;
  writeLog("getHbond128Par :01: readFile:", file.trimmed());
  openFFparFile(file);
  scanFFsection(ffParUnit, "$HBOND128", [&](const std::string& line) {
    const std::string_view key = std::string_view(line).substr(0, 6);
    if (key == "ATHX_N") readCount(line, c.nHXhb128, nHXhb128MAX, "nHXhb128");
    if (key == "ATYY_N") readCount(line, c.nYYhb128, nYYhb128MAX, "nYYhb128");
    writeLog("getHbond128Par:nHXhb128,nYYhb128:", c.nHXhb128, c.nYYhb128);
    if (key == "ATHX_L") readCodes(line, hb128_01b.atHXhb128List, c.nHXhb128);
    if (key == "ATYY_L") readCodes(line, hb128_01b.atYYhb128List, c.nYYhb128);
    if (key == "HBPAR ") readPair(line);
  });
  closeUnit(ffParUnit);
  // The number of pair rows. The log loop below also caps it at nHXYYhb128MAX.
  c.nHXYYhb128 = c.nHXhb128 * c.nYYhb128;
  writeLog("getHbond128Par: ");
  writeCodes("ATHX_N", hb128_01b.atHXhb128List, c.nHXhb128);
  writeCodes("ATYY_L", hb128_01b.atYYhb128List, c.nYYhb128);
  writeLog("Y-HX   Hn  Ym Rmin(A)   Em(kcal/m) : vdw 12-8");
  for (int p = 1; p <= c.nHXYYhb128 && p <= nHXYYhb128MAX; ++p)
    writeFmt(kanal00.kanalRunOut, fmtPairLog, "HBPAR ", c.hb128PairHY[p][1], c.hb128PairHY[p][2],
             hb128_02.hb128RmEm[p][1], hb128_02.hb128RmEm[p][2]);
}

int getpointhb128partable(int Hn, int Ym, int nYY) { return 2 * ((Hn - 1) * nYY + Ym - 1); }

int hb128TypeOfCode(const Text<2>& code) {
  const Hb128_01& c = hb128_01;
  // The search runs backwards, so the last listed match wins. Donor-hydrogen codes are searched
  // before acceptor codes, so a code in both lists gets its donor type.
  for (int j = c.nHXhb128; j >= 1; --j)
    if (hb128_01b.atHXhb128List[j] == code) return j;
  for (int k = c.nYYhb128; k >= 1; --k)
    if (hb128_01b.atYYhb128List[k] == code) return c.nHXhb128 + k;
  return 0;
}

void getHb128AtType() {
  writeLog("getHb128atomType:");
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    hb128_06.hb128AtType[i] = hb128TypeOfCode(pdbinfo2.ffAtomName[i]);
    writeLog("getHb128atomType:", i, " ", pdbinfo2.atomName[i], " ", pdbinfo2.resName[i], " ",
             pdbinfo2.ffAtomName[i], hb128_06.hb128AtType[i]);
  }
}

}  // namespace zx
