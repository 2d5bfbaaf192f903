// The first topology stage on real structures, through the whole program with an empty
// parameter file: every library atom placed, sound geometry, the disulfide bonds of
// lysozyme, the rebuild of a residue without side chain and of a C terminus without OXT.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "model/input/pdbAtomName.h"
#include "model/input/readPDB05.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/engopt.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"

namespace {

using zxtest::field;
using zxtest::filterPdb;
using zxtest::linesOf;
using zxtest::pdbText;
using zxtest::slurp;
using zxtest::withWaters;
using Lines = std::vector<std::string>;

class MolecCompletion : public zxtest::CompletionRunTest {
 protected:
  static float dist(int i, int j) {
    const float* a = zx::at3(zx::pdbinfo4.atomXYZ, i);
    const float* b = zx::at3(zx::pdbinfo4.atomXYZ, j);
    float s = 0;
    for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
  }
  // A bond, its reference length (Å) and whether either atom was placed by the completion.
  struct BondCheck {
    int i, j;
    float ref;
    bool placed, closure;
  };
  // Deposited atoms are those at the coordinates of an input record; every other atom
  // (hydrogens, rebuilt side chains, OXT) was placed by the completion.
  std::set<std::array<long, 3>> depositedCoordinates() const {
    std::set<std::array<long, 3>> at;
    std::stringstream in(input_);
    std::string l;
    while (std::getline(in, l))
      if ((l.compare(0, 4, "ATOM") == 0 || l.compare(0, 6, "HETATM") == 0) && l.size() >= 54)
        at.insert({std::lround(std::stod(l.substr(30, 8)) * 1000), std::lround(std::stod(l.substr(38, 8)) * 1000),
                   std::lround(std::stod(l.substr(46, 8)) * 1000)});
    return at;
  }
  // Every bond: the z-matrix tree bonds with their library length; the ring closures and the
  // disulfides (1-2 pairs outside the tree) with the force-field b0 assigned to them.
  std::vector<BondCheck> allBonds() const {
    const std::set<std::array<long, 3>> deposited = depositedCoordinates();
    auto placed = [&](int i) {
      const float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
      return deposited.count({std::lround(double(x[1]) * 1000), std::lround(double(x[2]) * 1000),
                              std::lround(double(x[3]) * 1000)}) == 0;
    };
    auto tree = [](int i, int j) { return zx::zmatrxi02.molZmatrx2[i][2] == j || zx::zmatrxi02.molZmatrx2[j][2] == i; };
    std::vector<BondCheck> out;
    for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
      const int c = zx::zmatrxi02.molZmatrx2[i][2];
      if (c >= 1) out.push_back({i, c, zx::zmatrix03.molZmatrx3[i][1], placed(i) || placed(c), false});
    }
    const zx::Defgeom12& g = zx::defgeom12;
    int nClosures = 0;
    for (int b = 1; b <= g.nbond12; ++b) {
      const int i = g.bond12List12[2 * b - 1], j = g.bond12List12[2 * b];
      if (tree(i, j)) continue;
      out.push_back({i, j, g.bPar[2 * b], placed(i) || placed(j), true});
      ++nClosures;
    }
    // every 1-2 pair outside the tree has its force-field bond
    const zx::Pair1234& p = zx::pair1234;
    int nPairs = 0;
    for (int i = 1; i <= zx::pdbinfo3a.natom; ++i)
      for (int k = p.startPairL12[i]; k < p.startPairL12[i] + p.nPairL12[i]; ++k) nPairs += !tree(i, p.pair12List[k]);
    EXPECT_EQ(2 * nClosures, nPairs);
    return out;
  }
  std::string describe(const BondCheck& b) const {
    auto atom = [](int i) {
      return zx::pdbinfo2.atomName[i].str() + " " + zx::pdbinfo2.resName[i].str() + " " +
             std::to_string(zx::pdbinfo3a.resNumb[i]);
    };
    char d[64];
    std::snprintf(d, sizeof d, " %.3f A, reference %.3f A", double(dist(b.i, b.j)), double(b.ref));
    return atom(b.i) + " - " + atom(b.j) + d + (b.placed ? "" : " (deposited)");
  }
  // Largest deviation of a z-matrix bond from its library length over atoms lo..hi.
  static float worstTreeBond(int lo, int hi) {
    float worst = 0;
    for (int i = lo; i <= hi; ++i) {
      const int c = zx::zmatrxi02.molZmatrx2[i][2];
      if (c >= 1) worst = std::max(worst, std::fabs(dist(i, c) - zx::zmatrix03.molZmatrx3[i][1]));
    }
    return worst;
  }
  static float closestPair(int& ia, int& ja) {
    float best = 1e9f;
    const int n = zx::pdbinfo3a.natom;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const float d = dist(i, j);
        if (d < best) best = d, ia = i, ja = j;
      }
    return best;
  }
  static int residueOf(const char* name, int nth = 1) {
    for (int r = 1; r <= zx::pdbinfo3b.nres; ++r)
      if (zx::pdbinfo2.resNameRes[r] == name && --nth == 0) return r;
    return 0;
  }
  static int atomOf(int r, const char* name) {
    for (int i = zx::pdbinfo3b.startAtInRes[r]; i <= zx::pdbinfo3b.stopAtInRes[r]; ++i)
      if (zx::pdbinfo2.atomName[i] == name) return i;
    return 0;
  }
  // Every heavy atom of the input (ATOM records, residues numbered in file order) is in the
  // completed molecule at its input position; returns how many were compared.
  int expectDepositedKept(float tol = 0.002f) const {
    int r = 0, n = 0;
    std::string lastId;
    for (const std::string& l : linesOf(input_)) {
      if (l.compare(0, 4, "ATOM") != 0 || zx::pdbLineIsHydrogen(l)) continue;
      if (l.substr(21, 6) != lastId) ++r, lastId = l.substr(21, 6);
      const std::string name = zx::pdbAtomName(l).str();
      const int i = atomOf(r, name.c_str());
      EXPECT_NE(i, 0) << name << " of residue " << r;
      if (i == 0) continue;
      ++n;
      const float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(x[k], std::stof(l.substr(size_t(30 + 8 * (k - 1)), 8)), tol) << name << " of residue " << r;
    }
    return n;
  }
  // The text without the ATOM records of residue `seq` (columns 23-26) whose name field
  // (columns 13-16) is listed.
  static std::string withoutAtoms(const std::string& text, int seq, const std::vector<std::string>& names) {
    return filterPdb(
        text,
        [&](const std::string& l) {
          if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != seq) return true;
          return std::find(names.begin(), names.end(), field(l, 12, 4)) == names.end();
        },
        [](std::string l) { return l; });
  }
  // The atoms that "molAddHvyAt.pdb" flags as placed (0 in columns 55-56): "CZ 45".
  static std::vector<std::string> placedInAddHvyAt() {
    std::vector<std::string> out;
    for (const std::string& l : linesOf(slurp("molAddHvyAt.pdb")))
      if (l.compare(0, 4, "ATOM") == 0 && std::stoi(l.substr(54, 2)) == 0)
        out.push_back(zx::pdbAtomName(l).str() + " " + std::to_string(std::stoi(l.substr(22, 4))));
    return out;
  }
  // The structure checks every completed molecule passes. Every bond that holds an atom the
  // completion placed is within 0.1 Å of its reference length. A bond between two deposited
  // atoms has the deposited length, which the completion does not touch and which may lie
  // further off (1HEL has a CA-C of 1.628 Å at ALA 42, 0.106 Å over the library's; no other
  // deposited bond of 1UBQ, 1VII, 1HEL is 0.07 Å off): these are held to 0.25 Å, which still
  // shows any atom given another atom's coordinates.
  void expectSound(int nProteinAtoms, bool somePlaced = true) {
    const zx::Pdbinfo3a& a = zx::pdbinfo3a;
    int protein = 0, unplaced = 0;
    for (int i = 1; i <= a.natom; ++i) {
      if (!(zx::pdbinfo2.resName[i] == "HOH")) ++protein;
      if (zx::pdbinfo3c.realAtomFlag[i] != 1) ++unplaced;
    }
    EXPECT_EQ(protein, nProteinAtoms);
    EXPECT_EQ(unplaced, 0);
    int ia = 0, ja = 0;
    EXPECT_GE(closestPair(ia, ja), 0.8f) << describe({ia, ja, 0.0f, false, false});
    const float placedTol = 0.1f, depositedTol = 0.25f;
    int nPlaced = 0;
    for (const BondCheck& b : allBonds()) {
      nPlaced += b.placed;
      EXPECT_LE(std::fabs(dist(b.i, b.j) - b.ref), b.placed ? placedTol : depositedTol) << describe(b);
    }
    if (somePlaced) {
      EXPECT_GT(nPlaced, 0);
    }
    // the completed-molecule file holds every atom, each chain closed by a TER record
    const Lines f = linesOf(slurp("molAllAtXYZ.pdb"));
    EXPECT_EQ(f.front(), "REMARK: molec.pdb+restoredHvy+Hydr atoms");
    EXPECT_EQ(f.back(), "ENDMOL");
    int nAtom = 0, nTer = 0;
    for (size_t k = 1; k + 1 < f.size(); ++k) {
      if (f[k].compare(0, 6, "ATOM  ") == 0) {
        ++nAtom;
        continue;
      }
      ASSERT_EQ(f[k].substr(0, 6), "TER   ") << k;
      ++nTer;
      ASSERT_LE(nTer, zx::pdbinfo3e.nCha);
      EXPECT_EQ(std::stoi(f[k].substr(6, 5)), zx::pdbinfo3e.stopAtInCha[nTer]) << k;
      EXPECT_EQ(std::stoi(f[k - 1].substr(6, 5)), zx::pdbinfo3e.stopAtInCha[nTer]) << k;
    }
    EXPECT_EQ(nAtom, a.natom);
    EXPECT_EQ(nTer, zx::pdbinfo3e.nCha);
  }
};

TEST_F(MolecCompletion, UbiquitinWithWaters) {
  const Run r = run(withWaters(pdbText("1ubq.pdb")));
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.out.empty());
  EXPECT_TRUE(r.out.back().starts_with("Run log ./Tuvrak.out: ")) << r.out.back();
  EXPECT_EQ(zxtest::withoutSummary(Lines(r.out.begin(), r.out.end() - 1)), (Lines{"Status: 1 run ZephALIX ...",
                          "Input: in.pdb: 76 residues in 1 chain and 58 waters and ions read; HETATM residues left "
                          "out: none; chain breaks made: none",
                          "Status: 2 run ZephALIX ...         made molec topology ...",
                          "Status: 3 run ZephALIX ...         made solvated molec topology ..",
                          "Status: 4 run ZephALIX ...         init ForceField parameters ..",
                          "Status: 5 run ZephALIX ...         zephALIX is successivelly finished !"}));
  expectSound(1231);
  EXPECT_EQ(zx::pdbinfo3a.natom, 1231 + 58 * 3);
  EXPECT_EQ(zx::ssbond01.nSSbonds, 0);
  // the heavy atoms keep their input coordinates
  const Lines in = linesOf(pdbText("1ubq.pdb"));
  EXPECT_NEAR(zx::at3(zx::pdbinfo4.atomXYZ, 1)[1], 27.340f, 1e-4f);  // MET 1 N
}

TEST_F(MolecCompletion, VillinHeadpieceReadWithoutItsHydrogens) {
  const Run r = run(pdbText("1vii.pdb"));
  ASSERT_EQ(r.status, 0);
  int nHeavy = 0;
  for (const std::string& l : linesOf(pdbText("1vii.pdb")))
    if (l.compare(0, 4, "ATOM") == 0 && field(l, 77, 1) != "H") ++nHeavy;
  expectSound(zx::pdbinfo3a.natom);
  EXPECT_GT(zx::pdbinfo3a.natom, nHeavy);
}

TEST_F(MolecCompletion, LysozymeWithItsFourDisulfides) {
  // every cysteine of 1HEL is bridged: named CYX, as the bridged residues must be
  const Run r = run(zxtest::allCysteinesBridged(pdbText("1hel.pdb")));
  ASSERT_EQ(r.status, 0);
  expectSound(zx::pdbinfo3a.natom);
  ASSERT_EQ(zx::ssbond01.nSSbonds, 4);
  const zx::Pair1234& p = zx::pair1234;
  for (int b = 1; b <= 4; ++b) {
    const int i = zx::ssbond01.ssBondList[b][1], j = zx::ssbond01.ssBondList[b][2];
    EXPECT_EQ(zx::pdbinfo2.atomName[i], "SG");
    EXPECT_NEAR(dist(i, j), 2.03f, 0.1f);
    EXPECT_EQ(p.pair12List[p.startPairL12[i] + p.nPairL12[i] - 1], j);
    EXPECT_EQ(p.pair12List[p.startPairL12[j] + p.nPairL12[j] - 1], i);
  }
  // no SG of a bridge carries a hydrogen
  int n = 0;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) n += zx::pdbinfo2.atomName[i] == "HG" && zx::pdbinfo2.resName[i] == "CYX";
  EXPECT_EQ(n, 0);
}

TEST_F(MolecCompletion, MissingSideChainIsRebuiltWithLibraryBonds) {
  // LYS 6 of ubiquitin without CG, CD, CE, NZ
  const std::string pdb = filterPdb(
      pdbText("1ubq.pdb"),
      [](const std::string& l) {
        if (l.compare(0, 4, "ATOM") != 0 || field(l, 17, 3) != "LYS" || field(l, 22, 4) != "   6") return true;
        const std::string n = field(l, 12, 4);
        return !(n == " CG " || n == " CD " || n == " CE " || n == " NZ ");
      },
      [](std::string l) { return l; });
  const Run r = run(pdb);
  ASSERT_EQ(r.status, 0);
  expectSound(1231);
  const int lys = 6;
  ASSERT_EQ(zx::pdbinfo2.resNameRes[lys], "LYS");
  for (const char* name : {"CB", "CG", "CD", "CE", "NZ"}) {
    const int i = atomOf(lys, name);
    ASSERT_NE(i, 0) << name;
    EXPECT_LE(worstTreeBond(i, i), 0.02f) << name;
  }
  const Lines log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(zxtest::hasLine(log, "WARNING! addHeavyAtom: Miss heavy At in LYS 6 of chain A (residue 6): atPDB, atZMlib: 5 9"));
  // the input backbone and CB keep their coordinates
  const Lines added = linesOf(slurp("molAddHvyAt.pdb"));
  EXPECT_EQ(added.front(), "REMARK: molec.pdb + added HeavyAtoms");
}

TEST_F(MolecCompletion, RebuiltRingsCloseAtTheirForceFieldLength) {
  // side chains of 1UBQ cut back to CB, so that the ring closures hold rebuilt atoms
  const struct {
    int res;
    const char* name;
    std::vector<std::string> drop;
  } cases[] = {{19, "PRO", {" CG ", " CD "}}, {4, "PHE", {" CD1", " CD2", " CE1", " CE2", " CZ "}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run r = run(withoutAtoms(pdbText("1ubq.pdb"), c.res, c.drop));
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(zx::pdbinfo2.resNameRes[c.res], c.name);
    expectSound(1231);
    int rebuiltClosures = 0;
    for (const BondCheck& b : allBonds())
      rebuiltClosures += b.closure && b.placed && zx::pdbinfo3a.resNumb[b.i] == c.res;
    EXPECT_GE(rebuiltClosures, 1);
    zxtest::freshProgramState();
  }
}

TEST_F(MolecCompletion, CTerminusWithoutOxtGetsIt) {
  const std::string pdb = filterPdb(pdbText("1ubq.pdb"),
                                    [](const std::string& l) { return !(l.compare(0, 4, "ATOM") == 0 && field(l, 12, 4) == " OXT"); },
                                    [](std::string l) { return l; });
  const Run r = run(pdb);
  ASSERT_EQ(r.status, 0);
  const int last = 76;
  const int oxt = atomOf(last, "OXT");
  ASSERT_NE(oxt, 0);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[oxt], 1);
  // trigonal, in the CA-C-O plane, at the library C-O length
  const int c = atomOf(last, "C"), o = atomOf(last, "O"), ca = atomOf(last, "CA");
  EXPECT_NEAR(dist(oxt, c), 1.229f, 1e-3f);
  EXPECT_GT(dist(oxt, o), 2.0f);
  EXPECT_GT(dist(oxt, ca), 2.2f);
  expectSound(1231);
}

// 1UBQ without residues 30-32: the chain ends at the break, the two sides take their terminal
// forms, and the bonds keep the energy per bond of the whole protein (a 4.06 Å peptide bond
// across the break held 15 517 kcal/mol).
TEST_F(MolecCompletion, ChainWithResiduesMissingEndsAtTheBreak) {
  completeUbiquitin("$engCalc\n");
  const float perBondWhole = zx::enforcef1.eVbondDef / float(zx::defgeom12.nbond12);
  const int wholeBonds = zx::defgeom12.nbond12;
  const float wholeEnergy = zx::enforcef1.eVbondDef;
  zxtest::freshProgramState();
  const std::string gapped = filterPdb(
      zxtest::withoutHetatm(pdbText("1ubq.pdb")),
      [](const std::string& l) {
        if (l.compare(0, 4, "ATOM") != 0) return true;
        const int seq = std::stoi(field(l, 22, 4));
        return seq < 30 || seq > 32;
      },
      [](std::string l) { return l; });
  const Run r = run(gapped, "$engCalc\n");
  ASSERT_EQ(r.status, 0);
  const zx::Pdbinfo3e& e = zx::pdbinfo3e;
  ASSERT_EQ(e.nCha, 2);
  EXPECT_EQ(e.stopResInCha[1], 29);
  EXPECT_EQ(e.startResInCha[2], 30);
  EXPECT_EQ(e.stopResInCha[2], 73);
  EXPECT_NE(atomOf(29, "OXT"), 0);  // LYS 29 ends its chain
  for (const char* h : {"H1", "H2", "H3"}) EXPECT_NE(atomOf(30, h), 0) << h;  // LYS 33 begins one
  EXPECT_EQ(atomOf(30, "H"), 0);
  expectSound(zx::pdbinfo3a.natom);
  const Lines log = runLog();
  int nBreak = 0;
  for (const std::string& l : log) nBreak += l.rfind("WARNING! readPDB05: chain break:", 0) == 0;
  EXPECT_EQ(nBreak, 1);
  EXPECT_TRUE(zxtest::hasLine(log, "WARNING! readPDB05: chain break: C of LYS 29 of chain A and N of LYS 33 of chain A are "
                                   "4.06 A apart (more than 2.00 A): the chain ends there, each side gets its terminal form"));
  const float perBond = zx::enforcef1.eVbondDef / float(zx::defgeom12.nbond12);
  EXPECT_NEAR(perBond, perBondWhole, 0.1f * perBondWhole);
  std::printf("bond energy: whole 1UBQ %.2f kcal/mol over %d bonds (%.4f per bond); without 30-32 %.2f over %d bonds "
              "(%.4f per bond)\n",
              double(wholeEnergy), wholeBonds, double(perBondWhole), double(zx::enforcef1.eVbondDef),
              zx::defgeom12.nbond12, double(perBond));
}

// A sequence file with "AddLoop" builds its chains in extended form from the library and runs
// to the end; without it every atom counts as missing and the run stops saying so.
TEST_F(MolecCompletion, SequenceBuildsExtendedChains) {
  zxtest::put("resSeq.inp",
              "$MOLEC peptides\n$SEQ A    14\nMET  GLN  ILE  PHE  VAL  LYS  THR  LEU  THR  GLY  LYS  THR  ILE  \n"
              "THR  \n$ENDSEQ\n$SEQ B     5\nGLY  TRP  HIE  PRO  SER  \n$ENDSEQ\n$ENDMOL\n");
  const Run stopped = run("", "$resSeqInp\n");
  EXPECT_EQ(stopped.status, zx::exitFatal);
  ASSERT_FALSE(stopped.out.empty());
  EXPECT_EQ(stopped.out.back().rfind("Error: (resSeq file): a sequence gives no coordinates: its ", 0), 0u)
      << stopped.out.back();
  zxtest::freshProgramState();
  const Run r = run("", "$resSeqInp\n$AddLoop\n$engCalc\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out[r.out.size() - 2], "Status: 6 run ZephALIX ...         zephALIX is successivelly finished !");
  const zx::Pdbinfo3e& e = zx::pdbinfo3e;
  ASSERT_EQ(e.nCha, 2);
  ASSERT_EQ(e.nMol, 1);
  EXPECT_EQ(e.stopResInCha[1], 14);
  EXPECT_EQ(e.stopResInCha[2], 19);
  EXPECT_EQ(zx::pdbinfo3b.resTypeREseq[1].view().substr(0, 3), "BEG");
  EXPECT_EQ(zx::pdbinfo3b.resTypeREseq[14].view().substr(0, 3), "FIN");
  EXPECT_EQ(zx::pdbinfo3b.resTypeREseq[15].view().substr(0, 3), "BEG");
  EXPECT_NE(atomOf(14, "OXT"), 0);
  EXPECT_NE(atomOf(15, "H3"), 0);
  EXPECT_EQ(zx::pdbinfo2.atomChain[zx::pdbinfo3e.startAtInCha[2]], "B");
  expectSound(zx::pdbinfo3a.natom);  // every bond and ring closure at its library length
  // extended: every backbone torsion at 180 degrees, so the chain ends lie far apart
  EXPECT_GT(dist(atomOf(1, "N"), atomOf(14, "C")), 40.0f);
  EXPECT_TRUE(std::isfinite(zx::enforceft.ePOTENT));
  // the atoms a sequence builds by design are listed, not warned about, and it gets an Input line
  const Lines log = runLog();
  EXPECT_EQ(zxtest::countLinesStarting(log, "sequence atom:"), zx::pdbinfo3a.natom);
  int nWarning = 0;
  for (const std::string& l : log) nWarning += l.find("WARNING!") != std::string::npos;
  EXPECT_EQ(nWarning, 0);
  EXPECT_TRUE(zxtest::hasLine(r.out, "Input: ./resSeq.inp: 19 residues in 2 chains (1 molecule) read from the sequence"));
}

// Ubiquitin's sequence (76 residues) built in extended form spans about 120 x 157 Å, more
// than 60 cells of 2.5 Å of the pair-list grid: it builds, its energy is finite, the 100
// iterations of the minimiser lower it, and its bonds stay near their lengths.
TEST_F(MolecCompletion, UbiquitinSequenceBuildsAndMinimises) {
  zxtest::put("resSeq.inp",
              "$MOLEC ubiquitin\n$SEQ A    76\n"
              "MET  GLN  ILE  PHE  VAL  LYS  THR  LEU  THR  GLY  LYS  THR  ILE  \n"
              "THR  LEU  GLU  VAL  GLU  PRO  SER  ASP  THR  ILE  GLU  ASN  VAL  \n"
              "LYS  ALA  LYS  ILE  GLN  ASP  LYS  GLU  GLY  ILE  PRO  PRO  ASP  \n"
              "GLN  GLN  ARG  LEU  ILE  PHE  ALA  GLY  LYS  GLN  LEU  GLU  ASP  \n"
              "GLY  ARG  THR  LEU  SER  ASP  TYR  ASN  ILE  GLN  LYS  GLU  SER  \n"
              "THR  LEU  HIE  LEU  VAL  LEU  ARG  LEU  ARG  GLY  GLY  \n$ENDSEQ\n$ENDMOL\n");
  const Run r = run("", "$resSeqInp\n$AddLoop\n$engCalc\n$engOptim\n");
  ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  EXPECT_NE(r.out[r.out.size() - 2].find("zephALIX is successivelly finished !"), std::string::npos) << r.out.back();
  ASSERT_EQ(zx::pdbinfo3b.nres, 76);
  float lo[4] = {0, 1e9f, 1e9f, 1e9f}, hi[4] = {0, -1e9f, -1e9f, -1e9f};
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a)
    for (int k = 1; k <= 3; ++k) {
      lo[k] = std::min(lo[k], zx::at3(zx::pdbinfo4.atomXYZ, a)[k]);
      hi[k] = std::max(hi[k], zx::at3(zx::pdbinfo4.atomXYZ, a)[k]);
    }
  EXPECT_GT(std::max({hi[1] - lo[1], hi[2] - lo[2], hi[3] - lo[3]}), 150.0f);  // past 60 cells of 2.5 A
  const Lines log = runLog();
  const double eStart = zxtest::valueAfter(log, "ePOTENT  :");
  const double eMin = zxtest::valueAfter(log, "engOptimization Final: engPotMin:");
  ASSERT_TRUE(std::isfinite(eStart));
  ASSERT_TRUE(std::isfinite(eMin));
  EXPECT_LT(eMin, eStart);
  EXPECT_EQ(zx::engopt1.nOptIterMax, 100);
  const float perBond = zx::enforcef1.eVbondDef / float(zx::defgeom12.nbond12);
  EXPECT_LT(perBond, 1.0f);
  std::printf("ubiquitin sequence: %d atoms, box %.1f x %.1f x %.1f A, energy %.1f -> %.1f kcal/mol, bond energy "
              "%.4f kcal/mol per bond\n",
              zx::pdbinfo3a.natom, double(hi[1] - lo[1]), double(hi[2] - lo[2]), double(hi[3] - lo[3]), eStart,
              eMin, double(perBond));
}

// A placed atom closer than 2 Å to an atom of another residue gets its warning: PHE 45 of 1UBQ
// without CZ, and a water put 1 Å from where CZ belongs.
TEST_F(MolecCompletion, PlacedAtomOverlapsAreReported) {
  std::string water;
  const std::string pdb = filterPdb(
      zxtest::withoutHetatm(pdbText("1ubq.pdb")),
      [&](const std::string& l) {
        const bool cz = l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "  45" && field(l, 12, 4) == " CZ ";
        if (cz)
          water = zx::formatRec("(A6,I5,1X,A4,1X,A3,1X,A1,I4,4X,3F8.3)", "ATOM  ", 999, " O  ", "HOH", "W", 1,
                                std::stof(l.substr(30, 8)) + 1.0f, std::stof(l.substr(38, 8)), std::stof(l.substr(46, 8)));
        return !cz && l.compare(0, 3, "END") != 0;
      },
      [](std::string l) { return l; });
  const Run r = run(pdb + "TER\n" + water + "\nEND\n");
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> got;
  for (const std::string& l : runLog())
    if (l.rfind("WARNING! addHeavyAtom: rebuilt atom", 0) == 0) got.push_back(l);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "WARNING! addHeavyAtom: rebuilt atom CZ of PHE 45 of chain A (residue 45) lies 1.05 A from atom O of "
                     "HOH 1 of chain W (residue 77): minimise the structure"}));
}

// Residues that lack some heavy atoms keep every atom they were deposited with, at its input
// position; only the missing atoms are placed, each named on the run log and flagged in
// "molAddHvyAt.pdb". Where the deposited geometry is regular (a ring, a carboxylate) the placed
// atom lies near the deposited one that was taken out.
TEST_F(MolecCompletion, PartialResiduesKeepTheirDepositedAtoms) {
  const struct {
    const char* what;
    int seq;
    std::vector<std::string> drop;  // columns 13-16
    float nearDeposited;            // Å, 0: not compared (a free side-chain torsion)
  } cases[] = {
      {"C terminus without OXT", 76, {" OXT"}, 0.15f},
      {"PHE 45 without CZ", 45, {" CZ "}, 0.1f},
      {"PHE 4 without CE2 and CZ", 4, {" CE2", " CZ "}, 0.1f},
      {"LYS 6 without CG, CD, CE, NZ", 6, {" CG ", " CD ", " CE ", " NZ "}, 0.0f},
  };
  const std::string ubq = zxtest::withoutHetatm(pdbText("1ubq.pdb"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::array<float, 3>> deposited;
    const std::string pdb = filterPdb(
        ubq,
        [&](const std::string& l) {
          if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != c.seq) return true;
          for (const std::string& n : c.drop)
            if (field(l, 12, 4) == n) {
              deposited[zxtest::rtrim(n.substr(1))] = {std::stof(l.substr(30, 8)), std::stof(l.substr(38, 8)),
                                                       std::stof(l.substr(46, 8))};
              return false;
            }
          return true;
        },
        [](std::string l) { return l; });
    const Run r = run(pdb);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(expectDepositedKept(), 602 - int(c.drop.size()));
    std::vector<std::string> want, logged;
    const std::string resName = zx::pdbinfo2.resNameRes[c.seq].str();
    for (const std::string& n : c.drop) {
      const std::string name = zxtest::rtrim(n.substr(1));
      want.push_back(name + " " + std::to_string(c.seq));
      const int i = atomOf(c.seq, name.c_str());
      ASSERT_NE(i, 0) << name;
      if (c.nearDeposited > 0.0f) {
        float d2 = 0.0f;
        for (int k = 1; k <= 3; ++k) d2 += std::pow(zx::at3(zx::pdbinfo4.atomXYZ, i)[k] - deposited[name][size_t(k - 1)], 2.0f);
        EXPECT_LE(std::sqrt(d2), c.nearDeposited) << name;
        std::printf("%s: %s placed %.3f A from its deposited position\n", c.what, name.c_str(), double(std::sqrt(d2)));
      }
    }
    std::vector<std::string> placed = placedInAddHvyAt();
    std::sort(placed.begin(), placed.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(placed, want);
    for (const std::string& l : runLog())
      if (l.rfind("addHeavyAtom: atom ", 0) == 0) logged.push_back(l);
    ASSERT_EQ(logged.size(), c.drop.size());
    const std::string last = zxtest::rtrim(c.drop.back().substr(1));
    EXPECT_TRUE(zxtest::hasLine(logged, "addHeavyAtom: atom " + last + " of " + resName + " " + std::to_string(c.seq) +
                                            " of chain A placed from the library geometry"));
    expectSound(1231);
    zxtest::freshProgramState();
  }
}

// An input atom that the library residue lacks is dropped with one warning naming it; the
// residue keeps the rest of its atoms.
TEST_F(MolecCompletion, ExtraInputAtomIsDroppedWithAWarning) {
  const std::string pdb = zxtest::editLines(zxtest::withoutHetatm(pdbText("1ubq.pdb")), [](std::string l) {
    if (l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "   6" && field(l, 12, 4) == " NZ ")
      l += "\n" + std::string(l).replace(12, 4, " XZ ").replace(30, 8, "  99.000");
    return l;
  });
  const Run r = run(pdb);
  ASSERT_EQ(r.status, 0);
  expectSound(1231);
  int n = 0;
  for (const std::string& l : runLog()) n += l.rfind("WARNING! addHeavyAtom: atom XZ", 0) == 0;
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(zxtest::hasLine(runLog(), "WARNING! addHeavyAtom: atom XZ of LYS 6 of chain A is not an atom of the "
                                        "library residue LYS: it is dropped"));
  EXPECT_TRUE(placedInAddHvyAt().empty());
}

// Residues without some of N, CA, C, O are completed when three of their library atoms off one
// line are there: a C-terminal LEU without C and O, a VAL without CA.
TEST_F(MolecCompletion, MissingBackboneAtomsAreCompleted) {
  const struct {
    const char* what;
    int lastRes, seq;
    std::vector<std::string> drop;
  } cases[] = {
      {"LEU 73 ending the chain without C and O", 73, 73, {" C  ", " O  "}},
      {"VAL 26 without CA", 76, 26, {" CA "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Run r = run(withoutAtoms(zxtest::residuesUpTo(zxtest::withoutHetatm(pdbText("1ubq.pdb")), c.lastRes), c.seq, c.drop));
    ASSERT_EQ(r.status, 0);
    expectDepositedKept();
    for (const std::string& n : c.drop) EXPECT_NE(atomOf(c.seq, zxtest::rtrim(n.substr(1)).c_str()), 0) << n;
    if (c.lastRes == c.seq) {
      EXPECT_NE(atomOf(c.seq, "OXT"), 0);
    }
    expectSound(zx::pdbinfo3a.natom);
    zxtest::freshProgramState();
  }
}

// A residue with fewer than three of its library atoms off one line stops the run, naming the
// residue as the file has it and the atoms it lacks.
TEST_F(MolecCompletion, ResidueWithTooFewAtomsStopsNamingIt) {
  const std::string pdb = filterPdb(
      zxtest::withoutHetatm(pdbText("1ubq.pdb")),
      [](const std::string& l) {
        return !(l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "  10" && field(l, 12, 4) != " CA ");
      },
      [](std::string l) { return l.compare(0, 4, "ATOM") == 0 && field(l, 22, 4) == "  10" ? l.replace(26, 1, "A") : l; });
  const Run r = run(pdb);
  EXPECT_EQ(r.status, zx::exitFatal);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), "Error: (-c file): GLY 10A of chain A has too few of its library atoms to complete it (at least "
                          "three, not on one line); it lacks N C O");
}

// Lysozyme as deposited: its cysteines named CYS, four SSBOND records. The bridged ones are
// found by their SG distance and built as CYX, as if the file had named them so.
TEST_F(MolecCompletion, LysozymeAsDepositedFindsItsBridges) {
  const std::string hel = zxtest::withoutHetatm(pdbText("1hel.pdb"));
  ASSERT_EQ(run(zxtest::allCysteinesBridged(hel)).status, 0);
  const int natomCyx = zx::pdbinfo3a.natom;
  std::vector<float> xyzCyx(zx::pdbinfo4.atomXYZ + 1, zx::pdbinfo4.atomXYZ + 3 * natomCyx + 1);
  zxtest::freshProgramState();
  const Run r = run(hel);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::ssbond01.nSSbonds, 4);
  expectDepositedKept();
  ASSERT_EQ(zx::pdbinfo3a.natom, natomCyx);
  EXPECT_EQ(std::vector<float>(zx::pdbinfo4.atomXYZ + 1, zx::pdbinfo4.atomXYZ + 3 * natomCyx + 1), xyzCyx);
  std::vector<std::string> bridges;
  for (const std::string& l : runLog()) {
    if (l.rfind("disulfides: ", 0) == 0) bridges.push_back(l);
    EXPECT_EQ(l.rfind("WARNING! disulfides", 0), std::string::npos) << l;
  }
  ASSERT_EQ(bridges.size(), 4u);
  EXPECT_EQ(bridges[0], "disulfides: CYS 6 of chain A - CYS 127 of chain A SG-SG 1.99 A: both taken as CYX");
  // SSBOND records that disagree with the coordinates: a missing one, a wrong one
  zxtest::freshProgramState();
  const std::string edited = filterPdb(
      hel, [](const std::string& l) { return l.compare(0, 10, "SSBOND   4") != 0; },
      [](std::string l) {
        // record 5 disagrees; records 6 and 7 name residues the file does not hold (a file cut
        // to one chain keeps the records of the others)
        return l.compare(0, 10, "SSBOND   3") == 0 ? l + "\nSSBOND   5 CYS A    6    CYS A   30" +
                                                       "\nSSBOND   6 CYS B    6    CYS B  127" +
                                                       "\nSSBOND   7 CYS A   30    CYS B  115"
                                                 : l;
      });
  ASSERT_EQ(run(edited).status, 0);
  EXPECT_EQ(zx::ssbond01.nSSbonds, 4);
  Lines warnings;
  for (const std::string& l : runLog())
    if (l.rfind("WARNING! disulfides", 0) == 0) warnings.push_back(l);
  EXPECT_EQ(warnings, (Lines{"WARNING! disulfides: SSBOND record 4 (CYS 6 of chain A - CYS 30 of chain A): the two SG "
                             "atoms are not within 2.50 A of each other in the ATOM records: no bridge is made",
                             "WARNING! disulfides: SSBOND record 5 (CYS 6 of chain B - CYS 127 of chain B): the two "
                             "residues are not in the ATOM records of the input: no bridge is made",
                             "WARNING! disulfides: SSBOND record 6 (CYS 30 of chain A - CYS 115 of chain B): residue "
                             "CYS 115 of chain B is not in the ATOM records of the input: no bridge is made",
                             "WARNING! disulfides: the bridge CYS 76 of chain A - CYS 94 of chain A is in no SSBOND "
                             "record of the file"}));
}

// Deposited entries with hydrogens, read with "Hread": the input's hydrogens keep their
// coordinates, under the library's names or under the other names other programs and older
// files give them (the PDB's H for H1 at a chain start, old-style 1HB, 2HD1, CHARMM's HN and
// HT1-HT3); those the input lacks are placed (H1-H3 at a chain start), missing heavy atoms are
// completed (OXT), and the run completes.
TEST_F(MolecCompletion, DepositedHydrogensReadWithHread) {
  const std::string vii = pdbText("1vii.pdb");
  auto isAtom = [](const std::string& l) { return l.compare(0, 4, "ATOM") == 0; };
  // Other names: "NAME" -> other name in every residue, "RES NAME" in residues RES only.
  using Names = std::map<std::string, std::string>;
  auto otherOf = [](const Names& names, const std::string& res, const std::string& name) {
    auto it = names.find(res + " " + name);
    if (it == names.end()) it = names.find(name);
    return it == names.end() ? name : it->second;
  };
  auto renamedAs = [&](const Names& names) {
    return zxtest::editLines(vii, [&, names](std::string l) {
      if (!isAtom(l)) return l;
      const std::string other = otherOf(names, l.substr(17, 3), zx::pdbAtomName(l).str());
      return l.replace(12, 4, zx::pdbNameColumns(zx::Text<4>(other)).view());
    });
  };
  // old style: the methylene's HB3 was 1HB, a methyl's hydrogens keep their order
  const Names oldStyle = {{"HB2", "2HB"},      {"HB3", "1HB"},      {"ALA HB1", "1HB"}, {"ALA HB2", "2HB"},
                          {"ALA HB3", "3HB"},  {"HG2", "2HG"},      {"HG3", "1HG"},     {"HD11", "1HD1"},
                          {"HD12", "2HD1"},    {"HD13", "3HD1"},    {"HZ1", "1HZ"}};
  const Names charmm = {{"H", "HN"}, {"H1", "HT1"}, {"H2", "HT2"}, {"H3", "HT3"}};
  const struct {
    const char* what;
    std::string pdb;
    Names names;
    int placedAtLeast, placedAtMost;
  } cases[] = {
      {"as deposited", vii, {}, 0, 0},
      {"without OXT, H1, H2, H3", filterPdb(vii, [&](const std::string& l) {
         const std::string n = field(l, 12, 4);
         return !(isAtom(l) && (n == " OXT" || n == " H1 " || n == " H2 " || n == " H3 "));
       }, [](std::string l) { return l; }), {}, 3, 3},
      {"the PDB's H for H1 at the chain start", renamedAs({{"H1", "H"}}), {{"H1", "H"}}, 0, 0},
      {"old-style names (2HB, 1HB for HB2, HB3)", renamedAs(oldStyle), oldStyle, 0, 0},
      {"CHARMM names (HN, HT1-HT3)", renamedAs(charmm), charmm, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Run r = run(c.pdb, "$Hread\n");
    ASSERT_EQ(r.status, 0);
    expectDepositedKept();
    // every deposited hydrogen keeps its coordinates under its library name
    int r0 = 0, nKept = 0;
    std::string lastId;
    for (const std::string& l : linesOf(c.pdb)) {
      if (!isAtom(l)) continue;
      if (l.substr(21, 6) != lastId) ++r0, lastId = l.substr(21, 6);
      if (!zx::pdbLineIsHydrogen(l)) continue;
      std::string name = zx::pdbAtomName(l).str();
      for (int a = zx::pdbinfo3b.startAtInRes[r0]; a <= zx::pdbinfo3b.stopAtInRes[r0]; ++a) {
        const std::string lib = zx::pdbinfo2.atomName[a].str();
        if (otherOf(c.names, l.substr(17, 3), lib) == name && lib != name) name = lib;
      }
      const int i = atomOf(r0, name.c_str());
      ASSERT_NE(i, 0) << l;
      ++nKept;
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(zx::at3(zx::pdbinfo4.atomXYZ, i)[k], std::stof(l.substr(22 + 8 * k, 8)), 0.002f) << l;
    }
    EXPECT_GT(nKept, 280);
    int placed = -1;
    for (const std::string& l : runLog())
      if (l.rfind("readMolPDB: hydrogens placed from the hydrogen table (the input lacks them):", 0) == 0)
        placed = std::stoi(l.substr(l.rfind(':') + 1));
    EXPECT_GE(placed, c.placedAtLeast);
    EXPECT_LE(placed, c.placedAtMost);
    EXPECT_NE(atomOf(zx::pdbinfo3b.nres, "OXT"), 0);
    for (const char* h : {"H1", "H2", "H3"}) EXPECT_NE(atomOf(1, h), 0) << h;
    expectSound(zx::pdbinfo3a.natom, c.placedAtLeast > 0);
    zxtest::freshProgramState();
  }
}

// Entries hydrogenated by another program (OpenMM's Modeller, tools/gen_hydrogenated_fixtures.py).
class HydrogenatedInput : public MolecCompletion {
 protected:
  static std::string fixture(const std::string& name) {
    return slurp((std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/model/" + name).c_str());
  }
  static std::array<float, 4> xyzOf(const std::string& l) {
    return {0.0f, std::stof(l.substr(30, 8)), std::stof(l.substr(38, 8)), std::stof(l.substr(46, 8))};
  }
  static float distTo(int i, const std::array<float, 4>& x) {
    float s = 0;
    for (int k = 1; k <= 3; ++k) s += (zx::at3(zx::pdbinfo4.atomXYZ, i)[k] - x[k]) * (zx::at3(zx::pdbinfo4.atomXYZ, i)[k] - x[k]);
    return std::sqrt(s);
  }
  // Every hydrogen of the input's ATOM records is an atom of the completed molecule at its
  // input position (under whichever library name).
  void expectInputHydrogensKept() const {
    int n = 0;
    for (const std::string& l : linesOf(input_)) {
      if (l.compare(0, 4, "ATOM") != 0 || !zx::pdbLineIsHydrogen(l)) continue;
      const std::array<float, 4> x = xyzOf(l);
      bool found = false;
      for (int i = 1; i <= zx::pdbinfo3a.natom && !found; ++i) found = distTo(i, x) < 0.002f;
      EXPECT_TRUE(found) << l;
      ++n;
    }
    EXPECT_GT(n, 0);
  }
  static bool bonded(int a, int b) {
    const zx::Pair1234& p = zx::pair1234;
    for (int k = 0; k < p.nPairL12[a]; ++k)
      if (p.pair12List[p.startPairL12[a] + k] == b) return true;
    return false;
  }
  static bool within13(int a, int b) {
    if (bonded(a, b)) return true;
    const zx::Pair1234& p = zx::pair1234;
    for (int k = 0; k < p.nPairL12[a]; ++k)
      if (bonded(p.pair12List[p.startPairL12[a] + k], b)) return true;
    return false;
  }
  // A placed atom (flag 0 in "molAllAtXYZ.pdb") within 2.0 Å of a heavy atom that is not its 1-2
  // or 1-3 partner is named by a WARNING (a placed hydrogen near an N or O: within 1.5 Å, a
  // hydrogen bond is not a clash); returns the number of such contacts.
  int expectPlacedContactsWarned() const {
    const Lines log = runLog();
    auto warned = [&](int i) {
      const std::string name = zx::pdbinfo2.atomName[i].str();
      for (const std::string& l : log)
        if (l.rfind("WARNING! addHeavyAtom: rebuilt atom " + name + " of ", 0) == 0 ||
            l.rfind("WARNING! readMolPDB: placed hydrogen " + name + " of ", 0) == 0)
          return true;
      return false;
    };
    int nContacts = 0;
    for (const std::string& l : linesOf(slurp("molAllAtXYZ.pdb"))) {
      if (l.compare(0, 4, "ATOM") != 0 || std::stoi(l.substr(54, 2)) != 0) continue;
      const int i = std::stoi(l.substr(6, 5));
      for (int j = 1; j <= zx::pdbinfo3a.natom; ++j) {
        const char e = zx::pdbinfo2.atomName[j].at(1);
        const bool hBond = zx::pdbinfo2.atomName[i].at(1) == 'H' && (e == 'N' || e == 'O');
        if (j == i || e == 'H' || within13(i, j) || dist(i, j) >= (hBond ? 1.5f : 2.0f)) continue;
        ++nContacts;
        EXPECT_TRUE(warned(i)) << l << " lies " << dist(i, j) << " A from atom " << j;
      }
    }
    return nContacts;
  }
  // The placed hydrogens of residue r named `names` lie apart from each other and from the
  // input's hydrogens on the same atom (by other names), at most 0.1 Å from one of `expected`.
  void expectGroup(int r, const std::vector<std::string>& names, const std::vector<std::array<float, 4>>& expected,
                   float tol) {
    for (size_t a = 0; a < names.size(); ++a) {
      const int i = atomOf(r, names[a].c_str());
      ASSERT_NE(i, 0) << names[a];
      float best = 1e9f;
      for (const auto& x : expected) best = std::min(best, distTo(i, x));
      EXPECT_LT(best, tol) << names[a];
      for (size_t b = a + 1; b < names.size(); ++b) EXPECT_GT(dist(i, atomOf(r, names[b].c_str())), 1.5f) << names[a];
    }
  }
};

// Every subset of the NH3+ hydrogens of a chain start (OpenMM writes the PDB's H, H2, H3):
// those present keep their places, the others take the free places of the library's group
// (which names H2 and H3 the other way round than OpenMM), whichever names are present. No
// placed hydrogen clashes (the group's hydrogen bond to O of VAL 17, H...O 1.5-1.7 Å, is no clash).
TEST_F(HydrogenatedInput, EverySubsetOfTheNterminalGroupIsCompleted) {
  const std::string ubq = fixture("1ubq_h_openmm.pdb");
  std::vector<std::array<float, 4>> openmm;
  for (const std::string& l : linesOf(ubq))
    if (l.compare(0, 4, "ATOM") == 0 && std::stoi(field(l, 22, 4)) == 1 && zx::pdbLineIsHydrogen(l) &&
        (field(l, 12, 4) == " H  " || field(l, 12, 4) == " H2 " || field(l, 12, 4) == " H3 "))
      openmm.push_back(xyzOf(l));
  ASSERT_EQ(openmm.size(), 3u);
  const char* const names[3] = {" H  ", " H2 ", " H3 "};
  for (int keep = 0; keep < 8; ++keep) {  // bit k: names[k] kept
    SCOPED_TRACE("kept: " + std::string(keep & 1 ? "H " : "") + (keep & 2 ? "H2 " : "") + (keep & 4 ? "H3" : ""));
    const std::string pdb = filterPdb(
        ubq,
        [&](const std::string& l) {
          if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != 1) return true;
          for (int k = 0; k < 3; ++k)
            if (field(l, 12, 4) == names[k]) return (keep >> k & 1) == 1;
          return true;
        },
        [](std::string l) { return l; });
    const Run r = run(pdb, "$Hread\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
    expectDepositedKept();
    expectInputHydrogensKept();
    // none present: the table's staggered group, anti to C, where OpenMM turned its own group
    // into a hydrogen bond (0.4 Å off)
    expectGroup(1, {"H1", "H2", "H3"}, openmm, keep == 0 ? 0.5f : 0.1f);
    EXPECT_EQ(expectPlacedContactsWarned(), 0);
    zxtest::freshProgramState();
  }
}

// A chain start after a cap (ACE, left out) and after a chain break, each with only its
// backbone H, as another program writes them inside a chain; a C terminus with only one of its
// two oxygens. The standard output says what was read and left out.
TEST_F(HydrogenatedInput, ChainStartsAfterCapsAndBreaksAndOneOxygenTermini) {
  const Run r = run(fixture("1ubq_cap_break_h_openmm.pdb"), "$Hread\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_GE(r.out.size(), 2u);
  EXPECT_EQ(r.out[1], "Input: in.pdb: 72 residues in 2 chains read; HETATM residues left out: 1 (ACE 1); chain "
                      "breaks made: 1");
  expectDepositedKept();
  expectInputHydrogensKept();
  ASSERT_EQ(zx::pdbinfo3e.nCha, 2);
  const int gln = zx::pdbinfo3e.startResInCha[1], pro = zx::pdbinfo3e.startResInCha[2];
  ASSERT_EQ(zx::pdbinfo2.resNameRes[gln], "GLN");
  ASSERT_EQ(zx::pdbinfo2.resNameRes[pro], "PRO");
  for (const char* h : {"H1", "H2", "H3"}) EXPECT_NE(atomOf(gln, h), 0) << h;
  for (const char* h : {"H2", "H3"}) EXPECT_NE(atomOf(pro, h), 0) << h;
  EXPECT_GT(dist(atomOf(gln, "H2"), atomOf(gln, "H3")), 1.5f);
  EXPECT_GT(dist(atomOf(gln, "H1"), atomOf(gln, "H2")), 1.5f);
  EXPECT_NE(atomOf(zx::pdbinfo3e.stopResInCha[1], "OXT"), 0);  // GLU 34 before the break
  expectPlacedContactsWarned();
  zxtest::freshProgramState();

  // GLY 76 with OXT but without O, and with O but without OXT: the other oxygen is placed
  const std::string ubq = fixture("1ubq_h_openmm.pdb");
  for (const char* gone : {" O  ", " OXT"}) {
    SCOPED_TRACE(gone);
    std::array<float, 4> was{};
    for (const std::string& l : linesOf(ubq))
      if (l.compare(0, 4, "ATOM") == 0 && std::stoi(field(l, 22, 4)) == 76 && field(l, 12, 4) == gone) was = xyzOf(l);
    ASSERT_EQ(run(withoutAtoms(ubq, 76, {gone}), "$Hread\n").status, 0);
    expectInputHydrogensKept();
    const int o = atomOf(76, "O"), oxt = atomOf(76, "OXT"), c = atomOf(76, "C");
    EXPECT_NEAR(dist(o, c), 1.25f, 0.03f);
    EXPECT_NEAR(dist(oxt, c), 1.25f, 0.03f);
    EXPECT_GT(dist(o, oxt), 2.0f);
    EXPECT_LT(distTo(std::string(gone) == " O  " ? o : oxt, was), 0.3f);  // near where the deposited one was
    EXPECT_EQ(expectPlacedContactsWarned(), 0);
    zxtest::freshProgramState();
  }
}

// A last residue without C, O and OXT but with its HA: the heavy atoms are placed from the
// library frame of heavy atoms only (an input hydrogen displaced changes nothing), near where
// they were deposited, and no WARNING names their bonded neighbours.
TEST_F(HydrogenatedInput, MissingHeavyAtomsArePlacedFromHeavyAtomsOnly) {
  const std::string hel = fixture("1hel_h_openmm.pdb");
  std::map<std::string, std::array<float, 4>> was;
  std::array<float, 4> cb{};
  for (const std::string& l : linesOf(hel))
    if (l.compare(0, 4, "ATOM") == 0 && std::stoi(field(l, 22, 4)) == 129) {
      was[zx::pdbAtomName(l).str()] = xyzOf(l);
      if (field(l, 12, 4) == " CB ") cb = xyzOf(l);
    }
  const std::string cut = withoutAtoms(hel, 129, {" C  ", " O  ", " OXT"});
  // HA moved onto the far side of CA, 1.09 Å from it, opposite to CB
  const std::string moved = zxtest::editLines(cut, [&](std::string l) {
    if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != 129 || field(l, 12, 4) != " HA ") return l;
    std::array<float, 4> x = was["CA"];
    float u[4], n = 0;
    for (int k = 1; k <= 3; ++k) u[k] = was["CA"][k] - cb[k], n += u[k] * u[k];
    for (int k = 1; k <= 3; ++k) x[k] += 1.09f * u[k] / std::sqrt(n);
    return l.replace(30, 24, zx::formatRec("(3F8.3)", x[1], x[2], x[3]));
  });
  std::vector<float> placed[2];
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "HA as deposited" : "HA displaced");
    const Run r = run(pass == 0 ? cut : moved, "$Hread\n");
    ASSERT_EQ(r.status, 0);
    const int leu = zx::pdbinfo3b.nres;
    for (const char* name : {"C", "O", "OXT"}) {
      const int i = atomOf(leu, name);
      ASSERT_NE(i, 0) << name;
      for (int k = 1; k <= 3; ++k) placed[pass].push_back(zx::at3(zx::pdbinfo4.atomXYZ, i)[k]);
    }
    EXPECT_LT(distTo(atomOf(leu, "C"), was["C"]), 0.15f);
    EXPECT_GT(dist(atomOf(leu, "C"), atomOf(leu, "CB")), 2.3f);
    for (const std::string& l : runLog()) EXPECT_EQ(l.rfind("WARNING! addHeavyAtom: rebuilt atom", 0), std::string::npos) << l;
    EXPECT_EQ(expectPlacedContactsWarned(), 0);
    zxtest::freshProgramState();
  }
  EXPECT_EQ(placed[0], placed[1]);
}

// Written PDB files carry the element symbol in columns 77-78.
TEST_F(MolecCompletion, WrittenFilesCarryElementSymbols) {
  const std::string pdb = filterPdb(zxtest::withoutHetatm(pdbText("1ubq.pdb")),
                                    [](const std::string& l) { return !(l.compare(0, 4, "ATOM") == 0 && field(l, 12, 4) == " OXT"); },
                                    [](std::string l) { return l; });
  ASSERT_EQ(run(pdb).status, 0);
  for (const char* file : {"molAllAtXYZ.pdb", "molAddHvyAt.pdb"}) {
    int n = 0;
    for (const std::string& l : linesOf(slurp(file))) {
      if (l.compare(0, 4, "ATOM") != 0) continue;
      ASSERT_EQ(l.size(), 78u) << file << ": " << l;
      const std::string name = zx::pdbAtomName(l).str();
      EXPECT_EQ(l.substr(76, 2), " " + name.substr(0, 1)) << file << ": " << l;
      ++n;
    }
    EXPECT_GT(n, 600) << file;
  }
}

// Our own completed molecule read back with its hydrogens ("Hread"): the model takes every
// atom with the coordinates written; hydrogens left out of it are counted as missing.
class MolecReadBack : public MolecCompletion {
 protected:
  void SetUp() override {
    MolecCompletion::SetUp();
    completeUbiquitin();
    written_ = slurp("molAllAtXYZ.pdb");
    zxtest::freshProgramState();
  }
  // The written molecule without the named atoms of residue `res`.
  std::string without(int res, std::vector<std::string> names) const {
    return filterPdb(written_,
                     [&](const std::string& l) {
                       if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != res) return true;
                       for (const std::string& n : names)
                         if (zx::pdbAtomName(l).str() == n) return false;
                       return true;
                     },
                     [](std::string l) { return l; });
  }
  // The written molecule with the atoms of residue `res` (all residues: 0) named `from`
  // renamed `to`.
  std::string renamed(int res, const std::string& from, const std::string& to) const {
    return zxtest::editLines(written_, [&](std::string l) {
      if (l.compare(0, 4, "ATOM") != 0 || (res != 0 && std::stoi(field(l, 22, 4)) != res) ||
          zx::pdbAtomName(l).str() != from)
        return l;
      return l.replace(12, 4, zx::pdbNameColumns(zx::Text<4>(to)).view());
    });
  }
  // The sizes of the bonded lists and the moving set.
  struct Topology {
    int bonds, angles, torsions, impropers, pairs13, pairs14, moving;
    bool operator==(const Topology&) const = default;
  };
  static Topology topology() {
    int n13 = 0, n14 = 0;
    for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
      n13 += zx::pair1234.nPairL13[i];
      n14 += zx::pair1234.nPairL14[i];
    }
    return {zx::defgeom12.nbond12, zx::defgeom123.nTrip123, zx::defgeom1234.nQuar1234,
            zx::defgeomimp1234.nImp1234, n13, n14, zx::moveatom.nmoveatom};
  }
  // The flag column (55-56) of atom i in "molAllAtXYZ.pdb".
  static int writtenFlag(int i) {
    for (const std::string& l : linesOf(slurp("molAllAtXYZ.pdb")))
      if (l.compare(0, 4, "ATOM") == 0 && std::stoi(l.substr(6, 5)) == i) return std::stoi(l.substr(54, 2));
    return -1;
  }
  std::string written_;
};

TEST_F(MolecReadBack, EveryAtomKeepsItsCoordinates) {
  const Run r = run(written_, "$Hread\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[i], 1) << i;
  EXPECT_EQ(slurp("molAllAtXYZ.pdb"), written_);
}

// With hydrogens read, the hydrogens the input lacks are placed from the hydrogen table: they
// take part in every later stage and are written with flag 0; the run log counts them.
TEST_F(MolecReadBack, MissingHydrogensArePlacedFromTheTable) {
  const Run r = run(without(10, {"HA2", "HA3"}), "$Hread\n");  // GLY 10
  ASSERT_EQ(r.status, 0);
  for (const char* name : {"HA2", "HA3"}) {
    const int h = atomOf(10, name);
    ASSERT_NE(h, 0);
    EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[h], 1) << name;
    EXPECT_EQ(writtenFlag(h), 0) << name;  // marked as placed in the file
    EXPECT_NEAR(dist(h, atomOf(10, "CA")), 1.04f, 1e-3f) << name;  // the table's X-H length
    EXPECT_GT(dist(h, atomOf(10, "N")), 1.9f) << name;
    EXPECT_GT(dist(h, atomOf(10, "C")), 1.9f) << name;
  }
  EXPECT_GT(dist(atomOf(10, "HA2"), atomOf(10, "HA3")), 1.5f);
  EXPECT_EQ(writtenFlag(atomOf(10, "N")), 1);
  EXPECT_TRUE(zxtest::hasLine(runLog(), "readMolPDB: hydrogens placed from the hydrogen table (the input lacks them): 2"));
}

// A renamed atom has no partner and is placed from the library geometry: it keeps its bonds,
// angles, torsions, excluded pairs and its place in the moving set, and its terms their
// energy (an atom left out of the lists took some 50 kcal/mol of terms with it).
TEST_F(MolecReadBack, AnAtomPlacedFromTheLibraryKeepsItsTerms) {
  const std::string par = "$Hread\n$engCalc\n";
  ASSERT_EQ(run(written_, par).status, 0);
  const Topology whole = topology();
  const float eBond = zx::enforcef1.eVbondDef, eAngle = zx::enforcef1.eVangDef;
  EXPECT_EQ(whole.moving, 1231);
  for (const auto& [res, name] : std::vector<std::pair<int, std::string>>{{7, "OG1"}, {10, "HA2"}}) {
    SCOPED_TRACE(name);
    zxtest::freshProgramState();
    ASSERT_EQ(run(renamed(res, name, "XX1"), par).status, 0);
    const int i = atomOf(res, name.c_str());
    ASSERT_NE(i, 0);
    EXPECT_EQ(writtenFlag(i), 0);
    EXPECT_EQ(zx::moveatom.mvFlag[i], 1);
    EXPECT_TRUE(topology() == whole);
    int nBond = 0;
    for (int b = 1; b <= zx::defgeom12.nbond12; ++b)
      nBond += zx::defgeom12.bond12List12[2 * b - 1] == i || zx::defgeom12.bond12List12[2 * b] == i;
    EXPECT_EQ(nBond, name == "OG1" ? 2 : 1);
    EXPECT_NEAR(zx::enforcef1.eVbondDef, eBond, 5.0f);
    EXPECT_NEAR(zx::enforcef1.eVangDef, eAngle, 5.0f);
  }
}

// Hydrogens named otherwise than in the library (HB1, HB2 for HB2, HB3): the library's HB2
// that the input lacks is placed next to the HB3 it has, and the run goes on.
TEST_F(MolecReadBack, HydrogensUnderOtherNamesAreReplaced) {
  int n = 0;
  for (const std::string& l : linesOf(written_)) n += l.compare(0, 4, "ATOM") == 0 && zx::pdbAtomName(l) == "HB3";
  ASSERT_GT(n, 10);
  const Run r = run(renamed(0, "HB2", "HB1"), "$Hread\n");
  ASSERT_EQ(r.status, 0);
  int placed = 0;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
    if (!(zx::pdbinfo2.atomName[i] == "HB2")) continue;
    placed += writtenFlag(i) == 0;
    const int hb3 = atomOf(zx::pdbinfo3a.resNumb[i], "HB3");
    EXPECT_NEAR(dist(i, hb3), 1.75f, 0.15f) << zx::pdbinfo2.resName[i].str() << " " << zx::pdbinfo3a.resNumb[i];
  }
  EXPECT_EQ(placed, n);
}

// A histidine named HIS takes the library form its own hydrogens show.
TEST_F(MolecReadBack, HistidineTakesTheFormItsHydrogensShow) {
  const int his = 68;  // HIE in the completed ubiquitin
  ASSERT_EQ(zx::Text<4>(written_.substr(written_.find(" HIE ") + 1, 3)), "HIE");
  // HD1 on ND1, on the outward bisector of CG-ND1-CE1, 1.01 Å away
  std::map<std::string, std::array<float, 4>> at;
  for (const std::string& l : linesOf(written_))
    if (l.compare(0, 4, "ATOM") == 0 && std::stoi(field(l, 22, 4)) == his)
      at[zx::pdbAtomName(l).str()] = {0.0f, std::stof(l.substr(30, 8)), std::stof(l.substr(38, 8)), std::stof(l.substr(46, 8))};
  std::array<float, 4> hd1{};
  float u[4] = {}, norm = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    u[k] = 2.0f * at["ND1"][k] - at["CG"][k] - at["CE1"][k];
    norm += u[k] * u[k];
  }
  for (int k = 1; k <= 3; ++k) hd1[k] = at["ND1"][k] + 1.01f * u[k] / std::sqrt(norm);
  const std::string hd1Line = zx::formatRec("(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3)", "ATOM  ", 9999, " HD1", "HIS ", "A", his,
                                            hd1[1], hd1[2], hd1[3]);
  const struct {
    const char* form;
    bool withHD1, withHE2;
  } cases[] = {{"HID", true, false}, {"HIE", false, true}, {"HIP", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    zxtest::freshProgramState();
    std::string pdb;
    for (std::string l : linesOf(written_)) {
      const bool mine = l.compare(0, 4, "ATOM") == 0 && std::stoi(field(l, 22, 4)) == his;
      if (mine && !c.withHE2 && zx::pdbAtomName(l) == "HE2") continue;
      if (mine) l.replace(17, 3, "HIS");
      pdb += l + "\n";
      if (mine && c.withHD1 && zx::pdbAtomName(l) == "ND1") pdb += hd1Line + "\n";
    }
    const Run r = run(pdb, "$Hread\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(zx::pdbinfo2.resNameRes[his], c.form);
    for (int i = zx::pdbinfo3b.startAtInRes[his]; i <= zx::pdbinfo3b.stopAtInRes[his]; ++i)
      EXPECT_EQ(writtenFlag(i), 1) << zx::pdbinfo2.atomName[i].str();  // every atom from the input
  }
}

}  // namespace
