/*
 * Writes one run-log record per atom pointer, in list order, labelled atom1:, atom2:, … and
 * followed by the coordinates x[1..3].
 */
#include "energy/termWarnings.h"

#include <string>

#include "io/status.h"

namespace zx {

void logTermAtoms(std::initializer_list<const float*> atoms) {
  int k = 0;
  for (const float* x : atoms) {
    const std::string label = "atom" + std::to_string(++k) + ":";
    writeLog(label, x[1], x[2], x[3]);
  }
}

}  // namespace zx
