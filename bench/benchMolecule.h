// Benchmark helper: a protein of tests/data/pdb completed by the program itself (heavy atoms,
// hydrogens, bonded lists, force-field parameters) in a scratch folder under /tmp, ready for
// the objective function at its start coordinates. The folder holds "home", a link to the
// source tree, as the data home.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpuTime.h"
#include "../tests/testutil/pdbText.h"
#include "math/molrotate.h"
#include "records/record.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"
#include "io/status.h"
#include "io/units.h"

namespace zxbench {

// Peak resident memory of the process so far, MB.
inline double peakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// Sends standard output (the run's status records) to /dev/null for the life of the object.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

inline std::filesystem::path& scratchFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Closes the units and removes the scratch folder of the last molecule.
inline void removeScratch() {
  zx::closeAllUnits();
  if (scratchFolder().empty()) return;
  std::filesystem::current_path("/tmp");
  std::filesystem::remove_all(scratchFolder());
  scratchFolder().clear();
}

// Runs the program with the parameter file text par on the PDB text pdbText as "in.pdb"
// inside a fresh folder (left as the working directory), standard output quiet. Returns the
// exit status.
inline int runInScratch(const std::string& pdbText, const std::string& par) {
  removeScratch();
  char tmpl[] = "/tmp/zxbenchXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return -1;
  scratchFolder() = tmpl;
  std::filesystem::current_path(tmpl);
  std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "home");
  setenv("ZEPHALIXHOME", "home", 1);
  std::ofstream("in.pdb") << pdbText;
  std::ofstream("ZovuPar.inp") << par;
  zxtest::freshProgramState();
  QuietStdout quiet;
  return zx::runProgram({"-c", "in.pdb"});
}

// Runs the program with the parameter file text par (default none) on tests/data/pdb/<pdb>
// inside a fresh folder (left as the working directory). Cysteines become CYX when bridged
// is set, so that the disulfides are built. Leaves the run log of the later evaluations open as "eval.log" and the start
// coordinates in pdbinfoopt. Returns false when the run did not end normally.
inline bool completeMolecule(const char* pdb, bool bridged, const std::string& par = "") {
  const std::string text = zxtest::pdbText(pdb);
  if (runInScratch(bridged ? zxtest::allCysteinesBridged(text) : text, par) != 0) return false;
  zx::openUnit(zx::kanal00.kanalRunOut, "eval.log", "replace");
  zx::initSwap01(zx::pdbinfo3a.natom, zx::pdbinfo4.atomXYZ, zx::pdbinfoopt.atomXYZopt);
  return true;
}

// The proteins the benchmarks complete: ubiquitin, lysozyme (its disulfides bridged) and
// haemoglobin (four chains, 4384 heavy atoms).
struct BenchProtein {
  const char* pdb;
  bool bridged;
};
inline constexpr BenchProtein benchProteins[] = {{"1ubq.pdb", false}, {"1hel.pdb", true}, {"2hhb.pdb", false}};

}  // namespace zxbench
