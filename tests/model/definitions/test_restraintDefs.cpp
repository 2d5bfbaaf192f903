// The restraint files, the atom selections and the lists built from them: each record
// kind, each selection form, the default segment, and the faults that stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "model/definitions/restraintDefs.h"
#include "records/restrDistA2.h"
#include "io/stop.h"
#include "../smallMolecule.h"

namespace {

using namespace zxtest;
using zx::at3;

// Three protein-like residues N, CA, C, O, CB, HA (residue r: atoms 6r-5 .. 6r) and one
// nucleotide-like residue P, O1P, O5', C5', N9, H8 (atoms 19-24), with masses; atom i at
// (i, 2i, 3i).
const char* const nucleotide[] = {"P", "O1P", "O5'", "C5'", "N9", "H8"};
// Masses go by the first letter of the name: "CA" and "C5'" read 12, "O5'" reads 16, "HA" reads 1.
float massOf(const char* name) {
  switch (name[0]) {
    case 'N': return 14.0f;
    case 'O': return 16.0f;
    case 'H': return 1.0f;
    case 'P': return 31.0f;
    default: return 12.0f;
  }
}
void setFourResidues() {
  std::vector<SmallAtom> atoms;
  for (int r = 1; r <= 3; ++r)
    for (const char* n : {"N", "CA", "C", "O", "CB", "HA"}) atoms.push_back({n, r});
  for (const char* n : nucleotide) atoms.push_back({n, 4});
  setSmallMolecule(atoms, {});
  // The atoms vector is 0-based and pdbinfo3a 1-based, hence i - 1. The masses are set after
  // setSmallMolecule has built the molecule.
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i)
    zx::pdbinfo3a.atomMass[i] = massOf(atoms[size_t(i - 1)].name);
}

// The atom restraints of a "RESTAT" file (or of the default segment when text is null).
void atomRestraints(RunDir& dir, const char* text) {
  // With null text nothing is written, so the reader meets the missing-file case, which falls back
  // to the backbone default.
  if (text != nullptr) dir.write("restrAt1.inp", text);
  // The constant is set before the list is built. Each listed atom then takes 2.5, or 0 when the
  // name test below picks it out.
  zx::restr1inf01.restr1AtConst = 2.5f;
  zx::readRestr1AtInf("./restrAt1.inp", zx::nRestrSegMAX, zx::restr1seg01,
                      zx::restr1inf01.resRest1AtLine);
  // The reader stores each segment's residue ends and the selection text after them. The list
  // builder then expands every segment into atoms, in segment order.
  zx::initRestr1AtList(zx::restr1seg01, zx::restr1inf01.resRest1AtLine, zx::restr1inf01);
}

Ints atomList() { return firstOf(zx::restr1inf01.restr1atomList, zx::restr1inf01.nRestr1atom); }

TEST(RestraintFiles, AtomRestraintsOfEachSelectionForm) {
  struct Case {
    const char* what;
    const char* text;
    Ints atoms;
  };
  // The selection text starts at column 15, after the two residue fields in columns 7-10 and
  // 11-14, and may start with a blank. "PBB" followed by names selects only those names, so "PBB
  // CB" over residues 1-3 gives the three CB atoms 5, 11 and 17.
  const Case cases[] = {
      {"empty text: every atom of the segment", "RESTAT   1   2\n",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"ALL", "RESTAT   2   2ALL\n", {7, 8, 9, 10, 11, 12}},
      {"PBB: N, CA, C, O", "RESTAT   1   4 PBB\n", {1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 15, 16}},
      {"PBB and a name", "RESTAT   1   3PBB CB\n", {5, 11, 17}},
      {"PBB and names with a primed one", "RESTAT   3   4PBB  HA O5'\n", {18, 21}},
      {"NAB leaves out P, ..P and ..'", "RESTAT   4   4NAB\n", {23, 24}},
      {"overlapping segments list an atom twice", "RESTAT   1   1PBB\nRESTAT   1   2PBB\n",
       {1, 2, 3, 4, 1, 2, 3, 4, 7, 8, 9, 10}},
      {"comments, other tags, END", "! c\n# RESTAT   1   1\nRESTML   1   1\nRESTAT   2   2PBB CA\n"
                                    "END\nRESTAT   3   3\n", {8}},
      {"no segment: no restraint", "! none\n",
       {}},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setFourResidues();
    atomRestraints(dir, c.text);
    EXPECT_EQ(atomList(), c.atoms) << c.what;
    for (int k = 1; k <= zx::restr1inf01.nRestr1atom; ++k) {
      const int a = zx::restr1inf01.restr1atomList[k];
      // An atom whose name holds 'H' at at(1) gets constant 0, and every other listed atom gets
      // the 2.5 set in atomRestraints.
      EXPECT_EQ(zx::restr1inf01.restr1AtConstList[k],
                zx::pdbinfo2.atomName[a].at(1) == 'H' ? 0.0f : 2.5f) << c.what << " atom " << a;
      for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(at3(zx::restr1inf01.refPos, k)[m], float(m * a)) << c.what;
    }
  }
}

TEST(RestraintFiles, MissingAtomFileRestrainsTheWholeBackbone) {
  RunDir dir;
  setFourResidues();
  atomRestraints(dir, nullptr);
  // The default is one segment with text "PBB" over the whole molecule. The nucleotide residue has
  // no N, CA, C or O, so only the protein backbones are listed.
  EXPECT_EQ(atomList(), (Ints{1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 15, 16}));
  EXPECT_EQ(zx::restr1seg01.nSeg, 1);
  EXPECT_EQ(zx::restr1inf01.resRest1AtLine[1], "PBB");
  EXPECT_NE(dir.log().find("  WARNING!:file (restrAt1.inp)./restrAt1.inp       does not exist"),
            std::string::npos)
      << dir.log();
  // The warning goes to the log and also to the output, followed by the line naming the default.
  EXPECT_EQ(dir.out(),
            "WARNING!: file (restrAt1.inp) ./restrAt1.inp       does not exist\n"
            " ALL ProtBackBone atoms are restrained by default\n");
}

TEST(RestraintFiles, GroupWellWeightsAndCentre) {
  RunDir dir;
  setFourResidues();
  // Both RESTML segments form one group of 18 atoms, residues 1 to 3.
  dir.write("restrMol1.inp", "RESTML   1   2\nRESTML   3   3\n");
  zx::readRestr1MolHW("./restrMol1.inp", zx::nRestrSegMAX, zx::restr1seg02);
  zx::initRestr1MHWAtList(zx::restr1seg02, zx::restr1hw01);
  const zx::Restr1hw01& g = zx::restr1hw01;
  ASSERT_EQ(g.nRestr1HWatom, 18);
  double wSum = 0.0, M = 0.0, cx = 0.0;
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(g.restr1MHWatList[k], k);
    // Each weight is the atom's mass over the group's total. With three residues of
    // 14+12+12+16+12+1 = 67, M = 201 and atom 4, an O, weighs 16/201.
    wSum += double(g.atMs1MHWatList[k]);
    M += double(zx::pdbinfo3a.atomMass[k]);
    cx += double(zx::pdbinfo3a.atomMass[k]) * k;
  }
  EXPECT_NEAR(wSum, 1.0, 1e-6);
  EXPECT_NEAR(g.atMs1MHWatList[4], 16.0 / M, 1e-7);
  // The reference centre is the mass-weighted mean of the coordinates, and coordinate m of atom k
  // is m*k.
  for (int m = 1; m <= 3; ++m) EXPECT_NEAR(g.ref1MolPos[m], m * cx / M, 1e-4);
  EXPECT_NE(dir.log().find("resEndRestr1(): 1 2 3 3\n"), std::string::npos) << dir.log();

  // A group without mass is skipped, with a warning: its centre would be 0/0.
  for (int i = 1; i <= 24; ++i) zx::pdbinfo3a.atomMass[i] = 0.0f;
  // Rebuilding from the same segments with every mass at 0 leaves the group out rather than divide
  // by a zero total.
  zx::initRestr1MHWAtList(zx::restr1seg02, zx::restr1hw01);
  EXPECT_EQ(g.nRestr1HWatom, 0);
  EXPECT_NE(dir.log().find("WARNING! initRestr1MHWAtList: the group of 18 atoms has total mass 0"),
            std::string::npos);
}

// The water shell's segment stays first; the file's follow; a record with a residue
// number that is not positive is not counted.
TEST(RestraintFiles, ResidueWellsKeepTheShellSegmentFirst) {
  RunDir dir;
  setFourResidues();
  zx::Restr1rhw02& s = zx::restr1rhw02;
  int* ends = zx::restr1rhw01.resEndRestr1RHW;
  ends[7] = 9;  // left from before: cleared
  // With 0 shell segments and no file, the count stays 0, entry 7 is cleared and nothing is
  // logged.
  zx::readRestr1ResHW(0, "./restrRes1.inp", zx::nRestrSegMAX, s.nRestr1RHWSeg, ends);
  EXPECT_EQ(s.nRestr1RHWSeg, 0);
  EXPECT_EQ(ends[7], 0);
  EXPECT_EQ(dir.log(), "");
  s.nRestr1RHWSeg = 1;  // the water shell's segment
  ends[1] = ends[2] = 3;
  dir.write("restrRes1.inp", "RESTRS   1   2\nRESTRS   0   4\nRESTRS   4\nRESTRS   4   4\n");
  // Called with 1, the reader keeps segment 1 (3-3) and adds the file's records after it. "0 4" is
  // not counted, and neither is "RESTRS   4", whose blank last field reads 0.
  zx::readRestr1ResHW(1, "./restrRes1.inp", zx::nRestrSegMAX, s.nRestr1RHWSeg, ends);
  EXPECT_EQ(firstOf(ends, 2 * s.nRestr1RHWSeg), (Ints{3, 3, 1, 2, 4, 4}));
  zx::initRestr1RHWAtList(s.nRestr1RHWSeg, ends, zx::restr1rhw03);
  const zx::Restr1rhw03& w = zx::restr1rhw03;
  // Residues follow segment order, 3, 1, 2, 4, and their atoms follow likewise, so the list starts
  // with residue 3's atoms 13-18.
  EXPECT_EQ(firstOf(w.restr1HWResidList, w.nRestr1ResidHW), (Ints{3, 1, 2, 4}));
  EXPECT_EQ(w.nRestr1HWResAt, 24);
  EXPECT_EQ(firstOf(w.restr1HWResAtList, 6), (Ints{13, 14, 15, 16, 17, 18}));
  // Residue 4's mass is P 31 + O1P 16 + O5' 16 + C5' 12 + N9 14 + H8 1 = 90.
  EXPECT_FLOAT_EQ(w.restr1HWResidMass[4], 31.0f + 16.0f + 16.0f + 12.0f + 14.0f + 1.0f);
  double cx = 0.0;
  for (int a = 19; a <= 24; ++a) cx += double(zx::pdbinfo3a.atomMass[a]) * a;
  // The z of a residue's reference point is its mass-weighted mean: 3 times the weighted sum of
  // atom numbers over the residue mass.
  EXPECT_NEAR(at3(w.restr1HWRefResidPos, 4)[3], 3.0 * cx / double(w.restr1HWResidMass[4]), 1e-4);

  // Missing file: the segments stay as they are, and the log says what holds. A residue
  // without mass gets no well.
  zx::restr1rhw03.sizeRestr1RHW = 1.7f;
  zx::restr1rhw03.restr1RHWConst = 0.5f;
  zx::readRestr1ResHW(1, "./noSuch.inp", zx::nRestrSegMAX, s.nRestr1RHWSeg, ends);
  EXPECT_EQ(s.nRestr1RHWSeg, 3);
  EXPECT_NE(dir.log().find("WARNING!:file ./noSuch.inp does not exist: the 3 segment(s) already "
                           "set (the water shell's) keep their wells, each residue held within "
                           "1.7 A of its start with constant 0.5"),
            std::string::npos)
      << dir.log();
  int none = 0;
  // With no segment set, the missing file leaves no residue well, and the warning says so.
  zx::readRestr1ResHW(1, "./noSuch.inp", zx::nRestrSegMAX, none, ends);
  EXPECT_NE(dir.log().find("WARNING!:file ./noSuch.inp does not exist: no residue well is set"),
            std::string::npos);
  // Zeroing residue 2's masses drops it from the residue list, leaving 3, 1, 4.
  for (int a = 7; a <= 12; ++a) zx::pdbinfo3a.atomMass[a] = 0.0f;
  zx::initRestr1RHWAtList(s.nRestr1RHWSeg, ends, zx::restr1rhw03);
  EXPECT_EQ(firstOf(w.restr1HWResidList, w.nRestr1ResidHW), (Ints{3, 1, 4}));
  EXPECT_NE(dir.log().find("WARNING! initRestr1RHWAtList: residue 2 has total mass 0"),
            std::string::npos);
}

TEST(RestraintFiles, DistanceRestraints) {
  RunDir dir;
  setFourResidues();
  dir.write("distRestrA2.inp",
            "! atom pairs\nRESTA2     1    24  12.50 100.00\nRESTA2    17     3   4.00   2.50\n"
            "end\nRESTA2     1     2   1.00   1.00\n");
  zx::readRestrDistA2("./distRestrA2.inp", zx::nRestrDistA2MX, zx::restrdista21);
  const zx::Restrdista21& d = zx::restrdista21;
  ASSERT_EQ(d.nRestrDistA2, 2);
  // Each restraint takes two consecutive entries, the two atom numbers. "end" stops the read, so
  // the 1-2 record after it is not stored.
  EXPECT_EQ(firstOf(d.restrDistA2List, 4), (Ints{1, 24, 17, 3}));
  // restrDistA2DistHK is 1-based and holds d0 and then the constant for each restraint, so entries
  // 1-4 cover the two restraints.
  const std::vector<float> hk(d.restrDistA2DistHK + 1, d.restrDistA2DistHK + 5);
  EXPECT_EQ(hk, (std::vector<float>{12.5f, 100.0f, 4.0f, 2.5f}));
  EXPECT_NE(dir.log().find("RESTA2    17     3   4.00   2.50\nreadDistRestrA2 : finish OK"),
            std::string::npos)
      << dir.log();
}

// Each fault stops the run with an "Error:" record that names the file and the line.
TEST(RestraintFiles, FaultsStopWithTheFileAndTheLine) {
  struct Case {
    const char* file;
    const char* text;
    int cap;
    const char* message;
  };
  // Atom numbers take columns 7-12 and 13-18, d0 columns 20-25 and the constant columns 27-32. In
  // "   213.50", the '2' sits in column 18 and '1' in column 19, so column 19 is not blank.
  const Case cases[] = {
      {"./restrAt1.inp", "RESTAT   1   9PBB\n", zx::nRestrSegMAX,
       "./restrAt1.inp line 1: residues 1 to 9: outside 1-nres, nres = 4"},
      {"./restrAt1.inp", "! first\nRESTAT   3   2PBB\n", zx::nRestrSegMAX,
       "./restrAt1.inp line 2: residues 3 to 2: the first is after the last"},
      {"./restrAt1.inp", "RESTAT   1   2 CB\n", zx::nRestrSegMAX,
       "./restrAt1.inp line 1: selection text \"CB\" is none of"},
      {"./restrAt1.inp", "RESTAT   1   2ALL CB\n", zx::nRestrSegMAX, "line 1: selection text"},
      {"./restrAt1.inp", "RESTAT   1   2PBB CBXYZ\n", zx::nRestrSegMAX, "line 1: selection text"},
      {"./restrAt1.inp", "RESTAT   1   2pbb\n", zx::nRestrSegMAX, "line 1: selection text"},
      {"./restrAt1.inp", "RESTAT   1   1\nRESTAT   2   2\nRESTAT   3   3\n", 2,
       "./restrAt1.inp line 3: more than 2 RESTAT segments (capacity nRestrSegMAX)"},
      {"./restrMol1.inp", "# group\n\nRESTML   0   2\n", zx::nRestrSegMAX,
       "./restrMol1.inp line 3: residues 0 to 2: outside 1-nres"},
      {"./restrMol1.inp", "RESTML   1   1\nRESTML   2   2\n", 1,
       "./restrMol1.inp line 2: more than 1 RESTML segments"},
      {"./restrRes1.inp", "RESTRS   2   7\n", zx::nRestrSegMAX,
       "./restrRes1.inp line 1: residues 2 to 7: outside 1-nres"},
      {"./restrRes1.inp", "RESTRS   4   2\n", zx::nRestrSegMAX,
       "./restrRes1.inp line 1: residues 4 to 2: the first is after the last"},
      {"./restrRes1.inp", "RESTRS   1   1\nRESTRS   0   0\nRESTRS   2   2\n", 1,
       "./restrRes1.inp line 3: more than 1 RESTRS segments"},
      {"./distRestrA2.inp", "RESTA2     1    25   3.00   1.00\n", zx::nRestrDistA2MX,
       "./distRestrA2.inp line 1: atoms 1, 25: outside 1-natom, natom = 24"},
      {"./distRestrA2.inp", "RESTA2     0     5   3.00   1.00\n", zx::nRestrDistA2MX,
       "line 1: atoms 0, 5: outside 1-natom"},
      {"./distRestrA2.inp", "RESTA2     7     7   3.00   1.00\n", zx::nRestrDistA2MX,
       "./distRestrA2.inp line 1: atoms 7, 7: one atom twice"},
      {"./distRestrA2.inp", "RESTA2     1     2   3.00   1.00\nRESTA2     1     3   3.00   1.00\n"
                          "RESTA2     1     4   3.00   1.00\n", 2,
       "./distRestrA2.inp line 3: more than 2 RESTA2 restraints (capacity nRestrDistA2MX)"},
      // the numbers of a distance restraint: a distance above 0, a constant of at least 0,
      // both given with their points and within what the trace field holds
      {"./distRestrA2.inp", "RESTA2     1     2   0.00   1.00\n", zx::nRestrDistA2MX,
       "./distRestrA2.inp line 1: d0 (columns 20-25) 0: must be > 0 A and at most 999.99 A"},
      {"./distRestrA2.inp", "RESTA2     1     2  -3.00   1.00\n", zx::nRestrDistA2MX,
       "line 1: d0 (columns 20-25) -3: must be > 0 A"},
      {"./distRestrA2.inp", "RESTA2     1     2  9.e30   1.00\n", zx::nRestrDistA2MX,
       "line 1: d0 (columns 20-25) 9e+30: must be > 0 A and at most 999.99 A"},
      {"./distRestrA2.inp", "RESTA2     1     2   3.00  -1.00\n", zx::nRestrDistA2MX,
       "line 1: constant (columns 27-32) -1: must be >= 0 kcal/(mol*A^2) and at most 999.99"},
      {"./distRestrA2.inp", "RESTA2     1     2   3.00 1000.0\n", zx::nRestrDistA2MX,
       "line 1: constant (columns 27-32) 1000: must be >= 0"},
      {"./distRestrA2.inp", "RESTA2     1     2   3.00\n", zx::nRestrDistA2MX,
       "./distRestrA2.inp line 1: constant (columns 27-32) is blank"},
      {"./distRestrA2.inp", "RESTA2     1     213.50   1.00\n", zx::nRestrDistA2MX,
       "line 1: column 19 is not blank: the reader skips it, d0 must stand in columns 20-25"},
      // a residue number one column too far right runs past the "(6x,2i4)" fields
      {"./restrMol1.inp", "RESTML   1   23\n", zx::nRestrSegMAX,
       "./restrMol1.inp line 1: the last residue runs on into column 15; it must stand in columns 11-14"},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setFourResidues();
    dir.write(c.file, c.text);
    const std::string f = c.file;
    // The file name is passed as a Text<60>, and the dispatch below picks the reader by that name.
    const zx::Text<60> name(c.file);
    const int status = stopStatusOf([&] {
      if (f == "./restrAt1.inp")
        zx::readRestr1AtInf(name, c.cap, zx::restr1seg01, zx::restr1inf01.resRest1AtLine);
      else if (f == "./restrMol1.inp")
        zx::readRestr1MolHW(name, c.cap, zx::restr1seg02);
      else if (f == "./restrRes1.inp")
        zx::readRestr1ResHW(1, name, c.cap, zx::restr1rhw02.nRestr1RHWSeg,
                            zx::restr1rhw01.resEndRestr1RHW);
      else
        zx::readRestrDistA2(name, c.cap, zx::restrdista21);
    });
    // Each case must stop with exitFatal, and the last "Error:" record must close the output. The
    // message must appear both after that record and in the log.
    EXPECT_EQ(status, zx::exitFatal) << c.text;
    const std::string out = dir.out();
    const size_t last = out.rfind("Error:");
    ASSERT_NE(last, std::string::npos) << c.text;
    EXPECT_EQ(out.find('\n', last), out.size() - 1) << "the Error: record is the last line";
    EXPECT_NE(out.find(c.message, last), std::string::npos) << out;
    EXPECT_NE(dir.log().find(c.message), std::string::npos) << dir.log();
  }
  // A number without its decimal point reads in hundredths, with a warning.
  {
    RunDir dir;
    setFourResidues();
    // "  1150" has no decimal point and reads as hundredths, 11.50. The run goes on, with status
    // -1, and logs a warning.
    dir.write("d.inp", "RESTA2     1     2   1150   1.00\n");
    EXPECT_EQ(stopStatusOf([] { zx::readRestrDistA2("./d.inp", 2, zx::restrdista21); }), -1);
    EXPECT_FLOAT_EQ(zx::restrdista21.restrDistA2DistHK[1], 11.5f);
    EXPECT_NE(dir.log().find("WARNING! readDistRestrA2: ./d.inp line 1: d0 (columns 20-25) \"  1150\" has no decimal "
                             "point: read as 11.5"),
              std::string::npos)
        << dir.log();
  }
  // The record just below each capacity is taken.
  RunDir dir;
  setFourResidues();
  // Two records with capacity 2 are both taken; only a third would stop the run.
  dir.write("d.inp", "RESTA2     1     2   3.00   1.00\nRESTA2     1     3   3.00   1.00\n");
  EXPECT_EQ(stopStatusOf([] { zx::readRestrDistA2("./d.inp", 2, zx::restrdista21); }), -1);
  EXPECT_EQ(zx::restrdista21.nRestrDistA2, 2);
  // Columns that are not numbers, and a group file that does not exist: the I/O layer.
  dir.write("m.inp", "RESTML   1  x2\n");
  // "x2" in the residue field and a missing group file both stop with exitIoError. A missing atom
  // file falls back to the backbone default, and a missing residue file logs a warning instead.
  EXPECT_EQ(stopStatusOf([] { zx::readRestr1MolHW("./m.inp", 5, zx::restr1seg02); }),
            zx::exitIoError);
  EXPECT_EQ(stopStatusOf([] { zx::readRestr1MolHW("./noSuch.inp", 5, zx::restr1seg02); }),
            zx::exitIoError);
}

// More restraint entries than the list holds stop the list builders before the store.
TEST(RestraintFiles, ListCapacitiesStopBeforeTheStore) {
  RunDir dir;
  setFourResidues();
  zx::RestrSegTable& seg = zx::restr1seg01;
  // Each segment selects all 24 atoms. With atomMAX at 10000, as the message states, 10000/24 + 1
  // = 417 segments give 10008 entries.
  seg.nSeg = zx::atomMAX / 24 + 1;  // 417 segments of 24 atoms: 10008 entries
  for (int s = 1; s <= seg.nSeg; ++s) {
    seg.resEnd[2 * s - 1] = 1;
    seg.resEnd[2 * s] = 4;
    zx::restr1inf01.resRest1AtLine[s] = "ALL";
  }
  EXPECT_EQ(stopStatusOf([&] {
              zx::initRestr1AtList(seg, zx::restr1inf01.resRest1AtLine, zx::restr1inf01);
            }),
            zx::exitFatal);
  // The list is filled up to atomMAX before the builder stops.
  EXPECT_EQ(zx::restr1inf01.nRestr1atom, zx::atomMAX);
  EXPECT_NE(dir.out().find("Error: initRestr1AtList: more than 10000 entries in restr1atomList "
                           "(capacity atomMAX)"),
            std::string::npos)
      << dir.out();
  // A segment outside the molecule that reaches the list builder (the water shell's).
  int ends[3] = {0, 2, 5};
  EXPECT_EQ(stopStatusOf([&] { zx::initRestr1RHWAtList(1, ends, zx::restr1rhw03); }),
            zx::exitFatal);
  EXPECT_NE(dir.log().find("ERROR!initRestr1MHWAtList: WRONG! resNumb of restSegm: 1 resNst, "
                           "resNfin: 2 5"),
            std::string::npos);
}

}  // namespace
