// Checks of the keyword parameter file that the lookups themselves do not make: lines that no
// keyword matches, keywords given twice, and values that would make the run meaningless.
#pragma once
#include "records/record.h"

namespace zx {

// WARNING records on the run log for every "$" line of parFile that no keyword matches
// (a keyword matches a line that begins with "$" and the keyword, so longer words match
// too), and for every line whose whole first word an earlier line already gave (the
// first one is used).
void warnUnmatchedKeywordLines(const Text<60>& parFile);

// Stops the run (exit 1) at the first value that the run cannot use, with a log and an
// "Error:" record naming the keyword, the value and the allowed range: every number given
// is tested against the range of its keyword-table row, then the rules that join several
// settings. Called after the keywords are read, before the consistency rules (coulEnVar is
// the value given).
void refuseParValuesOutOfRange();

// One WARNING record on the run log for each setting that switches on a stage or an output
// which the run will not make (it counts only with another setting that is not given), and
// for a named file that the run does not read.
void warnStagesThatWillNotRun();

}  // namespace zx
