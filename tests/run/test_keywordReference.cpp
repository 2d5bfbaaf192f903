// The keyword reference of README.md is the keyword table of the program: its rows, rendered
// as the README's table, must stand between the README's two marker lines exactly. When the
// table changes, run this test with ZEPHALIX_UPDATE_README=1 in the environment: it then
// writes the rendered table into README.md (and still fails, so that the change is seen).
#include <gtest/gtest.h>

#include <string>

#include "../testutil/readmeBlock.h"
#include "../testutil/testState.h"
#include "run/keywordTable.h"

namespace {

using namespace zx;

const char* const beginMark =
    "<!-- keyword table: written from src/run/keywordTable.cpp by "
    "tests/run/test_keywordReference.cpp; do not edit -->\n";
const char* const endMark = "<!-- end of the keyword table -->\n";

// Markdown would read "*" as emphasis and "|" as a cell border.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '*' || c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string code(const std::string& s) { return "`" + s + "`"; }

// One line per row of the keyword table, in lookup order, under the header.
std::string renderedTable() {
  std::string t =
      "| keyword | value from column | type | default | allowed range | unit | meaning |\n"
      "|---|---|---|---|---|---|---|\n";
  for (const KeywordRow& row : keywordRows()) {
    const bool textual = row.type == KeywordType::text || row.type == KeywordType::file;
    const std::string dflt = defaultText(row);
    const std::string range = rangeText(row);
    t += "| " + code(std::string("$") + row.name) + " | " +
         (row.type == KeywordType::flag ? std::string("(none)") : std::to_string(row.valueColumn)) +
         " | " + typeText(row) + " | " + (textual && dflt != "off" ? code(dflt) : escaped(dflt)) +
         " | " + (range.empty() ? "" : escaped(range)) + " | " + escaped(row.unit) + " | " +
         escaped(row.meaning) + " |\n";
  }
  return t;
}

TEST(KeywordReference, ReadmeTableIsTheKeywordTable) {
  zxtest::expectReadmeBlock(beginMark, endMark, renderedTable(), "keyword table", "KeywordReference.*");
}

}  // namespace
