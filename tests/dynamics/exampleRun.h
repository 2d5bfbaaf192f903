// The example jobs of examples/ through the whole program, as `make run` runs them: every
// input file of the example's folder (its README left out) copied into the test's run folder,
// then the program on "-c 1ubq.pdb -i ZovuPar.inp". The figures their READMEs give are
// checked against the files the run writes.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "run/program.h"

namespace zxtest {

class ExampleRunTest : public ProgramRunTest {
 protected:
  // Runs the example `name`; out takes the lines of standard output.
  static int runExample(const std::string& name, std::vector<std::string>& out) {
    const std::filesystem::path dir = std::filesystem::path(ZEPHALIX_SOURCE_DIR) / "examples" / name;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      const std::string file = f.path().filename().string();
      if (file != "README.md") put(file.c_str(), slurp(f.path().c_str()));
    }
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({"-c", "1ubq.pdb", "-i", "ZovuPar.inp"});
    std::fflush(stdout);
    out = linesOf(testing::internal::GetCapturedStdout());
    return status;
  }
};

}  // namespace zxtest
