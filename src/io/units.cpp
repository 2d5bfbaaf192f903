#include "io/units.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "io/informLines.h"
#include "io/stop.h"

namespace zx {
namespace {

struct Unit {
  std::FILE* f = nullptr;
  std::string name;
  long line = 0;
  bool truncatePending = false;  // an existing file's rest is cut at the next write
  bool lastWasRead = false;
  bool lastWasError = false;  // the last record written begins "Error:" (kept for unit 6)
  std::string tmp;            // a final unit: the temporary file the records go to
  bool written = false;       // a record was written since the open
  long warnings = 0;          // lines holding "WARNING!" written since the open
  long informing = 0;         // of them, the lines that only inform (informingWarnings)
};

Unit units[unitMAX + 1];
std::vector<std::string> written_;

void noteWritten(const std::string& name) {
  for (const std::string& w : written_)
    if (w == name) return;
  written_.push_back(name);
}

// The text on one line: a carriage return or newline byte shown as \r or \n.
std::string oneLine(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else s.push_back(c);
  }
  return s;
}

std::string trimName(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

void checkUnit(int unit) {
  if (unit < 0 || unit > unitMAX) {
    std::fprintf(stderr, "zephalix: I/O error: unit %d is outside 0..%d\n", unit, unitMAX);
    throw RunStop{exitIoError};
  }
}

Unit& stdoutUnit() {
  Unit& u = units[stdOutUnit];
  if (u.f == nullptr) {
    u.f = stdout;
    u.name = "(standard output)";
  }
  return u;
}

}  // namespace

void ioErrorFile(int unit, std::string_view file, std::string_view what) {
  // Standard output ends with the error too, unless it is the unit that failed.
  const std::string f = oneLine(file), w = oneLine(what);
  if (unit != stdOutUnit) {
    std::fprintf(stdout, "Error: I/O error on unit %d, file \"%s\": %s\n", unit, f.c_str(),
                 w.c_str());
    stdoutUnit().lastWasError = true;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "zephalix: I/O error on unit %d, file \"%s\": %s\n", unit, f.c_str(),
               w.c_str());
  throw RunStop{exitIoError};
}

void ioError(int unit, std::string_view what) {
  std::string name = (unit >= 0 && unit <= unitMAX) ? units[unit].name : std::string();
  if (unit == stdOutUnit && name.empty()) name = "(standard output)";
  ioErrorFile(unit, name, what);
}

namespace {
// Why no existing file is found under `name`: a folder or another kind of entry, no such
// file, or a name the system refuses (too long, a folder on the way that cannot be searched).
std::string missingFileReason(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
  if (errno == ENOENT) {
    // A data file named from an unset or empty home directory: say why the name begins
    // "/dat/".
    const char* home = std::getenv("ZEPHALIXHOME");
    if (name.starts_with("/dat/") && (home == nullptr || *home == '\0'))
      return std::string("file does not exist (ZEPHALIXHOME is ") +
             (home == nullptr ? "not set" : "empty") +
             ", so the data files are looked for in /dat/: set it to the folder that holds dat/)";
    return "file does not exist";
  }
  return std::string("cannot open: ") + std::strerror(errno);
}
}  // namespace

bool stdOutEndsWithError() { return stdoutUnit().lastWasError; }

std::string tmpName(std::string_view file) { return trimName(file) + ".tmp"; }

const std::vector<std::string>& filesWritten() { return written_; }
void forgetFilesWritten() { written_.clear(); }

bool sameFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  const std::string na = trimName(a), nb = trimName(b);
  if (na.empty() || nb.empty() || ::stat(na.c_str(), &sa) != 0 || ::stat(nb.c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool fileExists(std::string_view file) {
  struct stat st;
  const std::string n = trimName(file);
  return !n.empty() && ::stat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void closeUnit(int unit) {
  checkUnit(unit);
  Unit& u = units[unit];
  bool failed = false;
  int err = 0;
  if (u.f != nullptr && u.f != stdout) {
    // The buffered records reach the file here: a full disk shows at this point.
    errno = 0;
    failed = std::ferror(u.f) != 0;
    failed = std::fclose(u.f) != 0 || failed;
    err = errno;
  }
  if (u.f == stdout) std::fflush(stdout);
  const std::string name = u.name, tmp = u.tmp;
  u = Unit{};
  std::string why = failed ? (err != 0 ? std::string("write failed: ") + std::strerror(err)
                                       : std::string("write failed"))
                           : std::string();
  if (!tmp.empty()) {  // a final file: whole under its name, or not there at all
    if (!failed && std::rename(tmp.c_str(), name.c_str()) != 0) {
      failed = true;
      why = "cannot rename " + tmp + " to it: " + std::strerror(errno);
    }
    if (failed) std::remove(tmp.c_str());
    else noteWritten(name);
  }
  if (failed) ioErrorFile(unit, name, why);
}

void openFinalUnit(int unit, std::string_view file) {
  const std::string name = trimName(file);
  if (name.empty()) ioErrorFile(unit, name, "cannot open a file with a blank name");
  const std::string tmp = tmpName(name);
  openUnit(unit, tmp, "replace");
  units[unit].name = name;
  units[unit].tmp = tmp;
}

void openUnit(int unit, std::string_view file, std::string_view statusIn, bool append) {
  checkUnit(unit);
  const std::string name = trimName(file);
  std::string status = trimName(statusIn);  // compared without regard to case, as "OLD" = "old"
  for (char& ch : status) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (status != "old" && status != "new" && status != "unknown" && status != "replace")
    ioErrorFile(unit, name, "unknown open status \"" + status + "\"");
  if (units[unit].f != nullptr) closeUnit(unit);
  if (name.empty()) ioErrorFile(unit, name, "cannot open a file with a blank name");
  const bool exists = fileExists(name);
  std::FILE* f = nullptr;
  bool truncatePending = false;
  if (status == "old") {
    if (!exists) ioErrorFile(unit, name, missingFileReason(name));
    f = std::fopen(name.c_str(), "r+");
    if (f == nullptr) f = std::fopen(name.c_str(), "r");
    truncatePending = !append;  // as for "unknown": a write makes its record the last
  } else if (status == "new") {
    if (exists) ioErrorFile(unit, name, "file already exists (status new)");
    f = std::fopen(name.c_str(), "w+");
  } else if (status == "replace" || !exists) {
    f = std::fopen(name.c_str(), "w+");
  } else {  // "unknown" on an existing file
    f = std::fopen(name.c_str(), "r+");
    if (f == nullptr) f = std::fopen(name.c_str(), "r");
    truncatePending = !append;
  }
  if (f == nullptr) ioErrorFile(unit, name, std::string("cannot open: ") + std::strerror(errno));
  if (append) std::fseek(f, 0, SEEK_END);
  Unit& u = units[unit];
  u.f = f;
  u.name = name;
  u.line = 0;
  u.truncatePending = truncatePending;
  u.lastWasRead = false;
}

void closeAllUnits() {
  bool failed = false;
  for (int k = 0; k <= unitMAX; ++k) {
    if (units[k].f == nullptr) continue;
    if (!units[k].tmp.empty()) {  // a final file not finished: its records are dropped
      std::fclose(units[k].f);
      std::remove(units[k].tmp.c_str());
      units[k] = Unit{};
      continue;
    }
    try {
      closeUnit(k);
    } catch (const RunStop&) {
      failed = true;  // reported; the other units are still closed
    }
  }
  std::fflush(stdout);
  stdoutUnit();
  if (failed) throw RunStop{exitIoError};
}

void rewindUnit(int unit) {
  checkUnit(unit);
  Unit& u = unit == stdOutUnit ? stdoutUnit() : units[unit];
  if (u.f == nullptr) ioError(unit, "rewind of a unit that is not open");
  if (u.f != stdout) std::rewind(u.f);
  u.line = 0;
  u.truncatePending = u.f != stdout;  // a write after the rewind makes its record the last
}

void flushUnit(int unit) {
  checkUnit(unit);
  if (units[unit].f != nullptr) std::fflush(units[unit].f);
}

bool unitIsOpen(int unit) {
  checkUnit(unit);
  if (unit == stdOutUnit) stdoutUnit();
  return units[unit].f != nullptr;
}

std::string unitFileName(int unit) {
  checkUnit(unit);
  return units[unit].name;
}

long unitLineNumber(int unit) {
  checkUnit(unit);
  return units[unit].line;
}

long unitWarningLines(int unit) {
  checkUnit(unit);
  return units[unit].warnings;
}

long unitInformingWarningLines(int unit) {
  checkUnit(unit);
  return units[unit].informing;
}

bool readLine(int unit, std::string& line, int width) {
  checkUnit(unit);
  Unit& u = units[unit];
  if (u.f == nullptr || u.f == stdout) ioError(unit, "read from a unit that is not open for input");
  if (!u.lastWasRead) {
    std::fseek(u.f, 0, SEEK_CUR);
    u.lastWasRead = true;
  }
  line.clear();
  int ch;
  bool any = false;
  while ((ch = std::fgetc(u.f)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (ch == '\r') {  // CR LF, or a CR alone
      const int next = std::fgetc(u.f);
      if (next != '\n' && next != EOF) std::ungetc(next, u.f);
      break;
    }
    line.push_back(char(ch));
  }
  if (!any) return false;
  if (width > 0) line.resize(size_t(width), ' ');
  ++u.line;
  return true;
}

void writeLine(int unit, std::string_view textIn) {
  checkUnit(unit);
  Unit& u = unit == stdOutUnit ? stdoutUnit() : units[unit];
  if (u.f == nullptr) ioErrorFile(unit, "", "write to a unit that is not open");
  std::string shown;
  std::string_view text = textIn;
  if (unit == stdOutUnit) {
    u.lastWasError = text.starts_with("Error:");
    if (u.lastWasError && text.find_first_of("\r\n") != std::string_view::npos)
      text = shown = oneLine(text);
  }
  if (u.lastWasRead) {  // a write after reading makes its record the last
    std::fseek(u.f, 0, SEEK_CUR);
    u.lastWasRead = false;
    u.truncatePending = true;
  }
  if (u.truncatePending) {
    std::fflush(u.f);
    if (::ftruncate(::fileno(u.f), std::ftell(u.f)) != 0) ioError(unit, "cannot truncate");
    u.truncatePending = false;
  }
  if (std::fwrite(text.data(), 1, text.size(), u.f) != text.size() ||
      std::fputc('\n', u.f) == EOF) {
    const int err = errno;
    const std::string name = u.name;
    if (u.f != stdout) std::fclose(u.f);  // reported here, not once more at the close
    if (!u.tmp.empty()) std::remove(u.tmp.c_str());
    u = Unit{};
    ioErrorFile(unit, name, std::string("write failed: ") + std::strerror(err));
  }
  if (unit == stdOutUnit) {
    std::fflush(u.f);  // status records reach a redirected standard output as they happen
    return;
  }
  if (!u.written) {
    u.written = true;
    if (u.tmp.empty()) noteWritten(u.name);
  }
  for (size_t b = 0; b <= text.size();) {  // each line of the record
    const size_t e = std::min(text.find('\n', b), text.size());
    const std::string_view line = text.substr(b, e - b);
    if (line.find("WARNING!") != std::string_view::npos) {
      ++u.warnings;
      if (onlyInforms(line)) ++u.informing;
    }
    b = e + 1;
  }
}

}  // namespace zx
