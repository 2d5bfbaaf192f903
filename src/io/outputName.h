// Output file names: the molecule-name prefix that the command line sets (filedat08) and
// the width of a blank-padded text. The writers of every stage name their files through it;
// the data files are named from the home directory (filedat00) through it.
#pragma once
#include <string>
#include <string_view>

#include "records/runOptions.h"

namespace zx {

// Number of characters of a text before its first blank (its width when it has none).
template <int N>
int lettersBeforeBlank(const Text<N>& t) {
  for (int k = 1; k <= N; ++k)
    if (t.at(k) == ' ') return k - 1;
  return N;
}

// An output name: the molecule name followed by `suffix` when a molecule name was given,
// else `plain`; blank-padded or cut to the field.
template <int N>
Text<N> molPrefixedName(std::string_view plain, std::string_view suffix) {
  if (filedat08.nMolNameLett <= 0) return Text<N>(plain);
  std::string s(filedat08.molName.view().substr(0, size_t(filedat08.nMolNameLett)));
  s += suffix;
  return Text<N>(s);
}

// A data-file name in the home directory: the directory (its ndirlett characters) followed
// by `tail` ("/dat/..."), whole.
inline std::string homeFileName(std::string_view tail) {
  std::string s(filedat00.HOMEQZ_dir.view().substr(0, size_t(filedat00.ndirlett)));
  s += tail;
  return s;
}

}  // namespace zx
