// The committed residue-library files read with the record layouts of the library readers
// (both header forms, the three readings of an atom line, LOOP and pair lines): every entry
// reads whole, its references stay inside it and its charges add up to its net charge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/editfmt.h"
#include "io/units.h"

namespace {

using zx::Text;

// Skips lines that start with '!' or '#', and returns false at the end of the file.
bool nextData(int unit, std::string& line, int width) {
  while (zx::readLine(unit, line, width))
    if (line[0] != '!' && line[0] != '#') return true;
  return false;
}

struct FileCase {
  const char* file;
  const char* innerType;  // type of the amino-acid entries
  int entries;
};

TEST(ResidueLibraryData, EveryEntryReadsWithTheReaderLayouts) {
  // Each file must hold 28 entries, and its amino-acid entries must be typed for its place in a
  // chain.
  const FileCase files[] = {{"/dat/qz_int_all94.dat", "INT", 28},
                            {"/dat/qz_one_all94.dat", "BEG", 28},
                            {"/dat/qz_fin_all94.dat", "FIN", 28}};
  const int unit = 21;
  for (const FileCase& f : files) {
    SCOPED_TRACE(f.file);
    zx::openUnit(unit, std::string(ZEPHALIX_SOURCE_DIR) + f.file, "old");
    std::string line;
    int entries = 0;
    while (nextData(unit, line, 80)) {
      if (line.compare(0, 6, "$MTRES") != 0) continue;
      ++entries;
      ASSERT_TRUE(nextData(unit, line, 80));
      Text<9> type;
      Text<7> type7;
      int nLines = 0, nLines5 = 0, qCol = -1;
      float qNet = 0, qNet7 = 0;
      // The same header is read in both layouts: the a9 form with a charge column at the end, and
      // the a7/i5 form. Both must agree on the line count and the net charge, and the committed
      // files use charge column 0.
      zx::readFmtRec(unit, line, "(5x,a9,1x,i3,f8.4,1x,i2)", type, nLines, qNet, qCol);
      zx::readFmtRec(unit, line, "(5x,a7,1x,i5,f8.4)", type7, nLines5, qNet7);
      const std::string name = line.substr(0, 4);
      SCOPED_TRACE(name);
      EXPECT_TRUE(type.view().substr(0, 3) == f.innerType || type.view().substr(0, 3) == "ISO");
      EXPECT_EQ(nLines5, nLines);
      EXPECT_EQ(qNet7, qNet);
      EXPECT_EQ(qCol, 0);
      float qSum = 0;
      int heavy = 0;
      for (int k = 1; k <= nLines; ++k) {
        ASSERT_TRUE(nextData(unit, line, 88));
        Text<4> atName, ffType, block;
        int own = 0, rb = 0, ra = 0, rt = 0;
        float bond = 0, angle = 0, torsion = 0, charge = 0;
        // One atom line is read three ways: its names, then its integer columns, then its real
        // columns.
        zx::readFmtRec(unit, line, "(6x, a4,2x,a4,2x,a3)", atName, ffType, block);
        zx::readFmtRec(unit, line, "(i4,16x,i4,i4,i4)", own, rb, ra, rt);
        zx::readFmtRec(unit, line, "(36x,4f9.4)", bond, angle, torsion, charge);
        EXPECT_EQ(own, k);
        EXPECT_EQ(block.at(3), ' ');
        if (k > 3) {
          EXPECT_TRUE(rb >= 3 && rb < k) << atName.str();
          EXPECT_GT(bond, 0.9f);
          EXPECT_TRUE(angle > 0.0f && angle < 180.0f);
          if (atName.at(1) != 'H') ++heavy;
        }
        qSum += charge;
      }
      EXPECT_GT(heavy, 0);
      // The charges must add up to the header's net charge within 2e-4, and that net charge must
      // be a whole number.
      EXPECT_NEAR(qSum, qNet, 2e-4f);
      EXPECT_EQ(std::nearbyint(qNet), qNet);
      ASSERT_TRUE(nextData(unit, line, 80));
      // The LOOP block is optional. Each of its pairs must join two distinct non-dummy atoms of
      // the entry.
      if (line.compare(0, 4, "LOOP") == 0) {
        int nPairs = 0;
        zx::readFmtRec(unit, line, "(4x,i4)", nPairs);
        EXPECT_GT(nPairs, 0);
        for (int p = 1; p <= nPairs; ++p) {
          ASSERT_TRUE(nextData(unit, line, 80));
          int i = 0, j = 0;
          zx::readFmtRec(unit, line, "(2x,2i4)", i, j);
          EXPECT_TRUE(i > 3 && i <= nLines && j > 3 && j <= nLines && i != j);
        }
        ASSERT_TRUE(nextData(unit, line, 80));
      }
      // Each entry, with or without a LOOP block, must end on a DONE line.
      EXPECT_EQ(line.substr(0, 4), "DONE");
    }
    zx::closeUnit(unit);
    EXPECT_EQ(entries, f.entries);
  }
}

}  // namespace
