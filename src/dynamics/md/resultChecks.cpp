/*
 * Checks energies, single values and atom vectors against the ranges of their output fields. The
 * first bad value goes to stopOnResult, which writes a log line and an error record and then calls
 * stopFatal, so a failing check never returns.
 */
#include "dynamics/md/resultChecks.h"

#include <cmath>
#include <string>

#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// The label of an energy line without its colon and blanks ("ePOTENT  :" gives "ePOTENT").
std::string termName(const char* label) {
  std::string s(label);
  while (!s.empty() && (s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

[[noreturn]] void stopOnResult(const char* stage, int step, const std::string& what, float value,
                               const char* allowed) {
  writeLog(stage, ": ERROR! at step", step, " ", what, " is", value, ": ", allowed,
           "; the run stops");
  writeErrorRecord(" ", stage, ": at step", step, " ", what, " is", value, ": ", allowed);
  stopFatal();
}

// isfinite rejects NaN and infinities; the bound is strict, so exactly 1e7 fails.
bool fitsEnergyField(float v) { return std::isfinite(v) && std::fabs(v) < energyFieldMAX; }

const char* const energyAllowed = "not finite or too large for its field (|E| < 1e7)";

}  // namespace

void checkEnergyTerms(const char* stage, int step, const MdOutValues& v) {
  for (const EngLine& l : engTraLines(v))
    if (!fitsEnergyField(l.value))
      stopOnResult(stage, step, "the energy term " + termName(l.label), l.value, energyAllowed);
}

void checkResult(const char* stage, int step, const char* what, float value) {
  if (!fitsEnergyField(value)) stopOnResult(stage, step, what, value, energyAllowed);
}

void checkAtomVectors(const char* stage, int step, const char* what, const float* a, int natom) {
  // Atoms and components count from 1 through at3; the first bad component stops the run, naming
  // atom i.
  for (int i = 1; i <= natom; ++i)
    for (int c = 1; c <= 3; ++c) {
      const float x = at3(a, i)[c];
      // A coordinate of -999.999 passes, -1000.0 stops; NaN fails isfinite before the range test.
      if (std::isfinite(x) && x >= xyzFieldMIN && x <= xyzFieldMAX) continue;
      stopOnResult(stage, step, std::string("the ") + what + " of atom " + std::to_string(i), x,
                   "not finite or outside the (f8.3) field from -999.999 to 9999.999");
    }
}

}  // namespace zx
