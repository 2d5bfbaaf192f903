#include "run/unbuiltSwitches.h"

#include <string>

#include "io/notInBuild.h"
#include "records/runOptions.h"

namespace zx {

namespace {

const OptionPar& o() { return option_par; }

const UnbuiltSwitch table[] = {
    // The hydrophobic term reads the surface that generalized Born or the bridging waters
    // build; on its own it would have none.
    {"SolvSAShp", "hydrophobic surface term without generalized Born or bridging waters",
     [] { return o().OPT_SolvSAShp == 1 && o().OPT_SolvGBorn == 0 && o().OPT_SolvWbrg == 0; }},
};

}  // namespace

const UnbuiltSwitch* unbuiltSwitches(int& nRows) {
  nRows = int(sizeof(table) / sizeof(table[0]));
  return table;
}

void refuseUnbuiltSwitches() {
  for (const UnbuiltSwitch& row : table) {
    if (!row.isOn()) continue;
    const std::string what = std::string(row.what) + " ($" + row.keyword + ")";
    stopNotInBuild("ZephALIX", "run stage", what.c_str());
  }
}

}  // namespace zx
