/*
 * Checks a line against each informing text by plain substring search.
 */
#include "io/informLines.h"

namespace zx {

bool onlyInforms(std::string_view line) {
  for (const std::string_view text : informingWarnings)
    if (line.find(text) != std::string_view::npos) return true;
  return false;
}

}  // namespace zx
