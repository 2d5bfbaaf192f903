// Reading one section of the force-field parameter file and looking its records up by key.
// A section runs from the line that begins with its tag to the next line that begins
// "$END" (or the end of the file); "!" and "#" lines inside it are comments; every other
// line is a record. Keys are force-field types joined by "-" and compared in upper case;
// the hash dictionary chains the newest record first, so the last record of a key wins.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/input/defFile.h"
#include "records/ffParam.h"
#include "records/pathName.h"
#include "io/units.h"

namespace zx {

constexpr int ffParUnit = 11;  // unit of the data tables

// Opens the parameter file on ffParUnit as an existing file.
void openFFparFile(const PathName& file);

// Skips to the section `tag` of the open unit (compared over the tag's length) and hands
// every record line (80 characters) to onRecord, up to the section's "$END".
template <class F>
void scanFFsection(int unit, std::string_view tag, F&& onRecord) {
  std::string line;
  bool inside = false;
  while (readLine(unit, line, 80)) {
    if (!inside) {
      inside = line.compare(0, tag.size(), tag) == 0;
      continue;
    }
    if (line.compare(0, 4, "$END") == 0) return;
    if (line[0] == '!' || line[0] == '#') continue;
    onRecord(line);
  }
}

// Calls onFull and stops the run.
[[noreturn]] void stopFFsecFull(void (*onFull)());
// Starts an empty table.
void clearFFsecTable(FFsecTable& t);
// The slot of the next record, or 0 when the table already holds nFFsecRecMAX records.
int nextFFsecSlot(FFsecTable& t);
// Stores the key of record t.nRec + 1 (the first keyLen characters of the record).
void addFFsecKey(FFsecTable& t, std::string_view key);
// Builds the dictionary over the first keyLen characters of every record.
void buildFFsecDict(FFsecTable& t, int keyLen);
// The record that holds key (the last one of the section), or 0.
int findFFsecKey(const FFsecTable& t, std::string_view key);
// Appends every record that holds key to list[nMatch + 1 ...], newest first; stops the
// run when that would exceed maxMatch. Returns the new nMatch.
int findFFsecKeyAll(const FFsecTable& t, std::string_view key, int nMatch, int maxMatch, int* list);

// Keys of 2, 3 and 4 types (2 characters each) joined by "-".
Text<5> ffKey2(const Text<2>& a, const Text<2>& b);
Text<8> ffKey3(const Text<2>& a, const Text<2>& b, const Text<2>& c);
Text<11> ffKey4(const Text<2>& a, const Text<2>& b, const Text<2>& c, const Text<2>& d);

// Reads section `tag` of the open unit into table t and builds its dictionary over keyLen
// characters: for each record, read(line, r) fills slot r and calls addFFsecKey (or leaves
// the record out); a record beyond nFFsecRecMAX calls onFull, which writes the section's
// messages, and stops the run.
template <class Read>
void readFFsecTable(FFsecTable& t, std::string_view tag, int keyLen, void (*onFull)(), Read&& read) {
  clearFFsecTable(t);
  scanFFsection(ffParUnit, tag, [&](const std::string& line) {
    const int r = nextFFsecSlot(t);
    if (r == 0) stopFFsecFull(onFull);
    read(line, r);
  });
  buildFFsecDict(t, keyLen);
}

// A number of a record line of the parameter file open on ffParUnit, and its columns.
struct FFnumber {
  DefField field;
  double value;
};
// A record whose key is given must give each of its numbers: a blank field (which reads as 0),
// a real without a decimal point, or a real that the field could not hold written out (not
// finite, or 10^(width - 1) or more in magnitude: "9.e30") stops the run (exit 1) naming
// routine, the file, the line and the field. A record with a blank key (a blank line) is not
// checked.
void checkFFnumbers(const char* routine, bool keyBlank, const std::string& line,
                    std::initializer_list<FFnumber> numbers);

// Counts a refused record and writes the reason and the record on the run log.
void refuseFFrecord(std::string_view who, std::string_view why, const std::string& line);

}  // namespace zx
