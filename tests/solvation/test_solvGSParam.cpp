// Set-up of the Gaussian-shell model: the type-table lookup by key order, refused lines,
// hydrogens, unmatched atoms and damaged rows, charged residues, the capacities of both tables, the
// hydrophobic modification, the radii, the hydrogen-partner limit and neutralizeQ.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../testutil/testState.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/solvGS.h"
#include "records/xyzPDBinfo.h"
#include "solvation/solvGSParam.h"

namespace {

using namespace zx;

// Parameter rows: name, dV, dGref, dGfree, λ, Ra.
const char* const parTable =
    "# rows of the test\n"
    "NH1          4.400  -5.950  -8.900   3.500   1.600\n"
    "N            0.000  -1.000  -1.550   3.500   1.600\n"
    "NH3         11.200 -20.000 -20.000   6.000   1.600\n"
    "CH1E        23.700  -0.187  -0.250   3.500   2.365\n"
    "\n"
    "CH3E        30.000   1.089   1.500   3.500   2.165\n"
    "O           10.800  -5.330  -5.850   3.500   1.600\n"
    "OC          10.800 -10.000 -10.000   6.000   1.600\n"
    "END\n"
    "XX          99.000  99.000  99.000   9.000   9.000\n";

// Type lines: atom (1-4), tag (7-10), residue (11-14), row (20-21).
const char* const typeTable =
    "! lookup cases\n"
    "N                   1\n"
    "N     NT            3\n"
    "N         PRO       2\n"
    "N     NT  PRO       3\n"
    "CA                  4\n"
    "CA    NT            5\n"
    "CA        PRO       4\n"
    "\n"
    "CB                  5\n"
    "CB        ALA      31\n"
    "XY        ALA\n"
    "O                   6\n"
    "O     CT            7\n"
    "OXT   CT            7\n"
    "end\n"
    "CB        ASP       5\n";

struct AtomIn {
  const char* name;
  float q;
};
struct ResIn {
  const char* name;
  const char* tag;
  std::vector<AtomIn> atoms;
};

// Loads residues into the molecule tables (names, extended names with the tag, charges).
void loadMolecule(const std::vector<ResIn>& residues) {
  Pdbinfo2& n = pdbinfo2;
  Pdbinfo3a& a = pdbinfo3a;
  Pdbinfo3b& b = pdbinfo3b;
  a.natom = 0;
  b.nres = 0;
  for (const ResIn& r : residues) {
    b.startAtInRes[++b.nres] = a.natom + 1;
    n.resNameRes[b.nres] = r.name;
    for (const AtomIn& at : r.atoms) {
      const int i = ++a.natom;
      n.atomName[i] = at.name;
      n.atomNameEx[i] = Text<8>(std::string(Text<4>(at.name).view()) + r.tag);
      n.resName[i] = r.name;
      a.resNumb[i] = b.nres;
      a.atomCharge[i] = at.q;
    }
    b.stopAtInRes[b.nres] = a.natom;
  }
  b.startAtInRes[b.nres + 1] = a.natom + 1;
}

class SolvGSParam : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("types.dat", typeTable);
    dir_.write("rows.dat", parTable);
    solvatgs02.solvAtmTypeFile = "types.dat";
    solvatgs02.solvAtmDatFile = "rows.dat";
    // PRO first (net +1), ALA inner (neutral), ASP last (net −0.9999995).
    loadMolecule({{"PRO", "NT  ", {{"N", -0.2f}, {"H2", 0.6f}, {"CA", 0.6f}}},
                  {"ALA", "    ", {{"N", -0.4f}, {"H", 0.3f}, {"CA", 0.1f}}},
                  {"ASP", "CT  ", {{"N", -0.4f}, {"CA", 0.4f}, {"O", -0.4999995f}, {"OXT", -0.5f}}}});
  }
  void define() {
    const Pdbinfo2& n = pdbinfo2;
    solvAtmParDef(solvatgs02.solvAtmTypeFile, solvatgs02.solvAtmDatFile, pdbinfo3a.natom,
                  n.atomNameEx, n.resName, pdbinfo3b.nres, n.resNameRes, pdbinfo3b.startAtInRes,
                  n.resChain, pdbinfo3a.atomCharge, solvatgs01.atomQSolv, solvatgs01.solvPar);
  }
  // Runs define(): its exit status, and in standard output `error` (nullptr: no `absent`).
  void expectDefine(int status, const char* error, const char* absent) {
    EXPECT_EQ(zxtest::stopStatusOf([&] { define(); }), status);
    const std::string out = dir_.out();
    if (error != nullptr) {
      EXPECT_NE(out.find(error), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find(absent), std::string::npos) << out;
    }
  }
  zxtest::RunDir dir_;
};

TEST_F(SolvGSParam, AtomsFindTheirRowsByKeyOrder) {
  define();
  struct Want {
    int atom, row;
    float lamb;  // λ after the charged-residue rule
  };
  const Want wants[] = {
      {1, 3, 6.0f},   // PRO N at the N-terminus: (N, NT, PRO) before (N, PRO) and (N, NT)
      {3, 4, 6.0f},   // PRO CA: (CA, PRO) before (CA, NT)
      {4, 1, 3.5f},   // ALA N: the atom alone
      {6, 4, 3.5f},   // ALA CA
      {7, 1, 6.0f},   // ASP N (no (N, CT) line): the atom alone; ASP is charged
      {9, 7, 6.0f},   // ASP O: (O, CT)
      {10, 7, 6.0f},  // OXT
  };
  const float rows[][6] = {{}, {4.4f, -5.95f, -8.9f, 3.5f, 1.6f}, {0.0f, -1.0f, -1.55f, 3.5f, 1.6f},
                           {11.2f, -20.0f, -20.0f, 6.0f, 1.6f}, {23.7f, -0.187f, -0.25f, 3.5f, 2.365f},
                           {30.0f, 1.089f, 1.5f, 3.5f, 2.165f}, {10.8f, -5.33f, -5.85f, 3.5f, 1.6f},
                           {10.8f, -10.0f, -10.0f, 6.0f, 1.6f}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.atom);
    const float* p = solvatgs01.solvPar[w.atom];
    const float* r = rows[w.row];
    EXPECT_EQ(solvGSAtomRow(w.atom), w.row);
    EXPECT_EQ(p[1], r[0]);
    EXPECT_EQ(p[2], r[1]);
    EXPECT_EQ(p[3], w.lamb);
    EXPECT_FLOAT_EQ(p[4], r[2] * 0.0898f / r[3]);  // the amplitude keeps the row's λ
    EXPECT_EQ(p[5], r[4]);
    EXPECT_EQ(p[6], pdbinfo3a.atomCharge[w.atom]);
    EXPECT_EQ(solvatgs01.atomQSolv[w.atom], pdbinfo3a.atomCharge[w.atom]);
  }
  EXPECT_EQ(solvGSRowType(7).str(), "OC");
  const std::string log = dir_.log();
  // Hydrogens: zeros and no message; their charge is recorded (and in a charged residue
  // λ = 6, which no term reads for a hydrogen).
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(solvatgs01.solvPar[5][k], 0.0f);
  EXPECT_EQ(solvatgs01.solvPar[5][6], 0.3f);
  EXPECT_EQ(solvatgs01.solvPar[2][2], 0.0f);
  EXPECT_EQ(log.find("atom ia: 2 "), std::string::npos);
  EXPECT_EQ(log.find("atom ia: 5 "), std::string::npos);
  // Lines that name no row (row 31, blank row) are refused with a message each.
  EXPECT_NE(log.find("WARNING! solvAtmParDef: line 9 of types.dat: CB      ALA  row 31 is not in 1 .. 7"),
            std::string::npos) << log;
  EXPECT_NE(log.find("WARNING! solvAtmParDef: line 10 of types.dat: XY      ALA  row 0"),
            std::string::npos);
  EXPECT_EQ(log.find("atom ia: 7 "), std::string::npos);
  // Rows echoed, the lines after END not read; the table logged.
  EXPECT_NE(log.find("OC          10.800 -10.000 -10.000   6.000   1.600"), std::string::npos);
  EXPECT_EQ(log.find("XX "), std::string::npos);
  EXPECT_NE(log.find("     9 O   CT  ASP   10.800 -10.000   6.000  -0.150   1.600  -0.500"),
            std::string::npos) << log;
}

// A heavy atom that finds no line, or a refused one, stops the run naming the atom, the line
// and the files (an ion of the library goes without parameters); so does a parameter row
// with a blank number or a correlation length of 0.
TEST_F(SolvGSParam, AtomsWithoutParametersAndDamagedRowsStop) {
  struct Case {
    const char* what;
    const char* atom;
    const char* res;
    const char* rowsText;  // nullptr: the test's table
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"refused line", "CB", "ALA", nullptr, 1,
       "Error: solvAtmParDef: atom 4 CB of ALA: line 11 of types.dat names no row of rows.dat "
       "(rows 1 to 7)"},
      {"no line", "ZZ", "ALA", nullptr, 1,
       "Error: solvAtmParDef: atom 4 ZZ of ALA has no line in types.dat"},
      {"ion", "ZZ", "ION", nullptr, -1, nullptr},
      {"blank number", "CA", "ALA", "N            0.000  -1.000          3.500   1.600\n", 1,
       "Error: solvAtmParDef: line 1 of rows.dat: dGfree (columns 27-34) is blank"},
      {"zero lambda", "CA", "ALA", "N            0.000  -1.000  -1.550   0.000   1.600\n", 1,
       "Error: solvAtmParDef: line 1 of rows.dat: lambda and Ra must be above 0: 0, 1.6"},
      {"no decimal point", "CA", "ALA", "N            0.000  -1.000   -1550   3.500   1.600\n", 1,
       "Error: solvAtmParDef: line 1 of rows.dat: dGfree (columns 27-34) \"   -1550\" has no decimal point: it "
       "reads as -1.55"},
      {"too large for the field", "CA", "ALA", "N            9.e30  -1.000  -1.550   3.500   1.600\n", 1,
       "Error: solvAtmParDef: line 1 of rows.dat: dV (columns 11-18) 9e+30: must be a finite number the field "
       "holds written out (below 1e+07 in magnitude)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rowsText != nullptr) dir_.write("rows.dat", c.rowsText);
    loadMolecule({{"PRO", "NT  ", {{"N", -0.2f}, {"H2", 0.6f}, {"CA", 0.6f}}},
                  {c.res, "    ", {{c.atom, 0.0f}}}});
    expectDefine(c.status, c.error, "of ION");
  }
}

// Capacities: the type table holds 2047 lines, the parameter table 30 rows; one more stops.
TEST_F(SolvGSParam, TableCapacitiesStopTheRunOneOver) {
  struct Case {
    const char* what;
    int nLine, nRow, status;
    const char* error;
  };
  const Case cases[] = {
      {"2047 type lines, 30 rows", 2047, 30, -1, nullptr},
      {"2048 type lines", 2048, 30, 1, "Error:  ntbmax (param) is SMALL:solvAtmParDef:increase ntbmax !"},
      {"31 rows", 2047, 31, 1, "Error: solvAtmParDef: more than 30 rows in rows.dat (nsolvAtmTypeMAXMX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string types, rows;
    for (int k = 1; k <= c.nLine; ++k) types += "CA                  1\n";
    for (int k = 1; k <= c.nRow; ++k) rows += "R           1.000   1.000   1.000   3.500   1.000\n";
    dir_.write("types.dat", types);
    dir_.write("rows.dat", rows);
    loadMolecule({});
    expectDefine(c.status, c.error, "Error:");
  }
}

TEST_F(SolvGSParam, HydrophobicTermRaisesDGrefAndAmplitudeInProportion) {
  // Atoms: dV = 27 with dGref −2 (ratio dGfree/dGref 1.5), dV = 14.7 with dGref 0, a
  // hydrogen (all zero).
  float par[4][7] = {{}, {0, 27.0f, -2.0f, 3.5f, -3.0f * 0.0898f / 3.5f, 1.9f, 0.1f},
                     {0, 14.7f, 0.0f, 3.5f, 0.0f, 2.1f, 0.0f}, {}};
  const Text<8> names[4] = {"", "CX", "C", "H"};
  const Text<4> res[4] = {"", "ALA", "ALA", "ALA"};
  float orig[4][7];
  std::copy(&par[0][0], &par[0][0] + 28, &orig[0][0]);
  solvAtmParModif(0, 3, names, res, 0.45f, par);
  EXPECT_TRUE(std::equal(&par[0][0], &par[0][0] + 28, &orig[0][0]));
  EXPECT_NE(dir_.log().find("solvAtmParModif : NO "), std::string::npos);

  solvAtmParModif(1, 3, names, res, 0.45f, par);
  const float v27 = std::pow(27.0f, 0.66667f), v147 = std::pow(14.7f, 0.66667f);
  EXPECT_NEAR(par[1][2], -2.0f + 4.05f, 2e-3f);  // 0.45·27^0.66667 ≈ 4.05
  EXPECT_NEAR(par[1][2], -2.0f + 0.45f * v27, 1e-5f);
  EXPECT_NEAR(par[1][4] * 3.5f / 0.0898f, -3.0f + 1.5f * 0.45f * v27, 1e-5f);
  EXPECT_NEAR(par[2][2], 0.45f * v147, 1e-5f);
  EXPECT_NEAR(par[2][4], 0.45f * v147 * 0.0898f / 3.5f, 1e-6f);  // ratio 1 where dGref = 0
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(par[3][k], 0.0f);
  EXPECT_EQ(par[1][1], 27.0f);
  EXPECT_EQ(par[1][3], 3.5f);
  EXPECT_EQ(par[1][5], 1.9f);
  const std::string log = dir_.log();
  EXPECT_NE(log.find("SolvationGSmodel Param + HydrPhSolv: 2.925"), std::string::npos) << log;
}

// The whole set-up: radii (Ra; 1.1 Å for hydrogens) and the
// hydrophobic term of solvatgs03; a heavy atom with more than 6 hydrogens is refused.
TEST_F(SolvGSParam, SetUpGivesRadiiAndRefusesTooManyHydrogens) {
  solvatgs03.ihydrPhSolv = 1;
  solvatgs03.atomHydPhSolv = 0.45f;
  initSolvatGSmod();
  EXPECT_EQ(pdbinfo3a.atomRad[1], 1.6f);
  EXPECT_EQ(pdbinfo3a.atomRad[2], 1.1f);
  EXPECT_EQ(pdbinfo3a.atomRad[3], 2.365f);
  EXPECT_FLOAT_EQ(solvatgs01.solvPar[4][2], -5.95f + 0.45f * std::pow(4.4f, 0.66667f));
  const std::string log = dir_.log();
  EXPECT_NE(log.find("initSolvatGSmod: Mod:ihydrPhSolv: 1"), std::string::npos);
  EXPECT_NE(log.find("initSolvatGSmod:atomHydPhSolv: 0.45"), std::string::npos);

  // A carbon with seven bonded hydrogens.
  std::vector<AtomIn> atoms{{"C", 0.0f}};
  for (int h = 1; h <= 7; ++h) atoms.push_back({"H", 0.0f});
  loadMolecule({{"ALA", "    ", atoms}});
  Pair1234& p = pair1234;
  for (int i = 1; i <= 8; ++i) p.nPairL12[i] = 0;
  p.startPairL12[1] = 1;
  p.nPairL12[1] = 7;
  for (int h = 1; h <= 7; ++h) p.pair12List[h] = 1 + h;
  EXPECT_EQ(zxtest::stopStatusOf([] { initSolvatGSmod(); }), 1);
  EXPECT_NE(dir_.out().find("Error: initSolvatGSmod: atom 1 has 7 bonded hydrogens, more than 6"),
            std::string::npos) << dir_.out();
}

TEST(NeutralizeQ, RemovesTheNetChargeFromBothSigns) {
  const float q[] = {0.0f, 1.0f, -0.5f};
  float qtot = 0.0f, qn[3] = {};
  neutralizeQ(2, q, qtot, qn);
  EXPECT_FLOAT_EQ(qtot, 0.5f);
  EXPECT_FLOAT_EQ(qn[1], 0.75f);
  EXPECT_FLOAT_EQ(qn[2], -0.75f);
  const float qPos[] = {0.0f, 0.5f, 0.25f};
  neutralizeQ(2, qPos, qtot, qn);  // no negative charge: kM = −1, the positive ones halve
  EXPECT_FLOAT_EQ(qtot, 0.75f);
  EXPECT_FLOAT_EQ(qn[1], 0.25f);
  EXPECT_FLOAT_EQ(qn[2], 0.125f);
}

}  // namespace
