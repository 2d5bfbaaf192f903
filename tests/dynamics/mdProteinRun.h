// Whole-program runs on a real protein for the dynamics tests: the run folder of
// ProgramRunTest (villin headpiece, 1VII, as ./molec.pdb), the dynamics stages that the
// program links put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "run/program.h"
#include "../run/runFixture.h"
#include "../testutil/pdbText.h"

namespace zxtest {

class MdProteinRun : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    startStages_ = zx::mdStartStages();
    runStages_ = zx::mdRunStages();
  }
  void TearDown() override {
    zx::setMdStartStages(startStages_);
    zx::setMdRunStages(runStages_);
    ProgramRunTest::TearDown();
  }
  // Runs the whole program with the parameter file `par`; returns its status, standard
  // output in out_.
  int runProgram(const std::string& par) {
    put("ZovuPar.inp", par);
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({});
    std::fflush(stdout);
    out_ = testing::internal::GetCapturedStdout();
    return status;
  }
  // Keeps the residues up to lastRes of ./molec.pdb (MET 41 to GLY 52 of villin, about 200
  // atoms once completed, with lastRes = 52).
  static void keepResiduesUpTo(int lastRes) {
    put("molec.pdb", residuesUpTo(slurp("molec.pdb"), lastRes));
  }

  std::string out_;
  zx::MdStartStages startStages_;
  zx::MdRunStages runStages_;
};

}  // namespace zxtest
