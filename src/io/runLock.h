// The lock of a run on the names it writes: two runs at once that write one name would mix
// their files. The lock file "zephalix.lock" beside the run log holds an advisory lock
// (fcntl) of one byte per name (its place from the name's hash), so that runs on other names
// share the folder; the system releases the locks when the process ends, so a killed run
// leaves none behind. The file holds the process number of the last run that took a lock;
// the last run to end removes it.
#pragma once
#include <string>
#include <vector>

namespace zx {

struct LockName {
  std::string what;  // as the message names it
  std::string name;  // the name as the system resolves it
};

// Takes the locks of these names (besides those already held); a name that another running
// process holds stops the run (exit 1), naming the process and the name, before any file is
// written. A folder whose file system keeps no locks is run without them.
void lockRunOutputs(const std::vector<LockName>& names, const char* routine);
// At the end of the run: the locks are released, the lock file removed when no other run
// holds a lock in it.
void releaseRunLock();
std::string runLockFileName();

}  // namespace zx
