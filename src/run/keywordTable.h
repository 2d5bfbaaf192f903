// The keywords of the parameter file, one row each, in the order the reader looks them up:
// the name, the column where its value starts, the type, the default, the allowed range of a
// number, its unit, a one-line meaning, and where the value goes (the record member, the
// switch the line sets, the condition under which it is read). The reader (readKeywordRows),
// the checks of the file (known keywords, ranges) and the reference of the keywords all read
// these rows.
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

// A fixed-width text member of a record, the destination of a text value.
struct TextDest {
  char* c = nullptr;
  int width = 0;
};
template <int N>
constexpr TextDest into(Text<N>& member) {
  return {member.c, N};
}

// A line as the reader found it.
struct KeywordValue {
  int found = 0;
  int integer = 0;
  float real = 0.0f;
  Text<60> text;
};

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
  // Where the value goes. Before any line is read the switch is 0 and a number member holds
  // dflt; a line found (and read: see when) sets the switch to 1 and stores its value.
  int* sw = nullptr;         // the switch the line sets
  int* integer = nullptr;    // the member of an integer value
  float* real = nullptr;     // the member of a real value
  TextDest text = {};        // the member of a text value
  bool blankKeeps = false;   // a text whose first two characters are blank leaves the member
  void (*store)(const KeywordValue&) = nullptr;  // a store of its own, for the few that need it
  // Read only when this holds at its turn (nullptr: always); needs says what it asks for
  // and unused what the run then does not do, for the notice of a line that is not read.
  bool (*when)() = nullptr;
  const char* needs = "";
  const char* unused = "";

  constexpr KeywordRow switching(int* s) const {
    KeywordRow r = *this;
    r.sw = s;
    return r;
  }
  constexpr KeywordRow storedBy(void (*fn)(const KeywordValue&)) const {
    KeywordRow r = *this;
    r.store = fn;
    return r;
  }
  constexpr KeywordRow onlyWith(bool (*fn)(), const char* what, const char* notDone) const {
    KeywordRow r = *this;
    r.when = fn;
    r.needs = what;
    r.unused = notDone;
    return r;
  }
  constexpr KeywordRow keepingNameWhenBlank() const {
    KeywordRow r = *this;
    r.blankKeeps = true;
    return r;
  }
  // Compared together with the blank after it: its value starts one column later.
  constexpr KeywordRow withTrailingBlank() const {
    KeywordRow r = *this;
    ++r.valueColumn;
    return r;
  }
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
