/*
 * Stores the command-line words where commandLineWords returns them, then returns 0 if
 * answerInfoRequest handles them, else runs ZephALIX_main through runGuarded.
 */
#include "run/program.h"

#include "io/stop.h"
#include "run/argLine.h"

namespace zx {
namespace {
std::vector<std::string> words_;
}

const std::vector<std::string>& commandLineWords() { return words_; }
void setCommandLineWords(const std::vector<std::string>& words) { words_ = words; }

int runProgram(const std::vector<std::string>& words) {
  setCommandLineWords(words);
  if (answerInfoRequest(words)) return 0;
  return runGuarded(ZephALIX_main);
}

int runProgram(int argc, char** argv) {
  std::vector<std::string> w;
  // Starts at 1 so the program name is left out.
  for (int k = 1; k < argc; ++k) w.emplace_back(argv[k]);
  return runProgram(w);
}

}  // namespace zx
