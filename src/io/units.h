// Numbered I/O units: a table from unit number to an open text file, as the records of the
// run name them. Unit 6 is preconnected to standard output.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zx {

constexpr int unitMAX = 99;   // highest unit number
constexpr int stdOutUnit = 6; // preconnected to standard output

// status: "old" (must exist), "new" (must not exist), "unknown" (reuse or create),
// "replace" (create or truncate), compared without regard to case. As in a sequential file,
// a write makes its record the last: an existing file is cut where the write starts (at
// the start after open or rewind, after the lines already read). append: position at the end.
// A name is used without its trailing blanks. Opening a connected unit closes its file first.
void openUnit(int unit, std::string_view file, std::string_view status = "unknown",
              bool append = false);
// Opens for writing a file that is whole or absent (a result that a later run reads): the
// records go to the name followed by ".tmp" in the same folder, and only a close that got
// every record to the disk renames it over the name. A unit still open when the run stops
// (closeAllUnits) was not finished: its temporary file is removed, the name keeps its file.
void openFinalUnit(int unit, std::string_view file);
std::string tmpName(std::string_view file);
// A file whose records cannot all be written (a full disk shows when its buffer is flushed
// at the close) is an I/O-layer error; closeAllUnits closes every other unit first.
void closeUnit(int unit);
void closeAllUnits();  // flushes and closes every unit; unit 6 goes back to standard output
void rewindUnit(int unit);
void flushUnit(int unit);
bool unitIsOpen(int unit);
bool fileExists(std::string_view file);
std::string unitFileName(int unit);
long unitLineNumber(int unit);  // lines read since open or rewind
// Lines holding "WARNING!" written on a unit since it was opened.
long unitWarningLines(int unit);
// The files this run has written records to, in the order of their first record (a file
// opened by openFinalUnit once it is renamed to its name), without standard output.
const std::vector<std::string>& filesWritten();
void forgetFilesWritten();  // at the start of a run
// Whether two names are one file (the same file reached by two names or links); a name that
// does not exist is no file.
bool sameFile(std::string_view a, std::string_view b);

// Reads the next line taken as `width` characters: cut when longer, blank-padded when
// shorter (width <= 0: as it stands). A line ends at a newline, a carriage return and
// newline, or a carriage return alone (the line end of old editors). Returns false at the
// end of the file.
bool readLine(int unit, std::string& line, int width = 80);
// Writes one record; a unit that is not open is an I/O-layer error. A record on standard
// output reaches it at once (a redirected run shows its progress); an "Error:" record shows a
// carriage return or newline byte of a value it echoes as \r or \n, on its one line.
void writeLine(int unit, std::string_view line);
// Whether the last record written on standard output (unit 6) begins "Error:".
bool stdOutEndsWithError();

// Reports an I/O-layer error on standard error naming the unit and its file, exits 2.
[[noreturn]] void ioError(int unit, std::string_view what);
[[noreturn]] void ioErrorFile(int unit, std::string_view file, std::string_view what);

}  // namespace zx
