// PDB texts of the test data and their edits (records kept, dropped or rewritten), for the
// tests and benchmarks that run the whole program on a real structure. Header-only so that the
// benchmarks can use it too.
#pragma once
#include <sstream>
#include <string>

#include "testState.h"

namespace zxtest {

// The text of tests/data/pdb/<name>.
inline std::string pdbText(const std::string& name) {
  return slurp((std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/pdb/" + name).c_str());
}

inline std::string field(const std::string& l, size_t at, size_t n) { return l.size() > at ? l.substr(at, n) : ""; }

// Lines of a PDB text kept by keep(line), each possibly rewritten by edit(line).
template <class Keep, class Edit>
std::string filterPdb(const std::string& text, Keep keep, Edit edit) {
  std::stringstream in(text), out;
  std::string line;
  while (std::getline(in, line))
    if (keep(line)) out << edit(line) << '\n';
  return out.str();
}

template <class Keep>
std::string keepLines(const std::string& text, Keep keep) {
  return filterPdb(text, keep, [](std::string l) { return l; });
}

template <class Edit>
std::string editLines(const std::string& text, Edit edit) {
  return filterPdb(text, [](const std::string&) { return true; }, edit);
}

// The protein alone: no HETATM record (waters, haem, ions).
inline std::string withoutHetatm(const std::string& text) {
  return keepLines(text, [](const std::string& l) { return l.compare(0, 6, "HETATM") != 0; });
}

// The ATOM records of one chain (its letter in column 22), then END.
inline std::string atomsOfChain(const std::string& text, char chain) {
  return keepLines(text, [chain](const std::string& l) {
           return l.compare(0, 4, "ATOM") == 0 && l.size() > 21 && l[21] == chain;
         }) + "END\n";
}

// The ATOM records of the residues numbered first..last (columns 23-26), then END.
inline std::string atomsOfResidues(const std::string& text, int first, int last) {
  return keepLines(text, [=](const std::string& l) {
           if (l.compare(0, 4, "ATOM") != 0 || l.size() < 26) return false;
           const int r = std::stoi(l.substr(22, 4));
           return r >= first && r <= last;
         }) + "END\n";
}

// The text without the ATOM records of the residues numbered above lastRes (columns 23-26);
// every other record kept, each line without its trailing blanks.
inline std::string residuesUpTo(const std::string& text, int lastRes) {
  const auto keep = [=](const std::string& l) {
    return l.compare(0, 4, "ATOM") != 0 || std::stoi(l.substr(22, 4)) <= lastRes;
  };
  return filterPdb(text, keep, [](std::string l) { return l.erase(l.find_last_not_of(' ') + 1); });
}

// Waters written as ATOM records, so that the reader takes them.
inline std::string withWaters(const std::string& text) {
  return editLines(text, [](std::string l) {
    if (l.compare(0, 6, "HETATM") == 0 && l.compare(17, 3, "HOH") == 0) l.replace(0, 6, "ATOM  ");
    return l;
  });
}

// Every cysteine named CYX, as the residues of a disulfide bridge must be (all cysteines of
// lysozyme are bridged).
inline std::string allCysteinesBridged(const std::string& text) {
  return editLines(text, [](std::string l) {
    if (l.compare(0, 4, "ATOM") == 0 && l.compare(17, 3, "CYS") == 0) l.replace(17, 3, "CYX");
    return l;
  });
}

}  // namespace zxtest
