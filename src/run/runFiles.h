// The files of a run as its settings name them: the inputs it reads and the outputs it
// writes. An output that is an input would destroy it; two outputs on one file would keep
// the last; an output that this run would write and did not, left from an earlier run, would
// pass as this run's result.
#pragma once
#include <string>
#include <vector>

namespace zx {

struct RunFile {
  std::string what;  // as the user names it: the flag or keyword, or the file's role
  std::string name;  // as the run opens it; numbered files: with 0 for each digit of the number
  // Numbered files (the dynamics snapshots, the mode files): 'd' at each digit place of the
  // number, aligned to the end of the name; "" for a single file.
  std::string digits = {};
  bool numbered() const { return !digits.empty(); }
};

// With the settings in force (after the parameter file is read).
std::vector<RunFile> runInputs();
std::vector<RunFile> runOutputs();

// Whether this run wrote a file of that name (or the same file by another name).
bool writtenByThisRun(const std::string& name);
// The files of an output that this run wrote: the file, or the numbered files of a base name.
std::vector<std::string> filesOfThisRun(const RunFile& f);
// Whether output `out` may write `file`: its name, a numbered name of it, or the temporary
// name of either (name.tmp), reached by any name (./x, an absolute name, a folder link) or as
// the same file (a hard or symbolic link).
bool outputWrites(const RunFile& out, const std::string& file);

// Before the run log is opened: the run log named as a file the run may read (a command-line
// name, a default input name, a data file of the home or a file named in the parameter file)
// or as an existing file that the run may write (an output of an earlier run) stops the run.
void refuseRunLogOnInput();
// After the parameter file is read, before any other output is opened: an output that is one
// file with an input (of those the run reads and those it could read: every data file of the
// home and every file the parameter file names), or two outputs on one file, stop the run
// naming both.
void refuseOutputsOnInputs();

// At a stop after a fatal condition: the last line of the run log lists the outputs this run
// wrote and the outputs it would have written that are still there from before; when there
// is such an older file, an "Error:" record on standard output says the same. Set as the
// stop report of the run.
void reportOutputsAtFatalStop();

}  // namespace zx
