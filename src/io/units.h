// Numbered I/O units: a table from unit number to an open text file, as the records of the
// run name them. Unit 6 is preconnected to standard output.
#pragma once
#include <string>
#include <string_view>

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

// Reads the next line taken as `width` characters: cut when longer, blank-padded when
// shorter (width <= 0: as it stands), a trailing carriage return removed. Returns false
// at the end of the file.
bool readLine(int unit, std::string& line, int width = 80);
// Writes one record; a unit that is not open is an I/O-layer error.
void writeLine(int unit, std::string_view line);
// Whether the last record written on standard output (unit 6) begins "Error:".
bool stdOutEndsWithError();

// Reports an I/O-layer error on standard error naming the unit and its file, exits 2.
[[noreturn]] void ioError(int unit, std::string_view what);
[[noreturn]] void ioErrorFile(int unit, std::string_view file, std::string_view what);

}  // namespace zx
