// parseAtomSelection, atomSelected: the atom selections of the atom-restraint segments.
#include <string>

#include "model/definitions/restraintDefs.h"
#include "text/wordSplit.h"

namespace zx {
namespace {

const char* const pBBatNameList[] = {"CA", "C ", "O ", "N "};  // first two name characters

}  // namespace

// The text is split into words stored from slot 1 up to nWord. No words, or a single "ALL", "PBB"
// or "NAB", sets a whole-class mode. Several words set Named only when the first word is exactly
// "PBB"; the rest become the names. Any other text keeps the default mode, Invalid.
AtomSelection parseAtomSelection(const Text<restrSelTextLen>& text) {
  constexpr int wordMAX = AtomSelection::nameMAX;
  Text<4> words[wordMAX + 1];
  int wordLen[wordMAX + 1] = {};
  int nWord = 0;
  char_line_word_analys(restrSelTextLen, text, nWord, words, wordLen);
  auto word = [&](int k) { return std::string(words[k].view().substr(0, size_t(wordLen[k]))); };

  AtomSelection sel;
  if (nWord == 0) {
    sel.mode = AtomSelection::Every;
  } else if (nWord == 1) {
    // A single word longer than 4 characters compares as empty, so the mode stays Invalid.
    const std::string w = wordLen[1] <= 4 ? word(1) : "";
    if (w == "ALL") sel.mode = AtomSelection::Every;
    if (w == "PBB") sel.mode = AtomSelection::Backbone;
    if (w == "NAB") sel.mode = AtomSelection::NoNucleicBackbone;
  } else if (wordLen[1] == 3 && word(1) == "PBB") {
    // The words are read one after the other: a long word runs into the next slots, which
    // the next word then overwrites.
    for (int k = 2; k <= nWord; ++k) {
      // Returning a fresh selection drops the names already gathered, so one long name makes the
      // whole text Invalid.
      if (wordLen[k] > 4) return AtomSelection{};
      sel.names[++sel.nName] = word(k);
    }
    sel.mode = AtomSelection::Named;
  }
  return sel;
}

// Text<4>::at is 1-based here. Mode Invalid, or any mode not listed, selects nothing.
bool atomSelected(const AtomSelection& sel, const Text<4>& atomName) {
  switch (sel.mode) {
    case AtomSelection::Every:
      return true;
    case AtomSelection::Backbone:
      // Only the first two characters count. "CA  " and "CB  " share "C" but only "CA" matches; "C
      // " matches the "C " entry, while "CB" matches neither.
      for (const char* bb : pBBatNameList)
        if (atomName.at(1) == bb[0] && atomName.at(2) == bb[1]) return true;
      return false;
    case AtomSelection::NoNucleicBackbone: {
      const char c3 = atomName.at(3);
      // For example, "C5' " has "'" as its third character and is dropped, "P   " is dropped by
      // its first character, and "CA  " is kept.
      return !(c3 == '\'' || c3 == 'T' || c3 == 'P') && atomName.at(1) != 'P';
    }
    case AtomSelection::Named: {
      std::string name;
      // Blanks are removed anywhere in the name, so " CA " compares as "CA" against the stored
      // names.
      for (char c : atomName.view())
        if (c != ' ') name += c;
      for (int k = 1; k <= sel.nName; ++k)
        if (sel.names[k] == name) return true;
      return false;
    }
    case AtomSelection::Invalid:
      break;
  }
  return false;
}

}  // namespace zx
