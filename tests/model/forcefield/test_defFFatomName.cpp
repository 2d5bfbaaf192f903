// The force-field atom-type file: fallback keys, last record wins, comments and END, the
// record capacity.
#include <gtest/gtest.h>

#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/defFFatomName.h"

using zx::Text;
using zxtest::has;

namespace {

class FFatomType : public zxtest::FFparTest {};

const Text<80> fixture(std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/model/ffAtomTypes.dat");

}  // namespace

TEST_F(FFatomType, AtomsTakeTheTypeOfTheirMostSpecificRecord) {
  struct Case {
    const char* nameEx;  // atom name and terminal tag
    const char* res;
    const char* type;  // expected; the library's type when no record serves the atom
    float charge;      // expected; the library charge is 0.5
  } cases[] = {
      {"N   NT  ", "ALA", "N3", 0.14140f},   // atom, tag, residue before atom, residue
      {"N       ", "ALA", "N ", -0.41570f},  // atom, residue
      {"CA      ", "GLY", "CT", 0.03370f},   // atom alone, the later of two records
      {"O   CT  ", "GLY", "O2", -0.83410f},  // atom, tag
      {"O       ", "GLY", "O ", 0.5f},       // no record
      {"CB      ", "ALA", "CT", 0.5f},       // the chain record needs a residue number
      {"H       ", "ALA", "H ", 0.5f},       // the record after END is not read
  };
  constexpr int n = 7;
  Text<8> nameEx[n + 1];
  Text<4> res[n + 1];
  Text<1> chain[n + 1];
  Text<2> type[n + 1];
  float charge[n + 1];
  for (int i = 1; i <= n; ++i) {
    const Case& c = cases[i - 1];
    nameEx[i] = c.nameEx;
    res[i] = c.res;
    chain[i] = "A";
    type[i] = c.charge == 0.5f ? c.type : "XX";
    charge[i] = 0.5f;
  }
  zx::defFFatomName(fixture, n, nameEx, res, chain, type, charge);
  EXPECT_EQ(zx::ffatomtypetab.nRec, 6);
  for (int i = 1; i <= n; ++i) {
    const Case& c = cases[i - 1];
    EXPECT_TRUE(type[i] == c.type) << c.nameEx << c.res << ": " << type[i].view();
    EXPECT_FLOAT_EQ(charge[i], c.charge) << c.nameEx << c.res;
  }
  const std::string text = log();
  EXPECT_TRUE(has(text, "In defFFatomName:"));
  EXPECT_TRUE(has(text, "ffAtomTypeFile : " + std::string(fixture.trimmed())));
  EXPECT_TRUE(has(text, "End of defFFatomName:"));
  int atomLines = 0;
  for (size_t p = 0; (p = text.find("defFFatomName:", p)) != std::string::npos; ++p) ++atomLines;
  EXPECT_EQ(atomLines, n + 2);  // "In ...", one per atom, "End of ..."
}

TEST_F(FFatomType, TheRecordPastTheCapacityStopsTheRun) {
  const std::string rec = "CA                CT   0.03370\n";
  std::string text;
  for (int k = 1; k <= zx::nFFatomTypeMAX; ++k) text += rec;
  zx::readFFatomTypeFile(parFile(text, "full.dat"));
  EXPECT_EQ(zx::ffatomtypetab.nRec, zx::nFFatomTypeMAX);
  const Text<80> over = parFile(text + rec, "over.dat");
  EXPECT_EQ(stopStatus([&] { zx::readFFatomTypeFile(over); }), zx::exitFatal);
  EXPECT_TRUE(has(log(), "ERROR!in ffAtomTypeFile:  ntbmax (param) is SMALL"));
}
