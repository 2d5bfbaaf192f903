// Heavy-atom completion at the atom capacity: a work set filled by hand up to just below
// atomMAX, whose last residue (ALA without CB, the chain's end) grows by CB and OXT. (The
// residue labels come from the last file read: none here.)
#include <gtest/gtest.h>

#include <string>

#include "../../testutil/testState.h"
#include "../dataHome.h"
#include "model/completion/addHeavyAtom.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/stop.h"

namespace {

using namespace zx;

// Residue 1: nBig atoms copied as they stand (input and library counts agree); residue 2: ALA
// with N, CA, C, O only. One chain of both.
void fillNearCapacity(int nBig) {
  Addh01& a1 = addh01;
  Addh02& a2 = addh02;
  const char* backbone[] = {"N", "CA", "C", "O"};
  const double xyz[4][3] = {{0, 0, 0}, {1.45, 0, 0}, {2.0, 1.4, 0}, {1.3, 2.4, 0}};
  const int n = nBig + 4;
  for (int i = 1; i <= n; ++i) {
    const bool big = i <= nBig;
    const int r = big ? 1 : 2;
    a1.atomName_nh[i] = big ? "CX" : backbone[i - nBig - 1];
    a1.atomNameEx_nh[i] = a1.atomName_nh[i].view();
    a1.resName_nh[i] = big ? "GLY" : "ALA";
    a1.resNameEx_nh[i] = a1.resName_nh[i].view();
    a2.resNumb_nh[i] = r;
    double* x = at3(addh03.atomXYZ_nh, i);
    for (int c = 1; c <= 3; ++c) x[c] = big ? 0.01 * double(i % 1000) * c : xyz[i - nBig - 1][c - 1] + 50.0;
  }
  a2.natom_nh = n;
  a2.nres_nh = 2;
  a2.startAtInRes_nh[1] = 1;
  a2.stopAtInRes_nh[1] = nBig;
  a2.startAtInRes_nh[2] = nBig + 1;
  a2.stopAtInRes_nh[2] = n;
  a2.startAtInRes_nh[3] = n + 1;
  a1.resNameRes_nh[1] = "GLY";
  a1.resNameRes_nh[2] = "ALA";
  a1.resChain_nh[1] = a1.resChain_nh[2] = "A";
  pdbinfo3b.atHvyNbInRes[1] = zmatrix05.nHvyAtinres[1] = nBig;
  pdbinfo3b.atHvyNbInRes[2] = 4;
  zmatrix05.nHvyAtinres[2] = 5;
  pdbinfo3e.nCha = 1;
  pdbinfo3e.startResInCha[1] = 1;
  pdbinfo3e.stopResInCha[1] = 2;
  pdbinfo3b.nres = 0;  // no library model: residues compared by their heavy-atom counts
}

TEST(AddHeavyAtom, AtomCapacityIsCheckedBeforeTheStore) {
  // the ALA gains CB and OXT: 2 atoms more than it was read with
  const struct {
    int total;  // atoms after completion
    bool stops;
  } cases[] = {{atomMAX, false}, {atomMAX + 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    zxtest::RunDir run;
    zxtest::useDataHome(zxtest::sourceDir);
    const int nBig = c.total - 6;
    fillNearCapacity(nBig);
    const int status = zxtest::stopStatusOf([] { addHeavyAtom(); });
    if (c.stops) {
      EXPECT_EQ(status, exitFatal);
      EXPECT_NE(run.log().find("ERROR!: addHeavyAtom: the completed heavy atoms exceed the capacity of 10000 atoms at "
                               "residue ALA "),
                std::string::npos);
      EXPECT_NE(run.log().find("(2 of the 2 residues read, " + std::to_string(nBig + 4) + " atoms read in 1 chains)"),
                std::string::npos);
      EXPECT_NE(run.out().find("Error: (-c file): the completed heavy atoms exceed the capacity of 10000 atoms at residue "
                               "ALA "),
                std::string::npos);
      // nothing of the ALA was stored: the work set still holds it as read
      EXPECT_EQ(addh02.natom_nh, nBig + 4);
      EXPECT_EQ(addh01.atomName_nh[nBig + 1], "N");
      EXPECT_EQ(addh01.atomName_nh[nBig + 2], "CA");
    } else {
      ASSERT_EQ(status, -1);
      EXPECT_EQ(addh02.natom_nh, atomMAX);
      EXPECT_EQ(addh02.stopAtInRes_nh[2], atomMAX);
      EXPECT_EQ(addh01.atomName_nh[atomMAX], "OXT");
      EXPECT_EQ(addh01.atomName_nh[nBig + 4], "O");  // the input atoms first, then the placed ones
      EXPECT_EQ(addh01.atomName_nh[nBig + 5], "CB");
    }
  }
}

}  // namespace
