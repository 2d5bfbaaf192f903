// A block of README.md written from the code: the text between two marker lines must be the
// rendered text exactly. With ZEPHALIX_UPDATE_README=1 in the environment the block is
// rewritten (and the test still fails, so that the change is seen).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testState.h"

namespace zxtest {

// what names the block in the messages ("keyword table"), filter the test to rerun.
inline void expectReadmeBlock(const std::string& beginMark, const std::string& endMark, const std::string& want,
                              const std::string& what, const std::string& filter) {
  const std::string path = std::string(ZEPHALIX_SOURCE_DIR) + "/README.md";
  const std::string readme = slurp(path.c_str());
  const size_t b = readme.find(beginMark);
  ASSERT_NE(b, std::string::npos) << "README.md has no line " << beginMark;
  const size_t from = b + beginMark.size();
  const size_t e = readme.find(endMark, from);
  ASSERT_NE(e, std::string::npos) << "README.md has no line " << endMark;
  if (readme.compare(from, e - from, want) == 0) return;
  if (std::getenv("ZEPHALIX_UPDATE_README") != nullptr) {
    put(path.c_str(), readme.substr(0, from) + want + readme.substr(e));
    FAIL() << "README.md: " << what << " rewritten from the code; check and commit it";
  }
  FAIL() << "the " << what << " of README.md differs from the code's: run ZEPHALIX_UPDATE_README=1 "
         << "build/zephalix_tests --gtest_filter='" << filter << "'\nthe code's:\n"
         << want;
}

}  // namespace zxtest
