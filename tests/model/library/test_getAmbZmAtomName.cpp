/*
 * Tests getAmbZmAtomNameF, which reads a table of RESI and ATOM conversion records and renames
 * residues and atoms in whichever set of arrays it is handed. setAtom fills the main pdbinfo2
 * tables one atom at a time, keeping each "Ex" name as name plus tag and a residue name per
 * residue index. convert writes the table file and turns a RunStop into its status. The cases
 * check which record wins on duplicates, that atom records key on the old residue name, tag and
 * exact case, that reading ends at END, the ntbmax record capacity, blank names and a missing
 * file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../testutil/testState.h"
#include "model/library/ambZmTable.h"
#include "model/library/getAmbZmAtomName.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

using zx::pdbinfo2;

constexpr int completed = -1;

// Conversion records in their columns.
std::string resi(const char* oldName, const char* newName) {
  // "RESI" padded to ten columns puts the old name in columns 11-14 and, after one blank, the new
  // name in 16-19, as the blank-name errors quote.
  return std::string("RESI      ") + oldName + " " + newName + "\n";
}
std::string atomRec(const char* oldName, const char* tag, const char* res, const char* newName) {
  // Old atom name in columns 11-14, tag 15-18, residue 19-22, a blank, then the new name in 24-27.
  return std::string("ATOM      ") + oldName + tag + res + " " + newName + "\n";
}

// Atom i of the main tables: names, tag and residue index.
void setAtom(int i, const char* name, const char* tag, const char* res, int resIndex) {
  pdbinfo2.atomName[i] = name;
  // The "Ex" names are eight columns, name then tag, and the renamed forms keep the tag.
  pdbinfo2.atomNameEx[i].set(std::string(name) + tag);
  pdbinfo2.resName[i] = res;
  pdbinfo2.resNameEx[i].set(std::string(res) + tag);
  zx::pdbinfo3a.resNumb[i] = resIndex;
  // resNameRes is indexed by residue, so atoms sharing a resIndex write the same slot.
  pdbinfo2.resNameRes[resIndex] = res;
}

int convert(const zxtest::RunDir& dir, const std::string& table, int natom, int nres) {
  dir.write("table.dat", table);
  try {
    zx::getAmbZmAtomNameF("table.dat", natom, pdbinfo2.atomName, pdbinfo2.atomNameEx, pdbinfo2.resName,
                          pdbinfo2.resNameEx, zx::pdbinfo3a.resNumb, nres, pdbinfo2.resNameRes);
  } catch (const zx::RunStop& s) {
    return s.status;
  }
  return completed;
}

TEST(AmbZmAtomName, RenamesResiduesAndAtoms) {
  zxtest::RunDir dir;
  setAtom(1, "N   ", "NT  ", "HIS ", 1);
  setAtom(2, "HD1 ", "NT  ", "HIS ", 1);
  setAtom(3, "HD1 ", "    ", "HIS ", 2);
  setAtom(4, "CA  ", "CT  ", "ILE ", 3);
  setAtom(5, "CD1 ", "CT  ", "ILE ", 3);
  setAtom(6, "ca  ", "    ", "ILE ", 4);
  // Records after END (ILE to XXX, N to XXX) are not applied: ILE stays and atom 1 keeps "N   ".
  // The blank-tag CA record does not rename atom 4, whose tag is CT, and the uppercase CD1 and CA
  // records leave lowercase "ca  " alone.
  const std::string table = "! residue names\n" + resi("HIS ", "HIE ") + resi("HIS ", "HID ") +  // the last one counts
                            "# atom names\n" + atomRec("HD1 ", "NT  ", "HIS ", "HDN ") +  // keyed on the old residue name
                            atomRec("HD1 ", "    ", "HIS ", "HDI ") + atomRec("CD1 ", "CT  ", "ILE ", "CDX ") +
                            atomRec("CD1 ", "CT  ", "ILE ", "CD  ") + atomRec("CA  ", "    ", "ILE ", "CAX ") +
                            "END\n" + resi("ILE ", "XXX ") + atomRec("N   ", "NT  ", "HIS ", "XXX ");
  // Six atoms over four residue indices; index 4 exists only through atom 6.
  ASSERT_EQ(convert(dir, table, 6, 4), completed);
  struct Expect {
    const char *atomName, *atomNameEx, *resName, *resNameEx;
  } expect[] = {
      {"N   ", "N   NT  ", "HID ", "HID NT  "}, {"HDN ", "HDN NT  ", "HID ", "HID NT  "},
      {"HDI ", "HDI     ", "HID ", "HID     "}, {"CA  ", "CA  CT  ", "ILE ", "ILE CT  "},  // inner-tag record only
      {"CD  ", "CD  CT  ", "ILE ", "ILE CT  "},  {"ca  ", "ca      ", "ILE ", "ILE     "},  // exact case
  };
  for (int i = 1; i <= 6; ++i) {
    const Expect& e = expect[i - 1];
    EXPECT_TRUE(pdbinfo2.atomName[i] == e.atomName) << i << " " << pdbinfo2.atomName[i].str();
    EXPECT_TRUE(pdbinfo2.atomNameEx[i] == e.atomNameEx) << i << " " << pdbinfo2.atomNameEx[i].str();
    EXPECT_TRUE(pdbinfo2.resName[i] == e.resName) << i;
    EXPECT_TRUE(pdbinfo2.resNameEx[i] == e.resNameEx) << i << " " << pdbinfo2.resNameEx[i].str();
  }
  EXPECT_TRUE(pdbinfo2.resNameRes[1] == "HID ");
  EXPECT_TRUE(pdbinfo2.resNameRes[2] == "HID ");
  EXPECT_TRUE(pdbinfo2.resNameRes[3] == "ILE ");
  const std::string log = dir.log();
  // ntbrecR and ntbrecA count the RESI and ATOM records as they are read; the five ATOM records
  // before END end at ntbrecA 5.
  EXPECT_NE(log.find("In getAmbZmAtomName:\npdbAmbZmFile:table.dat\n"
                     "          HIS  HIE   ntbrecR:   1\n"
                     "          HIS  HID   ntbrecR:   2\n"
                     "          HD1     HIS  HDN   ntbrecA:   1\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("ntbrecA:   5\nendFile***********************\n"), std::string::npos);
  // The result lists renamed atoms; atom 4 keeps both its atom and residue names and is absent.
  EXPECT_NE(log.find("Result: of  getAmbZmAtomName:\nATOM      2  HDN NT  HID HID NT      1\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("ATOM      4"), std::string::npos);  // nothing matched atom 4
  EXPECT_NE(log.find("End of  getAmbZmAtomName:\n"), std::string::npos);
}

TEST(AmbZmAtomName, AppliesToTheCompletionWorkSet) {
  zxtest::RunDir dir;
  // Handing over the completion work arrays renames those instead of pdbinfo2.
  zx::Addh01& w = zx::addh01;
  w.atomName_nh[1] = "HN  ";
  w.atomNameEx_nh[1] = "HN      ";
  w.resName_nh[1] = "CYX ";
  w.resNameEx_nh[1] = "CYX     ";
  zx::addh02.resNumb_nh[1] = 1;
  dir.write("table.dat", resi("CYX ", "CYS ") + atomRec("HN  ", "    ", "CYX ", "H   ") + "end\n");
  zx::getAmbZmAtomNameF("table.dat", 1, w.atomName_nh, w.atomNameEx_nh, w.resName_nh, w.resNameEx_nh,
                        zx::addh02.resNumb_nh, 1, w.resNameRes_nh);
  EXPECT_TRUE(w.atomName_nh[1] == "H   ");
  EXPECT_TRUE(w.resNameEx_nh[1] == "CYS     ");
  EXPECT_TRUE(w.resNameRes_nh[1] == "CYS ");
  EXPECT_TRUE(pdbinfo2.resNameRes[1] == "    ");  // the main tables are untouched
}

TEST(AmbZmAtomName, RecordCapacities) {
  for (const char* kind : {"RESI", "ATOM"}) {
    // Exactly ntbmax records of either kind fit, one more stops; with no atoms and no residues
    // only the reading limit is tested.
    for (int n : {zx::ntbmax, zx::ntbmax + 1}) {
      zxtest::RunDir dir;
      std::string table;
      for (int k = 1; k <= n; ++k) table += std::string(kind) == "RESI" ? resi("ALA ", "ALA ") : atomRec("CA  ", "    ", "ALA ", "CA  ");
      const int status = convert(dir, table, 0, 0);
      if (n == zx::ntbmax) {
        EXPECT_EQ(status, completed) << kind;
      } else {
        EXPECT_EQ(status, zx::exitFatal) << kind;
        const std::string msg = std::string("ERROR!in getAmbZmAtomName:(") + kind + "):  ntbmax (param) is SMALL \n";
        EXPECT_NE(dir.log().find(msg), std::string::npos) << kind;
        // The error is the whole of the output text, prefixed "Error: ".
        EXPECT_EQ(dir.out(), "Error: " + msg) << kind;
      }
    }
  }
}

// A record without its old or its new name is a damaged table: the stop names file and line.
TEST(AmbZmAtomName, BlankNamesStopNamingTheLine) {
  const struct {
    std::string table, error;
  } cases[] = {
      {resi("ALA ", "    "), "new residue name (columns 16-19) is blank"},
      {resi("    ", "ALA "), "old residue name (columns 11-14) is blank"},
      {resi("ALA ", "ALA ") + atomRec("CA  ", "    ", "ALA ", "    "), "line 2: new atom name (columns 24-27) is blank"},
  };
  for (const auto& c : cases) {
    zxtest::RunDir dir;
    EXPECT_EQ(convert(dir, c.table, 0, 0), zx::exitFatal) << c.error;
    EXPECT_NE(dir.out().find("Error: getAmbZmAtomName: table.dat line "), std::string::npos) << dir.out();
    EXPECT_NE(dir.out().find(c.error), std::string::npos) << dir.out();
  }
}

TEST(AmbZmAtomName, MissingTableIsAnIoError) {
  zxtest::RunDir dir;
  // The same file is then removed, so the second call finds no table and must stop with
  // exitIoError; returning normally is a failure.
  EXPECT_EQ(convert(dir, "", 0, 0), completed);  // an empty table renames nothing
  std::remove("table.dat");
  try {
    zx::getAmbZmAtomNameF("table.dat", 0, pdbinfo2.atomName, pdbinfo2.atomNameEx, pdbinfo2.resName, pdbinfo2.resNameEx,
                          zx::pdbinfo3a.resNumb, 0, pdbinfo2.resNameRes);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitIoError);
  }
}

}  // namespace
