// The files of a run as its settings name them: the inputs it reads and the outputs it
// writes. An output that is an input would destroy it; an output that this run would write
// and did not, left from an earlier run, would pass as this run's result.
#pragma once
#include <string>
#include <vector>

namespace zx {

struct RunFile {
  std::string what;  // as the user names it: the flag or keyword, or the file's role
  std::string name;  // as the run opens it
  bool numbered = false;  // the base name of numbered files (the dynamics snapshots)
};

// With the settings in force (after the parameter file is read).
std::vector<RunFile> runInputs();
std::vector<RunFile> runOutputs();

// Whether this run wrote a file of that name (or the same file by another name).
bool writtenByThisRun(const std::string& name);
// The files of an output that this run wrote: the file, or the numbered files of a base name.
std::vector<std::string> filesOfThisRun(const RunFile& f);

// Before the run log is opened: the run log named as a file the run may read (a command-line
// name, a default input name or a file named in the parameter file) stops the run.
void refuseRunLogOnInput();
// After the parameter file is read, before any other output is opened: an output that is one
// file with an input stops the run, naming both.
void refuseOutputsOnInputs();

// At a stop after a fatal condition: the last line of the run log lists the outputs this run
// wrote and the outputs it would have written that are still there from before; when there
// is such an older file, an "Error:" record on standard output says the same. Set as the
// stop report of the run.
void reportOutputsAtFatalStop();

}  // namespace zx
