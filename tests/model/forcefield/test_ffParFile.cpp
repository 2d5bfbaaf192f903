// The real parameter file dat/qzparBATV.dat: every section parses with no refused record,
// every real field carries its decimal point, and sampled terms of the library's residues
// find the source's values.
#include <gtest/gtest.h>

#include <string>

#include "model/forcefield/hb128Par.h"
#include "../ffParFixture.h"
#include "model/forcefield/ffBondAngle.h"
#include "model/forcefield/ffMassVdw.h"
#include "model/forcefield/ffParSection.h"
#include "model/forcefield/ffTorsImp.h"

using zx::Text;

namespace {

// Reads the repository's real parameter file through every section reader, so these tests break
// when that file or a reader changes.
class FFparFile : public zxtest::FFparTest {
 protected:
  // Built from ZEPHALIX_SOURCE_DIR, so the test reads the file in the source tree and not a copy
  // of it.
  const Text<80> file{std::string(ZEPHALIX_SOURCE_DIR) + "/dat/qzparBATV.dat"};
  // buildVdwPairTable must come after readMassVdwSec: it combines the VDW records that the section
  // reader leaves in vdwpar12ab, as the pair-table test in test_ffMassVdw.cpp shows.
  void readAll() {
    zx::readBondParSec(file);
    zx::readAnglParSec(file);
    zx::readImpParSec(file);
    zx::readTorsParSec(file);
    zx::readMassVdwSec(file);
    zx::buildVdwPairTable();
    zx::getHbond128Par(file);
  }
};

}  // namespace

TEST_F(FFparFile, ParsesWithNoRefusedRecord) {
  readAll();
  // Any refused record fails this test. The record counts below are the file's own, so any edit to
  // the file must update them.
  EXPECT_EQ(zx::ffparstat.nRefused, 0);
  EXPECT_EQ(zx::ffbondtab.tab.nRec, 48);
  EXPECT_EQ(zx::ffangltab.tab.nRec, 106);
  EXPECT_EQ(zx::fftorstab.tab.nRec, 43);
  EXPECT_EQ(zx::ffimptab.tab.nRec, 30);
  EXPECT_EQ(zx::ffmasstab.tab.nRec, 32);
  EXPECT_EQ(zx::ffvdwtab.tab.nRec, 32);
  // The highest VDW type number in the file. A file with types 1 and 5 gives 5, so this is not a
  // count of distinct types.
  EXPECT_EQ(zx::vdwpar12ab.nVDWtype, 16);
  EXPECT_EQ(zx::hb128_01.nHXhb128, 3);
  EXPECT_EQ(zx::hb128_01.nYYhb128, 6);
  // Column 2 of every donor-acceptor pair must be positive, so no pair is left without its
  // hydrogen-bond parameter.
  for (int p = 1; p <= zx::hb128_01.nHXYYhb128; ++p) EXPECT_GT(zx::hb128_02.hb128RmEm[p][2], 0.0f) << p;
  // every mass type has its VDW type, and no two types share a record
  for (int r = 1; r <= zx::ffmasstab.tab.nRec; ++r) {
    // The first two characters of a mass record's key line are its atom type.
    const Text<2> t(zx::ffmasstab.tab.keyLine[r].view().substr(0, 2));
    EXPECT_NE(zx::findVdwPar(t), 0) << t.str();
    // Lookup returns the last record of a key, so getting r itself proves that no later record
    // repeats this type.
    EXPECT_EQ(zx::findMassPar(t), r) << t.str();
  }
}

// A real field with no decimal point is read scaled; the damage test below reads "     469" as
// 4.69. This test scans the raw text for that.
TEST_F(FFparFile, EveryRealHasADecimalPoint) {
  // section tag -> the columns (first, last) of its real fields
  struct Sec {
    const char* tag;
    // Columns are 1-based and inclusive. {0, 0} marks an unused slot, and the loop skips it.
    int cols[3][2];
  } secs[] = {{"$BONDPAR", {{8, 15}, {16, 23}, {0, 0}}},
              {"$ANGLPAR", {{12, 20}, {21, 29}, {0, 0}}},
              {"$TORSPAR", {{19, 24}, {31, 38}, {47, 54}}},
              {"$IMPROPER", {{15, 23}, {24, 32}, {0, 0}}},
              {"$ATOMMASS", {{4, 10}, {0, 0}, {0, 0}}},
              {"$VDWPAR", {{17, 24}, {25, 32}, {0, 0}}}};
  int nField = 0;
  for (const Sec& s : secs) {
    // The unit is opened and closed around each section's scan, so each section search starts
    // again at the top of the file.
    zx::openUnit(zx::ffParUnit, file.trimmed(), "old");
    zx::scanFFsection(zx::ffParUnit, s.tag, [&](const std::string& line) {
      for (const auto& c : s.cols) {
        if (c[0] == 0) continue;
        // Turns 1-based inclusive columns into a substr offset and length. For {8, 15} that is
        // offset 7, length 8.
        const std::string f = line.substr(size_t(c[0] - 1), size_t(c[1] - c[0] + 1));
        EXPECT_NE(f.find('.'), std::string::npos) << s.tag << ": " << line;
        ++nField;
      }
    });
    zx::closeUnit(zx::ffParUnit);
  }
  // Keeps the test from passing with no work done: if no section tag matched, no field would be
  // checked and every expectation would hold vacuously.
  EXPECT_GT(nField, 500);
}

TEST_F(FFparFile, SampledTermsOfTheLibrary) {
  readAll();
  Text<5> b1, b2;
  Text<8> a1, a2;
  Text<11> k1;
  // bonds and angles with the source's values (parm94.dat)
  struct Bond {
    const char *i, *j;
    float Kb, b0;
  } bonds[] = {{"CT", "CT", 310.0f, 1.526f}, {"N ", "C ", 490.0f, 1.335f},
               {"HW", "OW", 553.0f, 0.9572f}, {"HW", "HW", 553.0f, 1.5136f},
               {"S ", "S ", 166.0f, 2.038f},  {"CT", "N3", 367.0f, 1.471f},
               {"O2", "C ", 656.0f, 1.25f},   {"NA", "CW", 427.0f, 1.381f}};
  for (const Bond& b : bonds) {
    const int r = zx::findBondPar(b.i, b.j, b1, b2);
    ASSERT_NE(r, 0) << b1.str();
    EXPECT_FLOAT_EQ(zx::ffbondtab.Kb[r], b.Kb) << b1.str();
    EXPECT_FLOAT_EQ(zx::ffbondtab.b0[r], b.b0) << b1.str();
  }
  struct Angle {
    const char *i, *j, *k;
    float K, A0;
  } angles[] = {{"N ", "C ", "CT", 70.0f, 116.6f}, {"HW", "OW", "HW", 100.0f, 104.52f},
                {"OW", "HW", "HW", 0.0f, 127.74f}, {"CT", "S ", "S ", 68.0f, 103.7f},
                {"HP", "CT", "N3", 50.0f, 109.5f}, {"CT", "N ", "CT", 50.0f, 118.0f},
                {"NA", "CR", "NB", 70.0f, 120.0f}, {"C*", "CB", "CN", 63.0f, 108.8f}};
  for (const Angle& a : angles) {
    const int r = zx::findAnglPar(a.i, a.j, a.k, a1, a2);
    ASSERT_NE(r, 0) << a1.str();
    EXPECT_FLOAT_EQ(zx::ffangltab.Kang[r], a.K) << a1.str();
    EXPECT_FLOAT_EQ(zx::ffangltab.A0[r], a.A0) << a1.str();
  }
  // torsions: specific backbone records, wildcards, the disulfide
  struct Tors {
    const char *a, *b, *c, *d;
    int n;
    // For example, HC-CT-CT-HC gives 1.4/9.
    float v1;  // (Vt/2)/nPass of term 1
  } tors[] = {{"N ", "CT", "C ", "N ", 3, 0.75f}, {"O ", "C ", "N ", "H ", 2, 2.0f},
              {"HC", "CT", "CT", "HC", 1, 1.4f / 9.0f}, {"CT", "S ", "S ", "CT", 2, 0.6f},
              {"H ", "N3", "CT", "HP", 1, 1.4f / 9.0f}, {"CT", "C ", "N ", "CT", 1, 2.5f},
              {"HA", "CA", "CA", "HA", 1, 14.5f / 4.0f}, {"CB", "C*", "CW", "NA", 1, 26.1f / 4.0f}};
  for (const Tors& t : tors) {
    int rec[5];
    // The return value is the number of terms found. rec is filled from index 1 with the record of
    // each term.
    ASSERT_EQ(zx::findTorsPar(t.a, t.b, t.c, t.d, k1, rec), t.n) << k1.str();
    float term[5];
    // term is filled from index 1 in the layout that test_ffAssign.cpp checks. term[2] is the
    // scaled barrier.
    zx::torsTermOf(rec[1], term);
    EXPECT_NEAR(term[2], t.v1, 1e-6f) << k1.str();
  }
  // impropers: planar centres at 4 x the source's barrier, the amine N3 of LYN at 0
  struct Imp {
    // The key lists a partner, the centre, then two partners. test_ffAssign.cpp shows that
    // partners match in any order.
    const char *p1, *c, *p2, *p3;
    float K;
  } imps[] = {{"O ", "C ", "N ", "CT", 42.0f}, {"H ", "N ", "C ", "CT", 4.0f},
              {"CT", "N ", "CT", "C ", 4.0f},  {"O2", "C ", "O2", "CT", 42.0f},
              {"N2", "CA", "N2", "N2", 42.0f}, {"HA", "CA", "CA", "CA", 4.4f},
              {"H ", "N3", "CT", "H ", 0.0f},  {"CA", "CB", "CN", "C*", 0.0f}};
  for (const Imp& m : imps) {
    const int r = zx::findImpPar(m.p1, m.c, m.p2, m.p3, k1);
    ASSERT_NE(r, 0) << k1.str();
    EXPECT_FLOAT_EQ(zx::ffimptab.Kdef[r], m.K) << k1.str();
    EXPECT_FLOAT_EQ(zx::ffimptab.A0[r], 0.0f) << k1.str();
  }
  // the shell's ion: mass and LJ of sodium
  EXPECT_FLOAT_EQ(zx::ffmasstab.mass[zx::findMassPar("IB")], 22.99f);
  EXPECT_FLOAT_EQ(zx::ffvdwtab.R[zx::findVdwPar("IB")], 1.868f);
  EXPECT_FLOAT_EQ(zx::ffvdwtab.eps[zx::findVdwPar("IB")], 0.00277f);
  // NB takes a hydrogen-bond type number above the nHXhb128 range. HW has no type and gives 0.
  EXPECT_GT(zx::hb128TypeOfCode("NB"), zx::hb128_01.nHXhb128);
  EXPECT_EQ(zx::hb128TypeOfCode("HW"), 0);
}

namespace {

// Each case writes one damaged record and expects the reader to stop the run with a message that
// names the file, the line and the field.
class FFparDamage : public zxtest::FFparTest {};

// One damaged record per section: a blank number, a real without its decimal point, a real
// the field cannot hold written out, a mass that is not positive. Each stops the reading
// naming the file, the line and the field.
TEST_F(FFparDamage, DamagedRecordsStopNamingFileLineAndField) {
  struct Case {
    const char* text;
    // A Text<80> from parFile converts to PathName, so one pointer type holds every section
    // reader.
    void (*read)(const zx::PathName&);
    const char* error;  // the Error: record
  };
  // Each expected message is matched as a substring of standard output, so wording changes in a
  // reader must be copied here exactly.
  const Case cases[] = {
      {"$BONDPAR\nC -CA    469.00 1.40900\nC -CT           1.52200\n$END\n", zx::readBondParSec,
       "Error: defBondPar: par.dat line 3: Kb (columns 8-15) is blank"},
      {"$BONDPAR\nC -CA       469 1.40900\n$END\n", zx::readBondParSec,
       "Error: defBondPar: par.dat line 2: Kb (columns 8-15) \"     469\" has no decimal point: it reads as 4.69"},
      {"$BONDPAR\nC -CA     9.e30 1.40900\n$END\n", zx::readBondParSec,
       "Error: defBondPar: par.dat line 2: Kb (columns 8-15) 9e+30: must be a finite number the field holds "
       "written out (below 1e+07 in magnitude)"},
      {"$ANGLPAR\nC -CA-CA     63.000  120.00\nCA-C -O      80.000         \n$END\n", zx::readAnglParSec,
       "Error: defBondPar: par.dat line 3: A0 (columns 21-29) is blank"},
      {"$TORSPAR\nX -C -CA-X     4   14.50         180.0               2\n$END\n", zx::readTorsParSec,
       "Error: getTorsPar: par.dat line 2: nFi (columns 47-54) \"       2\" has no decimal point"},
      {"$IMPROPER\nX -X -C -O      21.000         \n$END\n", zx::readImpParSec,
       "Error: getImprDefPar: par.dat line 2: A0 (columns 24-32) is blank"},
      {"$ATOMMASS\nC   12.010\nCA   0.000\n$END\n", zx::readMassVdwSec,
       "Error: getVDWatMass: par.dat line 3: mass (columns 4-10) 0: must be > 0 amu"},
      {"$VDWPAR\n 1  C             1.9080        \n$END\n", zx::readMassVdwSec,
       "Error: getVDWatMass: par.dat line 2: eps (columns 25-32) is blank"},
      {"$HBOND128\nATHX_N   1\nATYY_N   1\nATHX_L  H\nATYY_L  O\nHBPAR    1   1  1.900000\n$END\n",
       zx::getHbond128Par, "Error: getHbond128Par: par.dat line 6: Em (columns 25-34) is blank"},
  };
  for (const Case& c : cases) {
    const zx::PathName f = parFile(c.text);
    // fatalStdout also fails the case unless the reader ends with exitFatal.
    const std::string out = fatalStdout([&] { c.read(f); });
    EXPECT_NE(out.find(c.error), std::string::npos) << c.text << out;
  }
}

}  // namespace
