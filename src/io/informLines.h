// The WARNING! lines that only inform: they tell what the run did as it always does and ask
// nothing of the user. The run log keeps them as they stand; the count of WARNING! lines on
// standard output leaves them out. One entry per kind of line: a text that such a line holds
// and no other WARNING! line does.
#pragma once
#include <string_view>

namespace zx {

inline constexpr std::string_view informingWarnings[] = {
    // The residue sequence is read from the input structure, as in every PDB run.
    "WARNING!: resListSeq : are taken from INpdbFile:",
};

// Whether a line of the run log is a WARNING! line that only informs.
bool onlyInforms(std::string_view line);

// Of the WARNING! lines written on a unit since it was opened (unitWarningLines), those
// that only inform.
long unitInformingWarningLines(int unit);

}  // namespace zx
