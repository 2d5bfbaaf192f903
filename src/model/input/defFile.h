// Definition files of the model (moving residues, restraints, rigid bodies): text files read
// as 80-character lines; a line beginning "end" or "END" ends the file (so does its physical
// end); a line whose first character is "!" or "#" is a comment; a definition record is
// recognised by its tag at the start of the line and every other line is ignored. A file
// is named by the first 60 characters of its name.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "io/units.h"

namespace zx {

constexpr int defFileNameLen = 60;

// The first 60 characters of name without their trailing blanks.
std::string defFileName(std::string_view name);
bool defFileEnds(const std::string& line);
bool defFileComment(const std::string& line);

// "<file> line <n>" of the record last read on unit.
std::string defFileLine(const std::string& file, int unit);

// The stop of a faulty definition: the log record "ERROR!<routine>: <what>", the "Error:"
// record " <routine>: <what>", then the fatal stop.
[[noreturn]] void stopDefinition(const std::string& routine, const std::string& what);

// Residues first..last of the record last read on unit must lie in 1..pdbinfo3b.nres and,
// with ordered, first not after last; else the stop of a faulty definition with "<file> line
// <n>: residues <first> to <last>: outside 1-nres, nres = <nres>" or "...: the first is after
// the last".
void checkDefResidues(const std::string& routine, const std::string& file, int unit, int first, int last,
                      bool ordered);

// A numeric field of a record: its name in messages, its columns (from 1), and whether it is
// a real of an F layout, whose text must carry a decimal point (without one the layout's
// implied decimals would divide it: "  469" in f8.3 reads 0.469).
struct DefField {
  const char* name;
  int first, last;
  bool real = false;
};

// Whether columns first..last of line hold only blanks (columns past its end count as blank).
bool defColumnsBlank(const std::string& line, int first, int last);

// The number value of field f of the record line last read on unit: blank columns (which
// read as 0), a real without a decimal point, or inRange false (the caller's test, which a
// NaN fails) stop the run as a faulty definition with "<file> line <n>: <field> (columns
// <a>-<b>) is blank", "... \"<text>\" has no decimal point: it reads as <value>" or "...:
// <field> (columns <a>-<b>) <value>: <limit>".
void checkDefField(const std::string& routine, const std::string& file, int unit,
                   const std::string& line, const DefField& f, double value, bool inRange,
                   const std::string& limit);

// The first and last residue of a "(6x,2i4)" record (columns 7-10 and 11-14) read on unit;
// a number that runs on into column 15 (which the layout does not read) stops the run as a
// faulty definition naming the column.
void readDefResiduePair(const std::string& routine, const std::string& file, int unit,
                        const std::string& line, int& first, int& last);

// A WARNING record on the run log when the real field f of line holds no decimal point (its
// implied decimals divide it): "WARNING! <routine>: <file> line <n>: <field> (columns <a>-<b>)
// \"<text>\" has no decimal point: read as <value>".
void warnDefNoPoint(const std::string& routine, const std::string& file, int unit,
                    const std::string& line, const DefField& f, double value);

// Reads the lines of the file open on unit up to its end line and calls record(line) for
// every line that is not a comment and begins with tag, in file order. unitLineNumber(unit)
// is then the line number of that record.
template <class F>
void forEachDefRecord(int unit, std::string_view tag, F record) {
  std::string line;
  while (readLine(unit, line, 80)) {
    if (defFileEnds(line)) break;
    if (defFileComment(line) || line.compare(0, tag.size(), tag) != 0) continue;
    record(line);
  }
}

// The residue ranges of the tag records of the file open on unit, in file order: each read
// by readDefResiduePair, checked by checkDefResidues (ordered as given) and stored as first at
// resEnd[2n - 1], last at resEnd[2n], n counting them; a record past cap first calls
// full(), which stops the run, so nothing is stored past the capacity.
template <class F>
void readDefResidueRanges(const std::string& routine, const std::string& file, int unit,
                          std::string_view tag, int cap, bool ordered, int& n, std::span<int> resEnd,
                          F full) {
  forEachDefRecord(unit, tag, [&](const std::string& line) {
    if (n >= cap) full();
    int first = 0, last = 0;
    readDefResiduePair(routine, file, unit, line, first, last);
    checkDefResidues(routine, file, unit, first, last, ordered);
    ++n;
    resEnd[size_t(2 * n - 1)] = first;
    resEnd[size_t(2 * n)] = last;
  });
}

}  // namespace zx
