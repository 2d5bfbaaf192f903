// Whole-program runs on a real structure, in process: the run folder of ProgramRunTest, the
// input written as "in.pdb" and the status records caught; the records stay for inspection.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../testutil/pdbText.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"
#include "runFixture.h"

namespace zxtest {

class CompletionRunTest : public ProgramRunTest {
 protected:
  struct Run {
    int status;
    std::vector<std::string> out;  // standard output: status and error records
  };
  // Runs the program on `pdb` with the parameter file `par`.
  Run run(const std::string& pdb, const std::string& par = "") {
    input_ = pdb;
    put("in.pdb", pdb);
    put("ZovuPar.inp", par);
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({"-c", "in.pdb"});
    std::fflush(stdout);
    return Run{status, linesOf(testing::internal::GetCapturedStdout())};
  }
  // Ubiquitin (1UBQ without its waters) completed by the program: 1231 atoms, all moving.
  void completeUbiquitin(const std::string& par = "") {
    const Run r = run(withoutHetatm(pdbText("1ubq.pdb")), par);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
  }
  std::string input_;  // the input structure of the last run
  // The run log of the run.
  static std::vector<std::string> runLog() {
    zx::flushUnit(zx::kanal00.kanalRunOut);
    return linesOf(slurp("Tuvrak.out"));
  }
};

}  // namespace zxtest
