// One keyword of the keyword parameter file: a line "$" + keyword in column 1 and the value
// in the fixed columns after it.
#pragma once
#include <string>

#include "records/record.h"

namespace zx {

constexpr int keywFlag = -1;  // only the presence of the line counts
constexpr int keywInt = 0;    // integer
constexpr int keywReal = 1;   // real, three implied decimals
constexpr int keywText = 2;   // text of up to 8 characters
constexpr int keywFile = 3;   // a file name: a text that must fit its field
constexpr int keywNumberMAX = 9;  // characters of a number value
constexpr int keywTextMAX = 8;    // characters of a text or file-name value

// The value field of a line whose keyword is matched over its first n characters: columns
// n+3 through 37-n (start counted from 0).
struct KeywField {
  int start, width;
};
constexpr KeywField keywValueField(int n) { return {n + 2, 35 - 2 * n > 0 ? 35 - 2 * n : 0}; }

// Looks up the first line of the parameter file that matches the first keyLen characters of
// keyword and reads its value of the given type. The value field is columns keyLen+3 through
// 37-keyLen; numbers are read from its first 9 characters, texts from its first 8. Results
// not read stay 0 or blank. A text value cut at the end of its field is reported on the log;
// a file name (keywFile) that goes on past its field, or a number with a digit right after
// its field, stops the run (exit 1) naming the keyword, the width and the value given.
// numberField, when given, receives the characters a number was read from.
void read_keyw(const Text<60>& fileName, const Text<20>& keyword, int type, int keyLen, int& found,
               int& flag, int& intValue, float& realValue, Text<60>& textValue,
               std::string* numberField = nullptr);

}  // namespace zx
