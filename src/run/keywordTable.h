// The keywords of the parameter file, one row each, in the order the reader looks them up:
// the name, the column where its value starts, the type, the default, the allowed range of a
// number, its unit and a one-line meaning. The reader (inputMDSApar), the checks of the file
// (known keywords, ranges) and the reference of the keywords all read these rows.
#pragma once
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "run/keyword.h"

namespace zx {

enum class KeywordType {
  flag = keywFlag,     // only the presence of the line counts
  integer = keywInt,   // integer in the first 9 characters of the value field
  real = keywReal,     // real, three implied decimals
  text = keywText,     // text of up to 8 characters
  file = keywFile,     // a file name of up to 8 characters; a longer one stops the run
};

constexpr double noBound = std::numeric_limits<double>::infinity();

struct KeywordRow {
  const char* name;         // the keyword as written after "$"
  int valueColumn;          // column of the line where the value field starts (the "$" is
                            // column 1); the keyword is compared over columns 2..valueColumn-2
  KeywordType type;
  double dflt;              // default of a number (0 for the other types)
  const char* defaultText;  // the default in words; nullptr: the number dflt (set by the reader)
  double min, max;          // allowed range of a number, both ends allowed; noBound: none
  bool minExcluded;         // the minimum itself is refused ("> min")
  const char* unit;         // unit of a number ("" none)
  const char* rangeNote;    // words after the range in messages and the reference ("" none)
  const char* meaning;      // one line
};

// Every row, in lookup order.
std::span<const KeywordRow> keywordRows();

// The row of a keyword (the program's own names only: an unknown name aborts).
const KeywordRow& keywordRow(std::string_view name);
// Its position in keywordRows(), from 1.
int keywordRowNumber(const KeywordRow& row);

// Characters compared after the "$": the keyword, and for "rcutV" and "rcutC" a blank.
inline int matchLength(const KeywordRow& row) { return row.valueColumn - 3; }
inline bool isNumber(const KeywordRow& row) {
  return row.type == KeywordType::integer || row.type == KeywordType::real;
}

// Whether a number lies in the row's range (NaN never does).
bool inRange(const KeywordRow& row, double value);
// The range in words, e.g. "> 0 ps", "0 to 4", ">= 0 K, at most 2000 K" and the note;
// blank for texts and flags.
std::string rangeText(const KeywordRow& row);
// The default in words: defaultText, or the number.
std::string defaultText(const KeywordRow& row);
// The type in words: "flag", "integer", "real", "text", "file name".
const char* typeText(const KeywordRow& row);

}  // namespace zx
