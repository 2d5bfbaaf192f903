/*
 * Helpers for reading definition files: fixed-width names are trimmed, end and comment lines
 * recognised, and faults stop the run with a message carrying the file and the unit's current line
 * number.
 */
#include "model/defFile.h"

#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

std::string defFileName(std::string_view name) {
  // A name is cut to defFileNameLen characters before trailing blanks are dropped.
  std::string s(name.substr(0, defFileNameLen));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool defFileEnds(const std::string& line) {
  // Only the first three characters count, so "ending" also ends the file, while "End" does not.
  return line.compare(0, 3, "end") == 0 || line.compare(0, 3, "END") == 0;
}

bool defFileComment(const std::string& line) {
  return !line.empty() && (line[0] == '!' || line[0] == '#');
}

std::string defFileLine(const std::string& file, int unit) {
  return file + " line " + std::to_string(unitLineNumber(unit));
}

void stopDefinition(const std::string& routine, const std::string& what) {
  writeLog("ERROR!" + routine + ": " + what);
  writeErrorRecord(" " + routine + ": " + what);
  stopFatal();
}

void checkDefResidues(const std::string& routine, const std::string& file, int unit, int first, int last,
                      bool ordered) {
  const int nres = pdbinfo3b.nres;
  const std::string range =
      defFileLine(file, unit) + ": residues " + std::to_string(first) + " to " + std::to_string(last);
  if (first < 1 || first > nres || last < 1 || last > nres)
    stopDefinition(routine, range + ": outside 1-nres, nres = " + std::to_string(nres));
  // With ordered false, a reversed range such as 5 to 3 passes.
  if (ordered && first > last) stopDefinition(routine, range + ": the first is after the last");
}

}  // namespace zx
