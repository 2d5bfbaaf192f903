// Reader and lookups of the atom-name conversion table.
#include "model/library/ambZmTable.h"

#include <string>

#include "model/input/defFile.h"
#include "records/runControl.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/cleanSpace.h"

namespace zx {
namespace {

constexpr int unitTable = 11;
const char* const fmtResiIn = "(10x,a4,1x,a4)";
const char* const fmtAtomIn = "(10x,a4,a4,a4,1x,a4)";
const char* const fmtResiLog = "(10x,a4,1x,a4,a10,i4)";
const char* const fmtAtomLog = "(10x,a4,4x,a4,1x,a4,a10,i4)";

[[noreturn]] void stopTableCapacity(std::string_view kind) {
  const std::string what = "ERROR!in getAmbZmAtomName:(" + std::string(kind) + "): ";
  writeLog(what, " ntbmax (param) is SMALL ");
  writeErrorRecord(" ", what, " ntbmax (param) is SMALL ");
  stopFatal();
}

// A record that names no old or no new name would rename nothing or to a blank.
void checkNamesGiven(std::string_view file, const std::string& line, const DefField& oldName,
                     const DefField& newName) {
  for (const DefField* f : {&oldName, &newName})
    if (defColumnsBlank(line, f->first, f->last))
      stopDefinition("getAmbZmAtomName", defFileLine(std::string(file), unitTable) + ": " +
                                             f->name + " (columns " + std::to_string(f->first) +
                                             "-" + std::to_string(f->last) + ") is blank");
}

}  // namespace

void readAmbZmTable(std::string_view tableFile, AmbZmTable& tab) {
  const int log = kanal00.kanalRunOut;
  openUnit(unitTable, tableFile, "old");
  tab.nResRec = 0;
  tab.nAtomRec = 0;
  std::string line;
  while (readLine(unitTable, line, 80)) {
    if (line[0] == '!' || line[0] == '#') continue;
    if (line.compare(0, 3, "end") == 0 || line.compare(0, 3, "END") == 0) break;
    if (line.compare(0, 4, "RESI") == 0) {
      if (tab.nResRec + 1 > ntbmax) stopTableCapacity("RESI");
      const int k = ++tab.nResRec;
      readFmtRec(unitTable, line, fmtResiIn, tab.resOld[k], tab.resNew[k]);
      checkNamesGiven(tableFile, line, {"old residue name", 11, 14}, {"new residue name", 16, 19});
      writeFmt(log, fmtResiLog, tab.resOld[k], tab.resNew[k], " ntbrecR:", k);
    } else if (line.compare(0, 4, "ATOM") == 0) {
      if (tab.nAtomRec + 1 > ntbmax) stopTableCapacity("ATOM");
      const int k = ++tab.nAtomRec;
      readFmtRec(unitTable, line, fmtAtomIn, tab.atomOld[k], tab.atomTag[k], tab.atomRes[k], tab.atomNew[k]);
      checkNamesGiven(tableFile, line, {"old atom name", 11, 14}, {"new atom name", 24, 27});
      writeFmt(log, fmtAtomLog, tab.atomOld[k], tab.atomRes[k], tab.atomNew[k], "ntbrecA:", k);
    }
  }
  writeLog("endFile***********************");
  closeUnit(unitTable);
  hash_dict_tabl(tab.nResRec, tab.resOld, tab.blank4, tab.blank4, tab.blank4, tab.blank1, tab.resHead, tab.resNext,
                 nTabHash, 0);
  hash_dict_tabl(tab.nAtomRec, tab.atomOld, tab.atomTag, tab.atomRes, tab.blank4, tab.blank1, tab.atomHead,
                 tab.atomNext, nTabHash, 0);
}

namespace {

// The bucket of a record key as the dictionary files it: the fields joined, trailing blanks
// and asterisks removed, upper-cased.
int bucketOf(const Text<4>& a, const Text<4>& t, const Text<4>& r) {
  Text<20> key;
  for (int k = 1; k <= 4; ++k) {
    key.at(k) = a.at(k);
    key.at(4 + k) = t.at(k);
    key.at(8 + k) = r.at(k);
  }
  int len = 0, bucket = 0;
  clean_spacelf(key, 17, key, len);
  hashcalculator(key, len, nTabHash, bucket, 0);
  return bucket;
}

}  // namespace

// A chain runs from the last record to the first, so its first exact hit is the record that
// counts; records whose keys differ only in case or trailing asterisks share the chain.
int findAmbZmResidue(const AmbZmTable& tab, const Text<4>& r) {
  for (int k = tab.resHead[bucketOf(r, Text<4>(), Text<4>())]; k != 0; k = tab.resNext[k])
    if (tab.resOld[k] == r) return k;
  return 0;
}

int findAmbZmAtom(const AmbZmTable& tab, const Text<4>& a, const Text<4>& t, const Text<4>& r) {
  for (int k = tab.atomHead[bucketOf(a, t, r)]; k != 0; k = tab.atomNext[k])
    if (tab.atomOld[k] == a && tab.atomTag[k] == t && tab.atomRes[k] == r) return k;
  return 0;
}

}  // namespace zx
