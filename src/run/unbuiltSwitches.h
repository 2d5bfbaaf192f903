// The switches whose stage or term this version does not run. A parameter file that turns
// one on stops the run right after it is read, before any work, with its log line and an
// "Error:" record naming it: a switched-on stage is never skipped without a word. The row of
// a stage goes when its stage is built.
#pragma once

namespace zx {

struct UnbuiltSwitch {
  const char* keyword;  // the parameter-file keyword that turns it on
  const char* what;     // what is not built, as the messages name it
  bool (*isOn)();       // on in the options just read
};

// The table, and its number of rows.
const UnbuiltSwitch* unbuiltSwitches(int& nRows);

// Stops the run at the first row that is on: "ZephALIX: ERROR! not available in this
// build: <what> ($<keyword>)" on the run log, then the "Error:" record and the fatal stop.
void refuseUnbuiltSwitches();

}  // namespace zx
