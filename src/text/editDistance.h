// The distance between two words for the names a mistyped word was meant to be.
#pragma once
#include <string_view>

namespace zx {

// The least number of edits that turn a into b: a character inserted, deleted, replaced, or
// two neighbours swapped (each swap once); letters compared without their case.
int editDistance(std::string_view a, std::string_view b);

}  // namespace zx
