// Whole-program runs on ubiquitin (1UBQ without its waters, completed with our hydrogens:
// 1231 atoms, every one moving) in a run folder of each test's own, the input written as
// "in.pdb"; the stages of the dynamics start and driver that a run links are restored after
// the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "../testutil/pdbText.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "run/program.h"

namespace zxtest {

class UbiquitinRunTest : public ProgramRunTest {
 protected:
  struct Result {
    int status = -1;
    std::vector<std::string> out, log;  // standard output, run log
  };
  void SetUp() override {
    ProgramRunTest::SetUp();
    start_ = zx::mdStartStages();
    run_ = zx::mdRunStages();
    put("in.pdb", withoutHetatm(pdbText("1ubq.pdb")));
  }
  void TearDown() override {
    zx::setMdStartStages(start_);
    zx::setMdRunStages(run_);
    ProgramRunTest::TearDown();
  }
  // A run from the start state of the records with the parameter file `par`.
  static Result runUbiquitin(const std::string& par) {
    zx::resetAllRecords();
    zx::initUnitTable();
    put("ZovuPar.inp", par);
    Result r;
    testing::internal::CaptureStdout();
    r.status = zx::runProgram({"-c", "in.pdb"});
    std::fflush(stdout);
    r.out = linesOf(testing::internal::GetCapturedStdout());
    r.log = linesOf(slurp("Tuvrak.out"));
    return r;
  }

 private:
  zx::MdStartStages start_;
  zx::MdRunStages run_;
};

}  // namespace zxtest
