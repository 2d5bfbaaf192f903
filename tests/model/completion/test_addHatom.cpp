// Hydrogen placement on a small work set: table links by the fallback keys, the completed
// list (order, names, residue ranges, bond lengths), and the edge cases of the table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "model/completion/addHatom.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

using zx::Text;

struct Atom {
  const char* name;
  int res;
  double x, y, z;
};

// ALA (first residue) and GLY (last residue) of one chain.
const Atom dipeptide[] = {
    {"N", 1, 0, 0, 0},       {"CA", 1, 1.45, 0, 0},   {"C", 1, 2.0, 1.4, 0},
    {"O", 1, 1.3, 2.4, 0},   {"CB", 1, 2.0, -0.8, 1.2}, {"N", 2, 3.3, 1.5, 0},
    {"CA", 2, 4.0, 2.7, 0},  {"C", 2, 5.5, 2.6, 0},   {"O", 2, 6.1, 1.6, 0},
    {"OXT", 2, 6.1, 3.7, 0},
};

// Fills the addh01, addh02 and addh03 work set with n atoms. Residue numbers must not decrease,
// because a higher number opens the next residue. resNames and tags are indexed by residue from 1,
// and slot 0 is never read.
void fillWorkSet(const Atom* atoms, int n, const char* const* resNames, const char* const* tags) {
  zx::Addh01& a1 = zx::addh01;
  zx::Addh02& a2 = zx::addh02;
  a2.natom_nh = n;
  a2.nres_nh = 0;
  for (int i = 1; i <= n; ++i) {
    const Atom& a = atoms[i - 1];
    const int r = a.res;
    // Only the first atom of a residue sets its start and its residue name. Each later atom of the
    // same residue just moves the residue's stop.
    if (r > a2.nres_nh) {
      a2.nres_nh = r;
      a2.startAtInRes_nh[r] = i;
      a1.resNameRes_nh[r] = resNames[r];
    }
    a2.stopAtInRes_nh[r] = i;
    a1.atomName_nh[i] = a.name;
    a1.resName_nh[i] = resNames[r];
    // Builds the residue key used by the table lookup: the name in a four-character field followed
    // by the four-character tag. For example, "ALA" with "NT  " gives "ALA NT  ", the form the
    // table test looks up.
    a1.resNameEx_nh[i] = Text<8>(std::string(Text<4>(resNames[r]).view()) + tags[r]);
    a1.atomChain_nh[i] = "A";
    a1.head_nh[i] = "ATOM  ";
    a2.resNumb_nh[i] = r;
    // Coordinates are stored 1-based in atom i's triple, matching the dist and angle helpers
    // below.
    double* x = zx::at3(zx::addh03.atomXYZ_nh, i);
    x[1] = a.x;
    x[2] = a.y;
    x[3] = a.z;
  }
  // Start of the residue after the last one, set to n + 1, so the last residue's end also follows
  // from the next start.
  a2.startAtInRes_nh[a2.nres_nh + 1] = n + 1;
}

// Links every work-set atom to a table record first, then places the hydrogens into the completed
// list. Every test here runs the two calls in this order.
void placeHydrogens(const std::string& table) {
  zx::assign_htg(Text<80>(table), zx::addh02.natom_nh, zx::addh01.atomName_nh,
                 zx::addh01.resNameEx_nh, zx::addh02.resNumb_nh, zx::addh01.atomChain_nh);
  zx::add_hatom(zx::workSetView(), zx::completedListView());
}

double dist(const double* a, const double* b) {
  return std::sqrt((a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]) +
                   (a[3] - b[3]) * (a[3] - b[3]));
}

// Angle at b in radians. It is undefined if a or c coincides with b.
double angle(const double* a, const double* b, const double* c) {
  double s = 0;
  for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (c[k] - b[k]);
  return std::acos(s / (dist(a, b) * dist(c, b)));
}

const std::string hTable = std::string(ZEPHALIX_SOURCE_DIR) + "/dat/h_add.dat";

// Ten heavy atoms gain ten hydrogens. ALA is tagged NT, so its N carries H1 to H3, and ALA has HA
// and three HB. GLY gets H, HA3 and HA2.
TEST(AddHatom, DipeptideGetsEveryHydrogenRightAfterItsAtom) {
  zxtest::TempRunLog log;
  // Index 0 is padding, since residues count from 1. NT and CT mark the chain's first and last
  // residue.
  const char* names[] = {"", "ALA", "GLY"};
  const char* tags[] = {"", "NT  ", "CT  "};
  fillWorkSet(dipeptide, 10, names, tags);
  placeHydrogens(hTable);
  const zx::Addhat01& h = zx::addhat01;
  // Each hydrogen comes directly after its heavy atom, so residue 1 holds 5 + 7 = 12 atoms and
  // residue 2 holds atoms 13 to 20.
  const char* expect[] = {"N",   "H1", "H2", "H3", "CA", "HA",  "C",   "O",  "CB",  "HB2",
                          "HB3", "HB1", "N",  "H",  "CA", "HA3", "HA2", "C",  "O",   "OXT"};
  ASSERT_EQ(h.natm_h, 20);
  int parent = 0;
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(h.atomName_h[k], expect[k - 1]) << k;
    // A name whose first character is H marks a hydrogen, and it belongs to the nearest heavy atom
    // above it. Every other atom becomes the new parent.
    if (h.atomName_h[k].at(1) != 'H') {
      parent = k;
      continue;
    }
    EXPECT_EQ(h.resNumb_h[k], h.resNumb_h[parent]);
    EXPECT_NEAR(dist(zx::at3(h.atomXYZ_h, k), zx::at3(h.atomXYZ_h, parent)), 1.04, 1e-6) << k;
  }
  EXPECT_EQ(h.nres_h, 2);
  EXPECT_EQ(h.startAtInRes_h[1], 1);
  EXPECT_EQ(h.stopAtInRes_h[1], 12);
  EXPECT_EQ(h.startAtInRes_h[2], 13);
  EXPECT_EQ(h.stopAtInRes_h[2], 20);
  // The start past the last residue is 20 + 1.
  EXPECT_EQ(h.startAtInRes_h[3], 21);
  // the GLY amide H lies on the outward bisector of CA-N-C(previous)
  const double* n2 = zx::at3(h.atomXYZ_h, 13);
  const double* hn = zx::at3(h.atomXYZ_h, 14);
  // Atom 7 is ALA's C, the previous residue's carbonyl, and atom 15 is GLY's CA. Equal H-N-C and
  // H-N-CA angles put the H on the bisector.
  EXPECT_NEAR(angle(hn, n2, zx::at3(h.atomXYZ_h, 7)), angle(hn, n2, zx::at3(h.atomXYZ_h, 15)), 1e-9);
  const std::string t = log.text();
  EXPECT_NE(t.find("END assign_htg:"), std::string::npos);
  EXPECT_NE(t.find("add_hatom : finish: TotAtom natm_h: 20"), std::string::npos);
}

TEST(AddHatom, TableEdgeCases) {
  zxtest::TempRunLog log;
  // type 0 record (linked, no hydrogen); C-1 on the first residue; blank hydrogen names of a
  // type 2 record; a reference atom the residue lacks
  zxtest::put("h.dat",
              "# test table\n"
              "N     NT            5    HN                CA    C-1       \n"
              "CA                  0                                      \n"
              "CB                  2                      CA    C         \n"
              "O                   4    HO                C     XX        \n"
              "end\n"
              "C                   5    HC                CA    O         \n");
  const char* names[] = {"", "ALA", "GLY"};
  const char* tags[] = {"", "NT  ", "CT  "};
  // Only the first five atoms, the ALA residue, form the work set. The GLY names are never used.
  fillWorkSet(dipeptide, 5, names, tags);
  placeHydrogens("h.dat");
  const zx::Addhat01& h = zx::addhat01;
  // Four records precede "end": N, CA, CB and O. The comment line is skipped, and the C record
  // after "end" is never read.
  EXPECT_EQ(zx::htg_tbl2.nhtRec, 4);
  EXPECT_EQ(zx::htg_atmlink.nlineHtag_tb[2], 2);  // CA: linked to the type-0 record
  // Five heavy atoms, plus HN on N, plus two hydrogens on CB. O gets none because its reference XX
  // is absent, and C has no record that was read.
  ASSERT_EQ(h.natm_h, 5 + 1 + 2);
  // N, HN, CA, C, O, CB, 2 blank-named H
  EXPECT_EQ(h.atomName_h[2], "HN");
  // C-1 on the first residue is its own C: HN on the outward bisector of CA-N-C
  const double* n = zx::at3(h.atomXYZ_h, 1);
  const double* hn = zx::at3(h.atomXYZ_h, 2);
  EXPECT_NEAR(dist(n, hn), 1.04, 1e-9);
  // After HN is inserted at 2, atoms 3 and 4 are CA and C.
  EXPECT_NEAR(angle(hn, n, zx::at3(h.atomXYZ_h, 3)), angle(hn, n, zx::at3(h.atomXYZ_h, 4)), 1e-9);
  // CB is atom 6, so its two type-2 hydrogens with blank names follow at 7 and 8.
  EXPECT_TRUE(h.atomName_h[7].isBlank());
  EXPECT_TRUE(h.atomName_h[8].isBlank());
  EXPECT_NE(log.text().find("WARNING! add_hatom: reference atoms missing"), std::string::npos);
}

TEST(AddHatom, MissingTableStops) {
  zxtest::TempRunLog log;
  const char* names[] = {"", "ALA", "GLY"};
  const char* tags[] = {"", "NT  ", "CT  "};
  fillWorkSet(dipeptide, 10, names, tags);
  try {
    placeHydrogens("no_such_table.dat");
    // Reached only if placement returns without throwing RunStop.
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitIoError);  // as every missing data file
  }
}

}  // namespace

namespace {

TEST(AddHatom, ListCapacityIsCheckedBeforeTheStore) {
  // the dipeptide completes to 20 atoms; the list holds `capacity`
  const struct {
    int capacity;
    bool stops;
  } cases[] = {{20, false}, {19, true}, {1, true}};
  // By default the completed list holds atomMAX atoms. Each case shrinks the capacity only on its
  // own copy of the view.
  EXPECT_EQ(zx::completedListView().capacity, zx::atomMAX);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    zxtest::TempRunLog log;
    // Standard output is captured because the user-facing error record goes there, not to the run
    // log.
    testing::internal::CaptureStdout();
    const char* names[] = {"", "ALA", "GLY"};
    const char* tags[] = {"", "NT  ", "CT  "};
    fillWorkSet(dipeptide, 10, names, tags);
    zx::assign_htg(Text<80>(hTable), zx::addh02.natom_nh, zx::addh01.atomName_nh,
                   zx::addh01.resNameEx_nh, zx::addh02.resNumb_nh, zx::addh01.atomChain_nh);
    zx::AtomListView out = zx::completedListView();
    out.capacity = c.capacity;
    // -1 means add_hatom returned without a stop.
    int status = -1;
    try {
      zx::add_hatom(zx::workSetView(), out);
    } catch (const zx::RunStop& s) {
      status = s.status;
    }
    const std::string stdOut = testing::internal::GetCapturedStdout();
    const zx::Addhat01& h = zx::addhat01;
    if (!c.stops) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(h.natm_h, 20);
      continue;
    }
    EXPECT_EQ(status, zx::exitFatal);
    // the list is full and the atom that found no room was not stored
    EXPECT_EQ(h.natm_h, c.capacity);
    EXPECT_TRUE(h.atomName_h[c.capacity + 1].isBlank());
    EXPECT_NE(log.text().find("ERROR!: add_hatom: too many atoms with hydrogens: natm_h > " +
                              std::to_string(c.capacity)),
              std::string::npos);
    EXPECT_NE(stdOut.find("Error: (-c file) with its hydrogens the molecule has more than the capacity of " +
                          std::to_string(c.capacity) + " atoms (10 atoms in 2 residues before the hydrogens)"),
              std::string::npos);
  }
}

TEST(AssignHtg, LinkCapacityIsCheckedBeforeTheStore) {
  // every atom is an ALA CA; the arrays hold exactly the atoms passed, so a read past them
  // shows under the address sanitizer
  const struct {
    int natm;
    bool stops;
  } cases[] = {{zx::nHtagLinkMAX, false}, {zx::nHtagLinkMAX + 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.natm);
    zxtest::TempRunLog log;
    // A successful run reads atoms 1 to natm, so the arrays need natm + 1 slots with slot 0
    // unused. The stopping case passes one slot, so reading any atom would overrun.
    const size_t n = size_t(c.stops ? 1 : c.natm + 1);  // a stop reads no atom
    std::vector<Text<4>> atName(n, Text<4>("CA"));
    std::vector<Text<8>> resNameEx(n, Text<8>("ALA"));
    std::vector<int> resNumb(n, 1);
    std::vector<Text<1>> chain(n, Text<1>("A"));
    int status = -1;
    testing::internal::CaptureStdout();
    try {
      zx::assign_htg(Text<80>(hTable), c.natm, atName.data(), resNameEx.data(), resNumb.data(),
                     chain.data());
    } catch (const zx::RunStop& s) {
      status = s.status;
    }
    const std::string stdOut = testing::internal::GetCapturedStdout();
    const int* link = zx::htg_atmlink.nlineHtag_tb;
    if (!c.stops) {
      EXPECT_EQ(status, -1);
      ASSERT_GT(link[1], 0);
      EXPECT_EQ(zx::htg_tbl1.atnam_tb[link[1]], "CA");
      // All atoms are the same ALA CA, so the last atom links to the same record as the first.
      EXPECT_EQ(link[zx::nHtagLinkMAX], link[1]);
      continue;
    }
    EXPECT_EQ(status, zx::exitFatal);
    // The previous case left atom 1 linked, yet after the stop its link is 0.
    EXPECT_EQ(link[1], 0);
    EXPECT_NE(log.text().find("ERROR!: assign_htg: atoms to link: 50001 nHtagLinkMAX: 50000"), std::string::npos);
    EXPECT_NE(stdOut.find("Error: assign_htg: nHtagLinkMAX is low ! increase it in assign_htg"), std::string::npos);
  }
}

}  // namespace
