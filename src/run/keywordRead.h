// The reader of the keyword table: every row looked up in the parameter file in table order,
// its value stored where the row says.
#pragma once
#include <string_view>

#include "records/record.h"
#include "run/keywordTable.h"

namespace zx {

// The start values of the rows: every switch a row sets is 0, every number member holds its
// row's default. The text members keep what the caller set (their defaults are formed from
// the command line and the data home).
void setKeywordDefaults();

// Looks up the rows in table order and stores the value of every line found. A row with a
// condition is read only when the condition holds at its turn; its line otherwise is noted
// in keywgiven.notRead. A real written without its decimal point, other than 0, stops the
// run, showing the value as read and as meant.
void readKeywordRows(const Text<60>& parFile);

// Whether the line of the named row was found when it was read.
bool keywordFound(std::string_view name);

// One row looked up; a number found is noted in keywgiven for the range checks.
KeywordValue lookUpKeyword(const Text<60>& parFile, const KeywordRow& row);

// A found line's value into the row's members (the switch, the number or text, the store of
// its own).
void storeKeyword(const KeywordRow& row, const KeywordValue& v);

// A text value into a text member, blank-padded (the value is cut to the member's width).
void storeText(TextDest to, const Text<60>& value);

}  // namespace zx
