/*
 * Shared helpers for reading definition files: name trimming, end and comment tests, location
 * texts, and checks on residue ranges and numeric fields. Every failed check ends in
 * stopDefinition, which logs, writes the error record and stops, so callers never resume after a
 * failure. Location texts use unitLineNumber, so checks must run right after their record is read.
 */
#include "model/input/defFile.h"

#include <cctype>

#include "records/xyzPDBinfo.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

std::string defFileName(std::string_view name) {
  // For example, "moving.def   " gives "moving.def"; a name longer than 60 characters is cut
  // first.
  std::string s(name.substr(0, defFileNameLen));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool defFileEnds(const std::string& line) {
  // A line shorter than three characters never matches; mixed case such as "End" does not end the
  // file.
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
  // Both ends are range-checked even when ordered is false, which only waives first before last.
  if (first < 1 || first > nres || last < 1 || last > nres)
    stopDefinition(routine, range + ": outside 1-nres, nres = " + std::to_string(nres));
  if (ordered && first > last) stopDefinition(routine, range + ": the first is after the last");
}

void readDefResiduePair(const std::string& routine, const std::string& file, int unit,
                        const std::string& line, int& first, int& last) {
  readFmtRec(unit, line, "(6x,2i4)", first, last);
  const auto digit = [&](size_t k) {
    return k < line.size() && std::isdigit(static_cast<unsigned char>(line[k])) != 0;
  };
  // Zero-based 13 and 14 are columns 14 and 15: if "12345" stands in columns 11-15, the layout
  // reads 1234 and the 5 is lost, so the run stops.
  if (digit(13) && digit(14))
    stopDefinition(routine, defFileLine(file, unit) +
                                ": the last residue runs on into column 15; it must stand in "
                                "columns 11-14");
}

bool defColumnsBlank(const std::string& line, int first, int last) {
  // Columns are 1-based; the loop stops at the line's end, so missing columns count as blank.
  for (int c = first; c <= last && c <= int(line.size()); ++c)
    if (line[size_t(c - 1)] != ' ') return false;
  return true;
}

namespace {

std::string fieldText(const std::string& line, const DefField& f) {
  const size_t b = size_t(f.first - 1);
  // A field that starts past the line's end gives an empty text; one that runs past it is cut
  // short.
  return b < line.size() ? line.substr(b, size_t(f.last - f.first + 1)) : "";
}

std::string fieldWords(const std::string& file, int unit, const DefField& f) {
  return defFileLine(file, unit) + ": " + f.name + " (columns " + std::to_string(f.first) + "-" +
         std::to_string(f.last) + ")";
}

}  // namespace

void warnDefNoPoint(const std::string& routine, const std::string& file, int unit,
                    const std::string& line, const DefField& f, double value) {
  const std::string text = fieldText(line, f);
  // Blank fields are left to checkDefField; this only warns, and never stops.
  if (text.find('.') != std::string::npos || defColumnsBlank(line, f.first, f.last)) return;
  writeLog("WARNING! " + routine + ": " + fieldWords(file, unit, f) + " \"" + text +
           "\" has no decimal point: read as " + shortestReal(float(value)));
}

void checkDefField(const std::string& routine, const std::string& file, int unit,
                   const std::string& line, const DefField& f, double value, bool inRange,
                   const std::string& limit) {
  const std::string field = fieldWords(file, unit, f);
  // Checked in order blank, missing point (reals only), then range, so a blank field is reported
  // as blank whatever value it reads as.
  if (defColumnsBlank(line, f.first, f.last)) stopDefinition(routine, field + " is blank");
  const std::string text = fieldText(line, f);
  if (f.real && text.find('.') == std::string::npos)
    stopDefinition(routine, field + " \"" + text + "\" has no decimal point: it reads as " +
                                shortestReal(float(value)));
  if (!inRange) stopDefinition(routine, field + " " + shortestReal(float(value)) + ": " + limit);
}

}  // namespace zx
