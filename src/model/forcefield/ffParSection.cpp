/*
 * Provides the section-table machinery that all the force-field readers share: opening the
 * parameter file on ffParUnit, clearing and filling an FFsecTable slot by slot, building its hash
 * dictionary, finding records by key, joining atom types into keys, checking a record's numbers
 * and logging refused records. A reader clears the table, then for each record takes
 * nextFFsecSlot, fills that slot and calls addFFsecKey, and finally calls buildFFsecDict. Lookups
 * work only after the dictionary has been built.
 */
#include "model/forcefield/ffParSection.h"

#include <cmath>

#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "text/hashdict.h"

namespace zx {

namespace {

// Keys are stored as Text<20>, so a lookup compares at most 20 characters.
int keyLenOf(std::string_view key) { return key.size() > 20 ? 20 : int(key.size()); }

}  // namespace

void openFFparFile(const PathName& file) { openUnit(ffParUnit, file.trimmed(), "old"); }

void stopFFsecFull(void (*onFull)()) {
  onFull();
  stopFatal();
}

void clearFFsecTable(FFsecTable& t) {
  t.nRec = 0;
  for (int k = 0; k <= nFFhashTab; ++k) t.head[k] = 0;
  for (int k = 0; k <= nFFsecRecMAX; ++k) t.next[k] = 0;
}

// Slots start at 1. If a reader skips addFFsecKey, nRec does not change and the next record is
// read into the same slot, which is how a refused record is dropped.
int nextFFsecSlot(FFsecTable& t) { return t.nRec < nFFsecRecMAX ? t.nRec + 1 : 0; }

void addFFsecKey(FFsecTable& t, std::string_view key) {
  t.nRec += 1;
  t.keyLine[t.nRec] = Text<20>(key);
}

void buildFFsecDict(FFsecTable& t, int keyLen) {
  hash_dict_lines(t.nRec, t.keyLine, keyLen, t.head, t.next, nFFhashTab, 0);
}

int findFFsecKey(const FFsecTable& t, std::string_view key) {
  int keyLen = keyLenOf(key), line = 0, found = 0;
  find_match_hashtb0(key, keyLen, t.keyLine, t.head, t.next, nFFhashTab, line, 0, found);
  return found != 0 ? line : 0;
}

int findFFsecKeyAll(const FFsecTable& t, std::string_view key, int nMatch, int maxMatch, int* list) {
  int keyLen = keyLenOf(key), found = 0;
  find_match_hashtb01(key, keyLen, t.keyLine, t.head, t.next, nFFhashTab, nMatch, maxMatch,
                      std::span<int>(list, size_t(maxMatch) + 1), 0, found);
  return nMatch;
}

Text<5> ffKey2(const Text<2>& a, const Text<2>& b) {
  // "CT" and "HC" give "CT-HC": two 2-character types and the dash fill exactly 5 characters.
  return Text<5>(std::string(a.view()) + "-" + std::string(b.view()));
}

Text<8> ffKey3(const Text<2>& a, const Text<2>& b, const Text<2>& c) {
  return Text<8>(std::string(a.view()) + "-" + std::string(b.view()) + "-" + std::string(c.view()));
}

Text<11> ffKey4(const Text<2>& a, const Text<2>& b, const Text<2>& c, const Text<2>& d) {
  return Text<11>(std::string(a.view()) + "-" + std::string(b.view()) + "-" +
                  std::string(c.view()) + "-" + std::string(d.view()));
}

void checkFFnumbers(const char* routine, bool keyBlank, const std::string& line,
                    std::initializer_list<FFnumber> numbers) {
  if (keyBlank) return;
  for (const FFnumber& n : numbers) {
    // A number written out in the field's width stays below 10^(width - 1).
    const int width = n.field.last - n.field.first + 1;
    // A field in columns 17 to 24 has width 8, so a real in it must stay below 10^7. Integer
    // fields always pass this test.
    const double most = std::pow(10.0, width - 1);
    checkDefField(routine, unitFileName(ffParUnit), ffParUnit, line, n.field, n.value,
                  !n.field.real || std::fabs(n.value) < most,
                  "must be a finite number the field holds written out (below " +
                      shortestReal(most) + " in magnitude)");
  }
}

void refuseFFrecord(std::string_view who, std::string_view why, const std::string& line) {
  ffparstat.nRefused += 1;
  writeLog(who, why);
  // For an all-blank line, npos + 1 wraps to 0 and an empty record is logged.
  writeLog(std::string_view(line).substr(0, line.find_last_not_of(' ') + 1));
}

}  // namespace zx
