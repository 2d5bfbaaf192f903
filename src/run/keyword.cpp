#include "run/keyword.h"

#include <cctype>
#include <string>

#include "records/runControl.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// The value as the line gives it: from the start of its field to the first blank after the
// field's first non-blank character.
std::string givenValue(const std::string& line, size_t start) {
  const size_t b = line.find_first_not_of(' ', start);
  if (b == std::string::npos) return "";
  const size_t e = line.find(' ', b);
  return line.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// How to go on from a file name longer than its field: for the restart file, the default
// name it takes with the keyword alone; for another, a shorter name of the same file.
std::string longFileNameWayOut(const Text<20>& keyword, const std::string& value) {
  if (keyword.trimmed() == "mdRestart")
    return ": copy it to mdXYZVin.pdb (cp " + value + " mdXYZVin.pdb) and give $mdRestart alone, "
           "which reads ./mdXYZVin.pdb";
  return ": copy or link the file to a name that fits in the field and give that name";
}

// A value that goes on past its field of `width` characters: the log and "Error:" records,
// then the run stops.
[[noreturn]] void refuseLongValue(const Text<20>& keyword, const char* what, int width,
                                  const std::string& value, const std::string& wayOut = "") {
  writeLog("read_keyw: ERROR! ", what, " of $", keyword.trimmed(),
           " goes on past its field of", width, " characters: ", value);
  writeErrorRecord(" read_keyw: ", what, " of $", keyword.trimmed(), " is longer than its field of",
                   width, " characters: ", value + wayOut);
  stopFatal();
}

// A number whose text begins in the column between the keyword and its field, which is not
// read (for "rcutV" and "rcutC" the blank after the keyword is compared too): read from its
// field it would lose its first digits.
void refuseValueInSkippedColumn(const Text<20>& keyword, const std::string& line, int start) {
  const size_t skipped = size_t(start - 1);
  if (skipped >= line.size()) return;
  const char c = line[skipped];
  if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.') return;
  const std::string value = givenValue(line, skipped);
  writeLog("read_keyw: ERROR! the value ", value, " of $", keyword.trimmed(), " begins in column",
           start, ", which is not read: it must start in column", start + 1);
  writeErrorRecord(" read_keyw: the value ", value, " of $", keyword.trimmed(), " begins in column",
                   start, ", which is not read: it must start in column", start + 1);
  stopFatal();
}

// A real without a decimal point is read in thousandths: said on the log with the value.
void warnNoDecimalPoint(const Text<20>& keyword, const std::string& field, float value) {
  const size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos || field.find('.') != std::string::npos) return;
  writeLog("WARNING! read_keyw: $", keyword.trimmed(), " ", givenValue(field, b),
           " has no decimal point and is read in thousandths:", value);
}

}  // namespace

void read_keyw(const Text<60>& fileName, const Text<20>& keyword, int type, int keyLen, int& found,
               int& flag, int& intValue, float& realValue, Text<60>& textValue,
               std::string* numberField) {
  found = 0;
  flag = 0;
  intValue = 0;
  realValue = 0.0f;
  textValue.blank();
  if (numberField != nullptr) numberField->clear();
  const int unit = kanal01.kanalParFile;
  const int n = keyLen < 1 ? 1 : (keyLen > 20 ? 20 : keyLen);
  const std::string_view key = keyword.view().substr(0, size_t(n));
  openUnit(unit, fileName.view(), "old");
  rewindUnit(unit);
  std::string line;
  while (readLine(unit, line, 80)) {
    if (line[0] == '$' && std::string_view(line).substr(1, size_t(n)) == key) {
      found = 1;
      break;
    }
  }
  if (found == 1) {
    const auto [start, width] = keywValueField(n);
    if (type == keywFlag) {
      flag = 1;
    } else if (type == keywInt || type == keywReal) {
      const int w = width < keywNumberMAX ? width : keywNumberMAX;
      const std::string field = line.substr(size_t(start), size_t(w));
      if (numberField != nullptr) *numberField = field;
      const std::string layout = type == keywInt ? "(I" + std::to_string(w) + ")"
                                                 : "(F" + std::to_string(w) + ".3)";
      const size_t next = size_t(start + w);
      if (next < line.size() && std::isdigit(static_cast<unsigned char>(line[next])))
        refuseLongValue(keyword, "the number", w, givenValue(line, size_t(start)));
      refuseValueInSkippedColumn(keyword, line, start);
      if (w > 0) {
        if (type == keywInt) readFmtRec(unit, field, layout, intValue);
        else readFmtRec(unit, field, layout, realValue);
      }
      if (type == keywReal) warnNoDecimalPoint(keyword, field, realValue);
    } else if (type == keywText || type == keywFile) {
      const int w = width < keywTextMAX ? width : keywTextMAX;
      textValue = std::string_view(line).substr(size_t(start), size_t(w));
      const size_t next = size_t(start + w);
      if (next < line.size() && line[next] != ' ') {
        if (type == keywFile) {
          const std::string value = givenValue(line, size_t(start));
          refuseLongValue(keyword, "the file name", w, value, longFileNameWayOut(keyword, value));
        }
        writeLog("WARNING! read_keyw: value of ", keyword.trimmed(), " is cut to", w,
                 " characters: ", textValue.trimmed());
      }
    }
  }
  closeUnit(unit);
}

}  // namespace zx
