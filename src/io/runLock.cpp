#include "io/runLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "io/stop.h"
#include "io/units.h"
#include "records/runOptions.h"

namespace zx {
namespace {

int lockFd = -1;
std::string lockPath;
std::vector<off_t> heldBytes;

// The byte of a name: past the first line (the process number), from its FNV-1a hash.
off_t lockByte(const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return off_t(4096 + h % (std::uint64_t(1) << 40));
}

// F_SETLK of one byte (len 1) or of the whole file (len 0); 0, or errno.
int setLock(int fd, short type, off_t at, off_t len) {
  struct flock fl{};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = len;
  return ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : errno;
}

// The process that holds byte `at` (0 when none does any more).
long holderOf(int fd, off_t at) {
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (::fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return 0;
  return long(fl.l_pid);
}

// Whether the open lock file is still the file under its name (an ending run removes it).
bool stillNamed(int fd) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(lockPath.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

void closeLock() {
  if (lockFd >= 0) ::close(lockFd);  // releases every lock of the process on the file
  lockFd = -1;
}

void pause20ms() {
  const timespec t{0, 20000000};
  ::nanosleep(&t, nullptr);
}

[[noreturn]] void refuseLocked(const char* routine, const LockName& n, long pid) {
  writeLine(stdOutUnit, std::string("Error: ") + routine + ": another run, process " +
                            std::to_string(pid) + ", is writing " + n.what + " in this folder (" +
                            lockPath + "): two runs at once would mix their files; wait for it "
                            "to end, or give this run other output names (-mn, -o)");
  stopFatal();
}

}  // namespace

std::string runLockFileName() {
  const std::filesystem::path log(std::string(outfile01.runOutFile.trimmed()));
  return (log.has_parent_path() ? log.parent_path() / "zephalix.lock"
                                : std::filesystem::path("zephalix.lock"))
      .string();
}

void lockRunOutputs(const std::vector<LockName>& names, const char* routine) {
  std::vector<off_t> want = heldBytes;
  for (const LockName& n : names) want.push_back(lockByte(n.name));
  for (int attempt = 1;; ++attempt) {
    if (lockFd < 0) {
      lockPath = runLockFileName();
      lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (lockFd < 0) return;  // no lock file: the run log's open reports the folder
    }
    int busy = -1;  // the first wanted byte another process holds
    for (size_t k = 0; k < want.size() && busy < 0; ++k) {
      const int err = setLock(lockFd, F_WRLCK, want[k], 1);
      if (err == ENOLCK || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
        closeLock();  // a file system without locks
        return;
      }
      if (err != 0) busy = int(k);
    }
    if (!stillNamed(lockFd)) {  // removed by a run that ended meanwhile: the new file counts
      closeLock();
      continue;
    }
    if (busy < 0) break;
    const long pid = holderOf(lockFd, want[size_t(busy)]);
    if (attempt < 5) {  // a run that ends holds the whole file for a moment
      pause20ms();
      continue;
    }
    const size_t held = heldBytes.size();
    refuseLocked(routine, size_t(busy) < held ? LockName{"its outputs", ""} : names[size_t(busy) - held],
                 pid);
  }
  heldBytes = want;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%-20ld\n", long(::getpid()));
  if (n > 0 && ::pwrite(lockFd, line, size_t(n), 0) < 0) { /* the number is a courtesy */ }
}

void releaseRunLock() {
  heldBytes.clear();
  if (lockFd < 0) return;
  // Only when no other run holds a byte: the whole file is ours for the removal.
  if (setLock(lockFd, F_WRLCK, 0, 0) == 0 && stillNamed(lockFd)) ::unlink(lockPath.c_str());
  closeLock();
}

}  // namespace zx
