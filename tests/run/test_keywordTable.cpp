// The keyword table: one row per keyword, that the reader and the checks of the parameter
// file both use, and the texts of its ranges.
#include "run/keywordTable.h"

#include <cstdio>
#include <set>
#include <string>

#include "run/argLine.h"
#include "run/inputPar.h"
#include "run/program.h"
#include "runFixture.h"

namespace {

using namespace zx;

TEST(KeywordTable, RowsAreDistinctAndTheirColumnsFollowTheName) {
  std::set<std::string> names;
  for (const KeywordRow& row : keywordRows()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second);
    const int len = int(std::string(row.name).size());
    const bool trailingBlank = std::string(row.name) == "rcutV" || std::string(row.name) == "rcutC";
    EXPECT_EQ(row.valueColumn, len + (trailingBlank ? 4 : 3));
    EXPECT_FALSE(std::string(row.meaning).empty());
    EXPECT_FALSE(defaultText(row).empty());
    EXPECT_EQ(&keywordRow(row.name), &row);
    if (isNumber(row) && row.defaultText == nullptr) {
      EXPECT_TRUE(inRange(row, row.dflt));
    }
  }
  EXPECT_EQ(names.size(), 72u);
}

TEST(KeywordTable, RangeTexts) {
  EXPECT_EQ(rangeText(keywordRow("mdTimeStep")).rfind("> 0 ps", 0), 0u);
  EXPECT_EQ(rangeText(keywordRow("coulEnVar")).rfind("0 to 4 (0 plain", 0), 0u);
  EXPECT_EQ(rangeText(keywordRow("molecFile")), "");
  EXPECT_FALSE(inRange(keywordRow("mdTimeStep"), 0.0));
  EXPECT_TRUE(inRange(keywordRow("coulEnVar"), 4.0));
  EXPECT_FALSE(inRange(keywordRow("coulEnVar"), std::nan("")));
}

class KeywordTableRead : public zxtest::RunControlTest {};

// A value in the row's range, as the parameter file writes it.
std::string valueText(const KeywordRow& row) {
  double v = inRange(row, row.dflt) ? row.dflt : row.min + 1.0;
  if (row.type == KeywordType::integer) return std::to_string(int(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A parameter file with a line for every row: each is read and none is warned as unknown.
TEST_F(KeywordTableRead, EveryRowIsReadAndKnown) {
  std::string par;
  for (const KeywordRow& row : keywordRows()) {
    std::string line(1, '$');
    line += row.name;
    line.resize(size_t(row.valueColumn - 1), ' ');
    // f.inp: the annealing protocol; the other names are files of their own (no output on
    // an input)
    line += isNumber(row) ? valueText(row)
            : row.name == std::string("fileSAProt") ? "f.inp"
                                                    : "f" + std::to_string(keywordRowNumber(row));
    par += line + "\n";
  }
  zxtest::put("ZovuPar.inp", par);
  zxtest::put("f.inp", "1\n   100.   300.0    1.0    1.0    1.0\n");
  setCommandLineWords({"-o", "log.txt"});
  getArgLine();
  EXPECT_EQ(stopStatusOf([] { inputMDSApar(); }), -1);
  for (const std::string& l : logLines())
    EXPECT_EQ(l.find("matches no keyword"), std::string::npos) << l;
}

}  // namespace
