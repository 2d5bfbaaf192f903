// The numbers that the parameter file gives, by row of the keyword table (run/keywordTable):
// 1 when the line was read, and its value as read. The range checks test these. And the
// rows whose line stands in the file but was not read, since the setting it counts with is
// not given.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nKeywordRowMAX = 100;  // rows of the keyword table

struct KeywordGiven {
  int given[nKeywordRowMAX + 1];
  int intValue[nKeywordRowMAX + 1];
  float realValue[nKeywordRowMAX + 1];
  int notRead[nKeywordRowMAX + 1];
};
ZX_RECORD(KeywordGiven, keywgiven);

}  // namespace zx
