// Inputs the program cannot build a molecule from, through the whole program: each stops with
// exit 1 and an "Error:" record, the last line on standard output, that says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "io/editfmt.h"

namespace {

using zxtest::field;
using zxtest::filterPdb;
using zxtest::pdbText;

class InputStops : public zxtest::CompletionRunTest {};

std::string ubiquitin() { return zxtest::withoutHetatm(pdbText("1ubq.pdb")); }

TEST_F(InputStops, SayWhatIsWrong) {
  auto edit = [](auto keep, auto change) { return filterPdb(ubiquitin(), keep, change); };
  auto all = [](const std::string&) { return true; };
  auto same = [](std::string l) { return l; };
  size_t firstAtom = 1;  // the line number of the first ATOM record of 1UBQ
  for (const std::string& l : zxtest::linesOf(ubiquitin())) {
    if (l.compare(0, 4, "ATOM") == 0) break;
    ++firstAtom;
  }
  const struct {
    const char* what;
    std::string pdb;
    std::string error;
  } cases[] = {
      {"a residue alone in its chain",  // GLN 2 left out: MET 1 is a chain of its own
       edit([](const std::string& l) { return !(l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "   2"); }, same),
       "Error: (-c file) residue MET 1 of chain A (residue 1) is alone in its chain (TER records or chain breaks on "
       "both sides): the residue library has no single-residue form of it; remove it or join it to a chain"},
      {"a water before the protein",
       "ATOM      1  O   HOH W   1      10.000  10.000  10.000\n" + ubiquitin(),
       "Error: (-c file) residue GLY 76 of chain A (residue 77) follows the water or ion HOH 1 of chain W (residue 1): "
       "after the first water or ion TER records close no chain; write the waters and ions after the protein chains"},
      {"TER after every atom", edit(all, [](std::string l) { return l.compare(0, 4, "ATOM") == 0 ? l + "\nTER" : l; }),
       "Error: (-c file) line " + std::to_string(firstAtom + 2) +
           ": the atom after a TER line continues residue MET 1 of chain A: a chain ends between residues (a TER line "
           "inside a residue, or two chains with the same chain letter and residue number)"},
      {"coincident atoms",  // CB of ALA 28 on its CA
       [] {
         std::string ca;
         for (const std::string& l : zxtest::linesOf(ubiquitin()))
           if (l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "  28" && field(l, 12, 4) == " CA ") ca = l.substr(30, 24);
         return filterPdb(ubiquitin(), [](const std::string&) { return true; }, [&](std::string l) {
           if (l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "  28" && field(l, 12, 4) == " CB ") l.replace(30, 24, ca);
           return l;
         });
       }(),
       "Error: (-c file) atoms CA and CB of ALA 28 of chain A (residue 28) have the same coordinates: the hydrogens of "
       "CA "
       "cannot be placed"},
      {"more atoms than the capacity once completed",  // nine copies of ubiquitin, 60 A apart
       [] {
         std::string pdb;
         for (int k = 0; k < 9; ++k)
           pdb += filterPdb(ubiquitin(), [](const std::string& l) { return l.compare(0, 4, "ATOM") == 0; },
                            [&](std::string l) {
                              return l.replace(30, 8, zx::formatRec("(F8.3)", std::stof(l.substr(30, 8)) + 60.0f * float(k)));
                            }) +
                  "TER\n";
         return pdb + "END\n";
       }(),
       "Error: (-c file) the completed molecule would have 11079 atoms (hydrogens included) in 684 residues and 9 chains, "
       "more than the capacity of 10000 atoms (and 2000 residues): leave out waters or chains"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // (the completed molecule of an earlier case would be named as left from an earlier run)
    for (const char* f : {"molAddHvyAt.pdb", "molAllAtXYZ.pdb"}) std::filesystem::remove(f);
    const Run r = run(c.pdb);
    EXPECT_EQ(r.status, zx::exitFatal);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), c.error);
    int nError = 0;
    for (const std::string& l : r.out) nError += l.rfind("Error:", 0) == 0;
    EXPECT_EQ(nError, 1);
    zxtest::freshProgramState();
  }
}

}  // namespace

namespace {

class DataFileStops : public zxtest::CompletionRunTest {};

// A damaged hydrogen table (given by $hInfoFile) leaves library hydrogens unplaced: the stop
// names the table, the first such hydrogen and the record its atom took, not the input.
TEST_F(DataFileStops, DamagedHydrogenTableIsNamed) {
  const std::string table = zxtest::slurp((std::string(ZEPHALIX_SOURCE_DIR) + "/dat/h_add.dat").c_str());
  const std::string argCB = "CB        ARG       2";
  const size_t at = table.find(argCB);
  ASSERT_NE(at, std::string::npos);
  const long line = 1 + std::count(table.begin(), table.begin() + long(at), '\n');
  std::string noRecord = table, blankType = table;
  noRecord.erase(at, noRecord.find('\n', at) + 1 - at);
  blankType.replace(at + 19, 2, "  ");
  const struct {
    std::string table, error;
  } cases[] = {
      {noRecord, "Error: hydrogen table ./h.dat: 8 hydrogens of the residue library are not placed (the first: HB2 "
                 "of ARG 42 of chain A (residue 42), on atom CB, which no record of the table matches)"},
      {blankType, "Error: hydrogen table ./h.dat: 8 hydrogens of the residue library are not placed (the first: "
                  "HB2 of ARG 42 of chain A (residue 42), on atom CB, which takes the record of line " +
                      std::to_string(line) + " (type 0))"},
  };
  for (const auto& c : cases) {
    zxtest::put("h.dat", c.table);
    const Run r = run(zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb")), "$hInfoFile ./h.dat\n");
    EXPECT_EQ(r.status, zx::exitFatal);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back().rfind(c.error, 0), 0u) << r.out.back();
    zxtest::freshProgramState();
  }
}

}  // namespace
