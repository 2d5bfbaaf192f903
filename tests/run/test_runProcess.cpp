// The built program as a process: two runs at once in one folder, a batch queue's signal,
// and one file under two names (a hard and a symbolic link) named as input and output.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runFixture.h"
#include "../testutil/pdbText.h"

namespace {

using zxtest::linesOf;
using zxtest::put;
using zxtest::slurp;
using Lines = std::vector<std::string>;

class RunProcess : public zxtest::ProgramRunTest {
 protected:
  // Starts the program in this folder with `args`, standard output and error into
  // <tag>.out and <tag>.err; returns its process number.
  pid_t start(const std::vector<std::string>& args, const std::string& tag) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A run that writes into its own input reads what it writes: bounded in size and time.
      const rlimit size{64 << 20, 64 << 20}, cpu{120, 120};
      ::setrlimit(RLIMIT_FSIZE, &size);
      ::setrlimit(RLIMIT_CPU, &cpu);
      const int out = ::open((tag + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open((tag + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(ZEPHALIX_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(ZEPHALIX_BINARY, argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // The exit status of a started run (128 + n when signal n ended it).
  static int finish(pid_t pid) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  int runNow(const std::vector<std::string>& args, const std::string& tag) {
    return finish(start(args, tag));
  }
  // Waits until `file` holds `text` (at most a minute).
  static bool waitFor(const std::string& file, const std::string& text) {
    for (int k = 0; k < 1200; ++k) {
      if (slurp(file.c_str()).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static std::string errorLine(const std::string& tag, const std::string& part) {
    for (const std::string& l : linesOf(slurp((tag + ".out").c_str())))
      if (l.starts_with("Error:") && l.find(part) != std::string::npos) return l;
    return "";
  }
};

// A run of some thousand steps is running; a second one in the folder that writes the same
// names stops at once naming the first one's process. The first, sent SIGTERM, stops at its
// next step: exit 128 + 15, its trajectories end at a whole record, no temporary is left, and
// the report names the earlier run's final file as earlier; its lock goes with it.
TEST_F(RunProcess, SecondRunRefusedAndSignalStopsAtAStep) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 9\n$nwtra 10\n$pdbMdFin old.pdb\n");
  ASSERT_EQ(runNow({}, "first"), 0);
  put("molMdFin.pdb", slurp("old.pdb"));  // an earlier run's final file under the default name
  put("ZovuPar.inp", "$doZOvu\n$runMDnstep 20000\n$nwtra 100\n$mdXYZtra\n");
  const std::string earlier = slurp("molMdFin.pdb");
  const pid_t a = start({}, "a");
  ASSERT_TRUE(waitFor("a.out", " mdSnap : ")) << slurp("a.out");  // dynamics under way

  const std::string log = slurp("Tuvrak.out");
  EXPECT_EQ(runNow({}, "b"), zx::exitFatal);
  EXPECT_NE(errorLine("b", "another run, process " + std::to_string(a)), "") << slurp("b.out");
  EXPECT_TRUE(slurp("Tuvrak.out").starts_with(log.substr(0, 200)));  // the first run's log kept

  ::kill(a, SIGTERM);
  EXPECT_EQ(finish(a), 128 + SIGTERM);
  const std::string stop = errorLine("a", "the run was stopped by SIGTERM (15) at dynamics step ");
  EXPECT_NE(stop, "") << slurp("a.out");
  const std::string report = errorLine("a", "left from an earlier run");
  EXPECT_NE(report.find("./molMdFin.pdb"), std::string::npos) << report;
  EXPECT_NE(report.find("outputs written by this run: "), std::string::npos);
  EXPECT_EQ(slurp("molMdFin.pdb"), earlier);
  const Lines eng = linesOf(slurp("engMd.tra")), xyz = linesOf(slurp("xyzMd.tra"));
  ASSERT_FALSE(eng.empty());
  ASSERT_FALSE(xyz.empty());
  EXPECT_EQ(eng.back(), "$END");
  EXPECT_EQ(xyz.back(), "END");
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  EXPECT_FALSE(std::filesystem::exists("zephalix.lock"));
}

// One file under two names: the run log or an output that is a hard or a symbolic link to an
// input is refused, and the input stays (a check that compared names alone would pass them).
TEST_F(RunProcess, OneFileUnderTwoNamesIsRefused) {
  put("molec.pdb", zxtest::residuesUpTo(slurp("molec.pdb"), 45));
  const std::string pdb = slurp("molec.pdb");
  std::filesystem::create_hard_link("molec.pdb", "h.pdb");
  std::filesystem::create_symlink("molec.pdb", "s.pdb");
  struct Case {
    std::vector<std::string> args;
    std::string par, message;
  };
  const std::string md = "$doZOvu\n$runMDnstep 9\n$nwtra 10\n";
  const std::vector<Case> cases = {
      {{"-o", "h.pdb"}, "", "the run log (-o) h.pdb is the file ./molec.pdb of -c"},
      {{"-o", "s.pdb"}, "", "the run log (-o) s.pdb is the file ./molec.pdb of -c"},
      {{}, md + "$engMdTra h.pdb\n", "the output $engMdTra h.pdb is the input"},
      {{}, md + "$engMdTra s.pdb\n", "the output $engMdTra s.pdb is the input"},
      {{"-c", "h.pdb"}, md + "$pdbOptim ./s.pdb\n$engCalc\n",
       "the output $pdbOptim ./s.pdb is the input $molecFile / -c (input structure) h.pdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    put("ZovuPar.inp", c.par);
    EXPECT_EQ(runNow(c.args, "r"), zx::exitFatal);
    EXPECT_NE(errorLine("r", c.message), "") << slurp("r.out").substr(0, 2000);
    EXPECT_TRUE(slurp("molec.pdb") == pdb) << "molec.pdb written over";
  }
}

}  // namespace
