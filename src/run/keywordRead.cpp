/*
 * Reads the keyword table's rows from the parameter file and stores their values. readKeywordRows
 * walks keywordRows() in table order: lookUp calls read_keyw and notes in keywgiven whether the
 * line was found and what number it held, then storeKeyword copies the value into the row's
 * members. setKeywordDefaults must run first, because a row whose line is absent leaves its
 * members as they were.
 */
#include "run/keywordRead.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "records/keywordGiven.h"
#include "run/keyword.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

KeywordValue lookUp(const Text<60>& parFile, const KeywordRow& row, std::string* numberField) {
  KeywordValue v;
  int flag = 0;
  read_keyw(parFile, Text<20>(row.name), int(row.type), matchLength(row), v.found, flag,
            v.integer, v.real, v.text, numberField);
  const int k = keywordRowNumber(row);
  // given is overwritten at every lookup, so keywordFound reports the latest lookup of the row;
  // the number entries change only when a number line is found.
  keywgiven.given[k] = v.found;
  if (v.found == 1 && isNumber(row)) {
    keywgiven.intValue[k] = v.integer;
    keywgiven.realValue[k] = v.real;
  }
  return v;
}

// Whether the row's line stands in the file (its value is not read).
bool linePresent(const Text<60>& parFile, const KeywordRow& row) {
  int found = 0, flag = 0, iv = 0;
  float rv = 0.0f;
  Text<60> tv;
  // Read as a flag, no value field is parsed, so a malformed value on a row that is skipped cannot
  // stop the run.
  read_keyw(parFile, Text<20>(row.name), int(KeywordType::flag), matchLength(row), found, flag,
            iv, rv, tv);
  return found == 1;
}

// A real written without its decimal point is read in thousandths ($initMDTemp 300 as 0.3):
// unless it reads as 0, the run stops, with the value as read and as meant.
void refuseRealWithoutPoint(const KeywordRow& row, const std::string& field, float value) {
  // Zero is exempt because 0 reads as 0 either way. For example, field " 300" reads as 0.3; given
  // is "300", which is plain, so the message says to write 300.0.
  if (value == 0.0f || field.find('.') != std::string::npos) return;
  std::string given;
  for (char c : field)
    if (c != ' ') given += c;
  if (given.empty()) return;
  const bool plain = given.find_first_not_of("+-0123456789") == std::string::npos;
  const std::string asRead = shortestReal(value) + (*row.unit != '\0' ? std::string(" ") + row.unit : "");
  const std::string what = std::string("$") + row.name + " " + given + " reads as " + asRead +
                           ": write " + (plain ? given + ".0" : "it with its decimal point") +
                           " (a real without a decimal point is read in thousandths)";
  writeLog("inputMDSApar: ERROR! ", what);
  writeErrorRecord(" inputMDSApar: ", what);
  stopFatal();
}

}  // namespace

void setKeywordDefaults() {
  for (const KeywordRow& row : keywordRows()) {
    // Switches start at 0 so that storeKeyword setting them to 1 marks the rows that were found.
    if (row.sw != nullptr) *row.sw = 0;
    if (row.integer != nullptr) *row.integer = static_cast<int>(row.dflt);
    if (row.real != nullptr) *row.real = static_cast<float>(row.dflt);
  }
}

bool keywordFound(std::string_view name) {
  return keywgiven.given[keywordRowNumber(keywordRow(name))] == 1;
}

KeywordValue lookUpKeyword(const Text<60>& parFile, const KeywordRow& row) {
  return lookUp(parFile, row, nullptr);
}

void storeText(TextDest to, const Text<60>& value) {
  // A value wider than the member is cut; a shorter one is padded with blanks up to the member's
  // width.
  const int n = std::min(to.width, value.size());
  std::memcpy(to.c, value.c, size_t(n));
  std::memset(to.c + n, ' ', size_t(to.width - n));
}

void storeKeyword(const KeywordRow& row, const KeywordValue& v) {
  if (row.sw != nullptr) *row.sw = 1;
  if (row.integer != nullptr) *row.integer = v.integer;
  if (row.real != nullptr) *row.real = v.real;
  // With blankKeeps set, a value whose first two characters are blank keeps the text set before
  // the rows.
  if (row.text.c != nullptr && !(row.blankKeeps && v.text.view().substr(0, 2) == "  "))
    storeText(row.text, v.text);
  if (row.store != nullptr) row.store(v);
}

void readKeywordRows(const Text<60>& parFile) {
  for (const KeywordRow& row : keywordRows()) {
    const int k = keywordRowNumber(row);
    keywgiven.given[k] = 0;
    keywgiven.notRead[k] = 0;
    // The condition is evaluated at the row's turn, so it sees the values stored by the rows
    // before it.
    if (row.when != nullptr && !row.when()) {
      keywgiven.notRead[k] = linePresent(parFile, row) ? 1 : 0;
      continue;
    }
    std::string field;
    const KeywordValue v = lookUp(parFile, row, &field);
    if (v.found == 0) continue;
    if (row.type == KeywordType::real) refuseRealWithoutPoint(row, field, v.real);
    storeKeyword(row, v);
  }
}

}  // namespace zx
