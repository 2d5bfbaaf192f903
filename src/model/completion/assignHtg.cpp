// Reading of the hydrogen table and the link of every work-set atom to its record.
#include <span>
#include <string>

#include "model/completion/addHatom.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/hashdict.h"
#include "text/numbText.h"

namespace zx {

namespace {

// Fields in order: atom name, terminus, residue name, residue number (as text), chain, geometry
// type (I2), three hydrogen names and three reference atom names. Each of the last six is followed
// by two skipped columns.
const char* const fmtHtgRecord = "(A4,2X,A4,A4,A4,A1,I2,4X,3(A4,2X),3(A4,2X))";

// Filled 1-based in step with htg_tbl1, so htgLine[k] is the file line of record k; htgRecordLine
// reads it back.
thread_local long htgLine[nhtmax + 1];  // the file line of each record
thread_local std::string htgFile;        // the table's name

void readHtgTable(const std::string& file) {
  Htg_tbl1& t = htg_tbl1;
  int n = 0;
  std::string line;
  while (readLine(hTableUnit, line, 80)) {
    // Lines starting with three blanks, '#' or '!' are skipped; "end" ends the table and any lines
    // after it are never read.
    if (line.compare(0, 3, "   ") == 0 || line[0] == '#' || line[0] == '!') continue;
    if (line.compare(0, 3, "end") == 0) break;
    // The check comes before the increment, so n never passes nhtmax and every htgLine and
    // htg_tbl1 slot written stays in bounds.
    if (n + 1 > nhtmax) {
      writeLog("assingHtag:maximum # of records exceeded", " increase nhtmax in assign_htg");
      writeErrorRecord(" hydrogen table ", file, " has more than nhtmax =", nhtmax,
                       " records: increase nhtmax in assign_htg");
      stopFatal();
    }
    ++n;
    // The line number is taken before the record is parsed, so messages can cite where the record
    // sits in the table file.
    htgLine[n] = unitLineNumber(hTableUnit);
    readFmtRec(hTableUnit, line, fmtHtgRecord, t.atnam_tb[n], t.term_tb[n], t.rnam_tb[n],
               t.rnumb_tb[n], t.chnam_tb[n], htg_tbl2.hvar[n], t.hname_tb[n][1], t.hname_tb[n][2],
               t.hname_tb[n][3], t.atmJKL_tb[n][1], t.atmJKL_tb[n][2], t.atmJKL_tb[n][3]);
  }
  htg_tbl2.nhtRec = n;
}

}  // namespace

std::string htgTableFile() { return htgFile; }

long htgRecordLine(int rec) { return rec >= 1 && rec <= htg_tbl2.nhtRec ? htgLine[rec] : 0; }

void assign_htg(const PathName& fileName, int natm, const Text<4>* atName, const Text<8>* resNameEx,
                const int* resNumb, const Text<1>* chain) {
  const std::string file(fileName.trimmed());
  htgFile = file;
  openUnit(hTableUnit, file, "old");  // a missing table is an I/O error, as every data file
  writeLog("reading hatoms info from file", file);
  readHtgTable(file);
  closeUnit(hTableUnit);
  const int n = htg_tbl2.nhtRec;
  writeLog("# htgfile:of parameter records:", n);

  // hash_dict_tabl fills these from the n records, and find_match_hashtb2 reads them. next is
  // sized for the larger of the bucket count and the record count.
  thread_local int head[nTabHash + 1], next[nTabHash > nhtmax ? nTabHash + 1 : nhtmax + 1];
  const Htg_tbl1& t = htg_tbl1;
  hash_dict_tabl(n, t.atnam_tb, t.term_tb, t.rnam_tb, t.rnumb_tb, t.chnam_tb, head, next,
                 nTabHash, 0);
  // Checked before the loop, so nlineHtag_tb[1..natm] never overruns.
  if (natm > nHtagLinkMAX) {
    writeLog("ERROR!: assign_htg: atoms to link:", natm, " nHtagLinkMAX:", nHtagLinkMAX,
             " increase nHtagLinkMAX in assign_htg");
    writeErrorRecord(" assign_htg: nHtagLinkMAX is low ! increase it in assign_htg");
    stopFatal();
  }
  for (int i = 1; i <= natm; ++i) {
    Text<4> numb;
    // The key is matched as text, so the residue number is converted to the 4-character form the
    // table stores.
    conv_numb_to_char(resNumb[i], numb);
    int line = 0, found = 0;
    find_match_hashtb2(atName[i], resNameEx[i], numb, chain[i], n, t.atnam_tb, t.term_tb,
                       t.rnam_tb, t.rnumb_tb, t.chnam_tb, head, next, nTabHash, line, 0, found);
    // Only found == 1 stores the record line; any other result stores 0.
    htg_atmlink.nlineHtag_tb[i] = found == 1 ? line : 0;
  }
  writeLog("END assign_htg:");
}

}  // namespace zx
