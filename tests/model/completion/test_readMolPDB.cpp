// Hydrogens the input lacks next to others of their group (the hydrogen table places only
// whole groups), on the first three residues of ubiquitin read back with their hydrogens: one
// that the library geometry cannot place stops the topology stage naming it; with loops to
// build such atoms are left at the origin (flag 0) and the others are still placed (flag 1,
// written as 0 in "molAllAtXYZ.pdb").
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "../dataHome.h"
#include "model/topology/initMolecTopSeq01.h"
#include "records/runOptions.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/editfmt.h"
#include "io/stop.h"

namespace {

using namespace zx;

struct AtomId {
  int res;
  std::string name;
  bool operator<(const AtomId& o) const { return res != o.res ? res < o.res : name < o.name; }
};

// The PDB text without the atoms `drop`; `nameAt` is the first column of the atom name.
std::string without(const std::string& pdb, const std::set<AtomId>& drop, size_t nameAt) {
  std::stringstream in(pdb), out;
  std::string l;
  while (std::getline(in, l)) {
    if (l.compare(0, 4, "ATOM") == 0) {
      std::string name = l.substr(nameAt, 4);
      name.erase(name.find_last_not_of(' ') + 1);
      name.erase(0, name.find_first_not_of(' '));
      if (drop.count({std::stoi(l.substr(22, 4)), name}) != 0) continue;
    }
    out << l << '\n';
  }
  return out.str();
}

// MET 1 - GLN 2 - ILE 3 of 1UBQ, heavy atoms as deposited.
std::string tripeptide() {
  std::stringstream in(zxtest::slurp(zxtest::testDataPath("pdb/1ubq.pdb").c_str())), out;
  std::string l;
  while (std::getline(in, l))
    if (l.compare(0, 4, "ATOM") == 0 && std::stoi(l.substr(22, 4)) <= 3) out << l << '\n';
  out << "END\n";
  return out.str();
}

// Runs the first topology stage on `pdb`; returns the stop status (-1: none).
int topologyStage(const zxtest::RunDir& run, const std::string& pdb, int hRead, int addLoop) {
  zxtest::useDataHome(zxtest::sourceDir);
  run.write("in.pdb", pdb);
  pdbinfo1.pdbFile = "in.pdb";
  filedat01.pdbAmbZmFile = "home/dat/pdbAtName_ambZm.dat";
  filedat01.hInfoFile = "home/dat/h_add.dat";
  option_par.OPT_pdbInp = 1;
  option_par.OPT_fullProtMD = 1;
  option_par.OPT_Hread = hRead;
  option_par.OPT_AddLoop = addLoop;
  ssbond03.optSSbonds = 1;
  ssbond02.ssResName = "CYX";
  ssbond02.ssAtName = "SG";
  ssbond01.ssBondDist2MX = 17.64f;
  return zxtest::stopStatusOf([] { initMolecTopSeq01(); });
}

int atomOf(int r, const char* name) {
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == name) return i;
  return 0;
}

float dist(int i, int j) {
  float s = 0;
  for (int k = 1; k <= 3; ++k) s += (at3(pdbinfo4.atomXYZ, i)[k] - at3(pdbinfo4.atomXYZ, j)[k]) * (at3(pdbinfo4.atomXYZ, i)[k] - at3(pdbinfo4.atomXYZ, j)[k]);
  return std::sqrt(s);
}

TEST(ReadMolPDB, AtomsPlacedFromTheLibraryGeometry) {
  std::string completed;
  {
    zxtest::RunDir run;
    ASSERT_EQ(topologyStage(run, tripeptide(), 0, 0), -1);
    completed = run.read("molAllAtXYZ.pdb");
  }
  // MET 1 H1 hangs on N, whose bond reference chain leaves the model: it stands on N, CA and
  // CB with H2 and H3 beside it; GLN 2 HB2 and ILE 3 HG12 are placed along their reference
  // chains next to HB3 and HG13
  const struct {
    const char* what;
    std::set<AtomId> drop;
    int addLoop, status;
    std::vector<AtomId> zeroed, placed;
  } cases[] = {
      {"an N-terminal hydrogen on its partners", {{1, "H1"}}, 0, -1, {}, {{1, "H1"}}},
      {"with loops the same, and along the reference chains", {{1, "H1"}, {2, "HB2"}, {3, "HG12"}}, 1, -1, {},
       {{1, "H1"}, {2, "HB2"}, {3, "HG12"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::RunDir run;
    const std::string pdb = without(completed, c.drop, 12);
    ASSERT_LT(pdb.size(), completed.size());
    EXPECT_EQ(topologyStage(run, pdb, 1, c.addLoop), c.status);
    const std::string log = run.log();
    EXPECT_EQ(log.find("ERROR!"), std::string::npos);
    for (const AtomId& a : c.zeroed) {
      const int i = atomOf(a.res, a.name.c_str());
      ASSERT_NE(i, 0) << a.name;
      EXPECT_EQ(pdbinfo3c.realAtomFlag[i], 0) << a.name;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(at3(pdbinfo4.atomXYZ, i)[k], 0.0f) << a.name;
    }
    const std::string written = run.read("molAllAtXYZ.pdb");
    for (const AtomId& a : c.placed) {
      const int i = atomOf(a.res, a.name.c_str());
      ASSERT_NE(i, 0) << a.name;
      EXPECT_EQ(pdbinfo3c.realAtomFlag[i], 1) << a.name;
      const size_t at = written.find(zx::formatRec("(A6,I5)", "ATOM  ", i));
      ASSERT_NE(at, std::string::npos) << a.name;
      EXPECT_EQ(written.substr(at + 54, 2), " 0") << a.name;
      EXPECT_NEAR(dist(i, zmatrxi02.molZmatrx2[i][2]), zmatrix03.molZmatrx3[i][1], 1e-3f) << a.name;
      for (int j = pdbinfo3b.startAtInRes[a.res]; j <= pdbinfo3b.stopAtInRes[a.res]; ++j)
        if (j != i && j != zmatrxi02.molZmatrx2[i][2]) {
          EXPECT_GT(dist(i, j), 1.5f) << a.name << " and " << pdbinfo2.atomName[j].str();
        }
      EXPECT_NE(log.find("readMolPDB: atom placed from the library geometry: " + std::to_string(i)), std::string::npos)
          << a.name;
    }
    int flagged = 0;
    for (int i = 1; i <= pdbinfo3a.natom; ++i) flagged += pdbinfo3c.realAtomFlag[i];
    EXPECT_EQ(flagged, pdbinfo3a.natom - int(c.zeroed.size()));
  }
}

}  // namespace
