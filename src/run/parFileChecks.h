// Checks of the keyword parameter file that the lookups themselves do not make: lines that no
// keyword matches, keywords given twice, values that would make the run meaningless, and
// settings that count only with another.
#pragma once
#include "records/record.h"

namespace zx {

// Stops the run (exit 1) at the first "$" line of parFile that no keyword matches (a
// keyword matches a line that begins with "$" and the keyword, so longer words match too),
// with a log and an "Error:" record naming the line and the nearest keywords; a WARNING
// record on the run log for every line whose whole first word an earlier line already gave
// (the first one is used).
void refuseUnknownKeywordLines(const Text<60>& parFile);

// Stops the run (exit 1) at the first value that the run cannot use, with a log and an
// "Error:" record naming the keyword, the value and the allowed range: every number given
// is tested against the range of its keyword-table row, then the rules that join several
// settings. Called after the keywords are read, before the consistency rules (coulEnVar is
// the value given).
void refuseParValuesOutOfRange();

// One WARNING record on the run log for each setting that switches on a stage or an output
// which the run will not make (it counts only with another setting that is not given: said
// on standard output too), and for a named file that the run does not read.
void warnStagesThatWillNotRun();

}  // namespace zx
