// The explicit water shell on small solutes: the box file, the tiling, the distance windows
// that keep a water, the kept waters against an all-pairs selection, the tables, 1-2 pairs
// and bonds they add, the restraint segment, the shell file, a search over more than 10000
// heavy atoms, and the capacity stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "../testutil/moleculeTables.h"
#include "../testutil/testState.h"
#include "io/editfmt.h"
#include "model/topology/bondedLists.h"
#include "model/definitions/restraintDefs.h"
#include "records/defgeom.h"
#include "model/input/pdbAtomName.h"
#include "records/pair1234array.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/solvShell.h"
#include "records/xyzPDBinfo.h"
#include "shellFixture.h"
#include "solvation/waterShell.h"

namespace {

using zxtest::dist;
using zxtest::SoluteAtom;

const char* const boxFile = "home/dat/spc216.amb.dat";
const char* const fmtShellAtom = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,2X,A2,1X,F8.5,9X,A2)";

// A run folder whose "home" links to the source tree (short data-file names).
struct ShellDir {
  ShellDir() {
    std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "home");
    zx::filedat01.fileWATBOX0 = boxFile;
  }
  zxtest::RunDir dir;  // made first: it changes into the fresh folder
};

// The kept waters by all pairs: oxygen beyond the contact distance of every heavy atom of
// the solute (atoms 1..nSolute) and within D of one.
std::vector<int> keptByAllPairs(float D, int nSolute) {
  std::vector<int> kept;
  const zx::Solvate01& t = zx::solvate01;
  for (int w = 1; w <= t.nWatMol; ++w) {
    const float* o = zx::at3(t.xyz, 3 * w - 2);
    bool near = false, clash = false;
    for (int j = 1; j <= nSolute; ++j) {
      const char first = zx::pdbinfo2.atomName[j].at(1);
      if (first == 'H') continue;
      const float d = dist(o, zx::at3(zx::pdbinfo4.atomXYZ, j));
      if (d < zxtest::contactDistance(first)) clash = true;
      if (d > zxtest::contactDistance(first) && d < D) near = true;
    }
    if (near && !clash) kept.push_back(w);
  }
  return kept;
}

std::vector<int> keptByShell() {
  std::vector<int> kept;
  for (int w = 1; w <= zx::solvate01.nWatMol; ++w)
    if (zx::solvate02.waterMolTag[w] > 0) kept.push_back(w);
  return kept;
}

TEST(WaterShell, BoxFile) {
  ShellDir s;
  zx::readWaterBox(boxFile);
  const zx::Solvate01box& b = zx::solvate01box;
  ASSERT_EQ(b.nWatAtinFile, 648);
  float lo = 0.0f, hi = 0.0f;
  for (int k = 1; k <= 648; ++k) {
    const char* const names[] = {"O", "H1", "H2"};
    EXPECT_EQ(b.atName[k].str(), names[(k - 1) % 3]);
    EXPECT_EQ(b.resName[k].str(), "HOH");
    for (int c = 1; c <= 3; ++c) {
      lo = std::fmin(lo, zx::at3(b.xyz, k)[c]);
      hi = std::fmax(hi, zx::at3(b.xyz, k)[c]);
    }
  }
  EXPECT_GT(lo, -zx::watBoxEdge / 2.0f - 1.0f);  // centred: the hydrogens stick out a little
  EXPECT_LT(hi, zx::watBoxEdge / 2.0f + 1.0f);
  // Each line on the log, columns 76-80 replaced.
  const std::string text = zxtest::slurp(boxFile);
  const size_t at1 = text.find("ATOM");
  const std::string atom1 = text.substr(at1, text.find('\n', at1) - at1 + 1);
  std::string logged = atom1.substr(0, atom1.size() - 1);
  logged.resize(75, ' ');
  EXPECT_NE(s.dir.log().find(logged + " Orig\n"), std::string::npos);

  // 647 atoms stop after the file; a 649th atom at once.
  for (const auto& [file, count] : {std::pair{text.substr(0, text.rfind("ATOM")), 647},
                                    std::pair{text + atom1, 649}}) {
    zxtest::put("box.dat", file);
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::readWaterBox("box.dat"); }), zx::exitFatal);
    const auto out = zxtest::linesOf(s.dir.out());
    const std::string lines = std::to_string(std::count(file.begin(), file.end(), '\n'));
    EXPECT_EQ(out.back(), "Error: solvateMoL01: water box file box.dat: " +
                              (count == 649 ? "line " + lines + " is ATOM record 649, more than the 648 atoms of the box"
                                            : "the file ends at line " + lines +
                                                  " after 647 ATOM records, where the box has 648 (216 waters, O, H, H "
                                                  "each): the file is cut or damaged"));
  }
  // A damaged atom line of the first water (line n of the file) stops naming line and field.
  const long n = 1 + long(std::count(text.begin(), text.begin() + long(at1), '\n'));
  const struct {
    size_t column;
    const char* text;
    std::string error;
  } damaged[] = {
      {31, "        ", ": x (columns 31-38) is blank"},
      {39, "  99.000", ": y (columns 39-46) 99: must lie within one box edge (18.6206 A) of the centre"},
      {13, " H1 ", ": atom 1 is named \"H1  \": each water must be O, H, H in that order"},
  };
  for (const auto& d : damaged) {
    std::string file = text;
    file.replace(at1 + d.column - 1, std::string(d.text).size(), d.text);
    zxtest::put("box.dat", file);
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::readWaterBox("box.dat"); }), zx::exitFatal);
    EXPECT_EQ(zxtest::linesOf(s.dir.out()).back(),
              "Error: solvateMoL01: box.dat line " + std::to_string(n) + d.error);
  }
}

// The copies fill the enlarged box at the box's density, the waters beyond its high side
// left out; past nAtomWatMAX atoms the run stops.
TEST(WaterShell, TilingFillsTheBox) {
  ShellDir s;
  zx::readWaterBox(boxFile);
  const float low[4] = {0, -5, 0, 10}, high[4] = {0, 25, 20, 50};
  int nBox[4];
  for (int k = 1; k <= 3; ++k) nBox[k] = int((high[k] - low[k]) / zx::watBoxEdge + 1.0f);
  EXPECT_EQ(nBox[1] * 100 + nBox[2] * 10 + nBox[3], 223);
  zx::tileWaterBox(low, high, nBox);
  const zx::Solvate01& t = zx::solvate01;
  EXPECT_EQ(t.nWatMolAtAdd01, 3 * t.nWatMol);
  int inside = 0;
  for (int w = 1; w <= t.nWatMol; ++w) {
    const float* o = zx::at3(t.xyz, 3 * w - 2);
    EXPECT_EQ(t.atName[3 * w - 2].str(), "O");
    EXPECT_EQ(t.watNumb[3 * w], w);
    bool in = true;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_LE(o[k], high[k]);
      in = in && o[k] >= low[k];
    }
    inside += in;
  }
  const float volume = 30.0f * 20.0f * 40.0f;
  EXPECT_NEAR(float(inside) / volume, 216.0f / std::pow(zx::watBoxEdge, 3.0f), 0.001f);

  const int big[4] = {0, 5, 5, 3};  // 75 copies: 16200 waters
  const float far[4] = {0, 1000, 1000, 1000};
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::tileWaterBox(low, far, big); }), zx::exitFatal);
  EXPECT_EQ(zxtest::linesOf(s.dir.out()).back(),
            "Error:solvateMoL01: the water box tiled over the molecule needs 16200 waters, more than "
            "the 14999 waters it holds");
  EXPECT_EQ(t.nWatMol, 14999);
}

// Which water a solute keeps: the oxygen within D of a heavy atom and beyond its contact
// distance (both strict), inside the contact distance of none; hydrogens define no window.
TEST(WaterShell, DistanceWindows) {
  zxtest::RunDir dir;
  zxtest::setSolute({{"C", 0, 0, 0}, {"N", 10, 0, 0}, {"O", 0, 6, 0}, {"HA", 0, -10, 0}});
  const float cC = 1.75f + 1.4f;
  struct Water {
    float x, y, z;
    int tag;  // heavy-list entry expected, 0: not kept
    const char* why;
  };
  const Water waters[] = {
      {4.0f, 0, 0, 1, "window of the carbon"},
      {0, 0, -4.4f, 1, "window of the carbon"},
      {6.0f, 0, 0, 2, "window of the nitrogen only"},
      {3.0f, 0, 0, 0, "inside the carbon's contact distance"},
      {cC, 0, 0, 0, "exactly at the contact distance"},
      {4.5f, 0, 0, 0, "exactly at D"},
      {7.5f, 0, 0, 0, "inside the nitrogen's contact distance, beyond D of the others"},
      {0, 3.6f, 0, 0, "window of the carbon, inside the oxygen's contact distance"},
      {0, -13.0f, 0, 0, "near the hydrogen only"},
      {20, 20, 20, 0, "far from all"},
  };
  zx::Solvate01& t = zx::solvate01;
  t.nWatMol = 0;
  t.nWatMolAtAdd01 = 0;
  for (const Water& w : waters) {
    ++t.nWatMol;
    for (const char* name : {"O", "H1", "H2"}) {
      const int k = ++t.nWatMolAtAdd01;
      t.atName[k] = name;
      t.resName[k] = "HOH";
      t.watNumb[k] = t.nWatMol;
      const float dy = name[0] == 'O' ? 0.0f : 0.8f;  // hydrogens of no account
      zx::at3(t.xyz, k)[1] = w.x, zx::at3(t.xyz, k)[2] = w.y + dy, zx::at3(t.xyz, k)[3] = w.z;
    }
  }
  zx::listHeavyAtoms();
  EXPECT_EQ(zx::solvate02.natomMOLnoH, 3);
  EXPECT_EQ(zx::solvate02.natMOLandWatnoH, 3 + t.nWatMol);
  EXPECT_EQ(zx::tagShellWaters(4.5f), 3);
  for (int w = 1; w <= t.nWatMol; ++w)
    EXPECT_EQ(zx::solvate02.waterMolTag[w], waters[w - 1].tag) << waters[w - 1].why;
}

// A small solute wrapped in its shell: the kept waters are those of the windows, each three
// atoms with their names, types, charges and three 1-2 pairs, which the bonded lists turn
// into three bonds; one new chain W; the residue-well segment over the waters stays first
// when the file's segments are read; the shell file.
TEST(WaterShell, ShellAroundASmallSolute) {
  ShellDir s;
  std::vector<SoluteAtom> atoms;
  for (int k = 0; k < 8; ++k)  // a zig-zag of carbons with an N and an O at its ends
    atoms.push_back({"C", 1.27f * float(k), k % 2 == 0 ? 0.0f : 0.8f, 0.3f * float(k), 0.0f});
  atoms.push_back({"N", -1.3f, -0.7f, 0.0f, -0.3f});
  atoms.push_back({"O", 10.2f, 0.1f, 2.5f, -0.5f});
  atoms.push_back({"HC", 1.3f, 1.8f, 0.3f, 0.1f});
  zxtest::setSolute(atoms);
  const int n0 = zx::pdbinfo3a.natom;
  zx::solvbox01.dSHELL = 4.5f;
  zx::solvateMoL01();

  const std::vector<int> kept = keptByShell();
  EXPECT_EQ(kept, keptByAllPairs(4.5f, n0));
  const int nw = int(kept.size());
  ASSERT_GT(nw, 15);
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  ASSERT_EQ(a.natom, n0 + 3 * nw);
  EXPECT_EQ(zx::pdbinfo3b.nres, 1 + nw);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 2);
  EXPECT_EQ(zx::pdbinfo3e.startAtInCha[2], n0 + 1);
  EXPECT_EQ(zx::pdbinfo3e.stopAtInMol[1], a.natom);
  EXPECT_TRUE(zxtest::moleculeTablesHold());
  const zx::Pair1234& p = zx::pair1234;
  for (int k = 0; k < nw; ++k) {
    const int o = n0 + 3 * k + 1, r = 2 + k;
    EXPECT_EQ(zx::pdbinfo3b.startAtInRes[r], o);
    EXPECT_EQ(zx::pdbinfo2.resNameRes[r].str(), "HOH");
    EXPECT_EQ(zx::pdbinfo2.resChain[r].str(), "W");
    const char* names[] = {"O", "H1", "H2"};
    const int partners[3][2] = {{o + 1, o + 2}, {o, o + 2}, {o, o + 1}};
    for (int m = 0; m < 3; ++m) {
      const int i = o + m;
      EXPECT_EQ(zx::pdbinfo2.atomName[i].str(), names[m]);
      EXPECT_EQ(zx::pdbinfo2.ffAtomName[i].str(), m == 0 ? "OW" : "HW");
      EXPECT_EQ(a.atomCharge[i], m == 0 ? -0.834f : 0.417f);
      EXPECT_EQ(zx::pdbinfo2.atomBlockName[i].str(), "WS");
      EXPECT_EQ(zx::pdbinfo2.atomChain[i].str(), "W");
      EXPECT_EQ(zx::moveatom.moveAtomList[i], i);
      ASSERT_EQ(p.nPairL12[i], 2);
      EXPECT_EQ(p.pair12List[p.startPairL12[i]], partners[m][0]);
      EXPECT_EQ(p.pair12List[p.startPairL12[i] + 1], partners[m][1]);
      for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, i)[c], zx::at3(zx::solvate01.xyz, 3 * kept[size_t(k)] - 2 + m)[c]);
    }
  }
  // The bonded lists: three bonds per water, all with hydrogen.
  zx::initMolecTopSeq02();
  EXPECT_EQ(zx::defgeom12.nbond12, 3 * nw);
  EXPECT_EQ(zx::defgeom12.nbond12nH, 0);

  // The segment over the waters, first before those of the residue-well file.
  EXPECT_EQ(zx::restr1rhw02.nRestr1RHWSeg, 1);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[1], 2);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[2], 1 + nw);
  zxtest::put("restrRes1.inp", "RESTRS   1   1\n");
  zx::readRestr1ResHW(1, "restrRes1.inp", 2000, zx::restr1rhw02.nRestr1RHWSeg, zx::restr1rhw01.resEndRestr1RHW);
  EXPECT_EQ(zx::restr1rhw02.nRestr1RHWSeg, 2);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[1], 2);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[3], 1);

  // The shell file: two header records, every atom chain by chain with a TER record after
  // each, END; names in columns 13-16 and element symbols in 77-78, as in the completed
  // molecule, the force-field type and the charge after the coordinates.
  const auto f = zxtest::linesOf(zxtest::slurp("mol.watSheLLXYZ0.pdb"));
  ASSERT_EQ(int(f.size()), 2 + a.natom + 2 + 1);
  EXPECT_EQ(f[0], "PDB: initial molecule + waterSheLL: dSHELL(A): 4.5");
  EXPECT_EQ(f[1], "# nWatMolinSheLL: " + std::to_string(nw));
  const zx::Pdbinfo2& nm = zx::pdbinfo2;
  EXPECT_EQ(f[2 + n0], zx::formatRec("(A6,I5,6X,A4,A1,I4)", "TER   ", n0, nm.resName[n0], nm.atomChain[n0], a.resNumb[n0]));
  const int i = n0 + 2;
  const float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
  EXPECT_EQ(f[size_t(2 + n0 + 1 + 1)], zx::formatRec(fmtShellAtom, "ATOM  ", i, " H1 ", "HOH ", "W", 2, x[1], x[2], x[3], "HW", 0.417f, " H"));
  for (int k = 1; k <= a.natom; ++k) {
    const std::string& l = f[size_t(1 + k + (k > n0 ? 1 : 0))];
    SCOPED_TRACE(l);
    EXPECT_EQ(l.substr(12, 4), std::string(zx::pdbNameColumns(nm.atomName[k]).view()));
    EXPECT_EQ(l[16], ' ');  // no alternate location
    EXPECT_EQ(l.substr(76, 2), std::string(" ") + nm.atomName[k].at(1));
  }
  EXPECT_EQ(f[f.size() - 2].substr(0, 11), zx::formatRec("(A6,I5)", "TER   ", a.natom));
  EXPECT_EQ(f.back(), "END");
  EXPECT_NE(s.dir.log().find("solvateMoL01: finish!:\n"), std::string::npos);
}

// A thinner setting makes a 3.3 Å shell (and -mn prefixes the file); a solute that keeps
// no water still gets the empty chain and the segment (nres0 + 1, nres0).
TEST(WaterShell, ThinShellAndNoWater) {
  {
    ShellDir s;
    zxtest::setSolute({{"C", 0, 0, 0}});
    zx::solvbox01.dSHELL = 2.0f;
    zx::filedat08.molName = "abc";
    zx::filedat08.nMolNameLett = 3;
    zx::solvateMoL01();
    EXPECT_NE(s.dir.log().find("solvateMoL01: make hydrSHELL(A): 3.3 fileWATBOX0:"),
              std::string::npos);
    EXPECT_EQ(zxtest::linesOf(zxtest::slurp("abc.watSheLLXYZ0.pdb"))[0],
              "PDB: initial molecule + waterSheLL: dSHELL(A): 3.3");
    const std::vector<int> kept = keptByShell();
    EXPECT_EQ(kept, keptByAllPairs(3.3f, 1));
    for (int w : kept) {
      const float d = dist(zx::at3(zx::solvate01.xyz, 3 * w - 2), zx::at3(zx::pdbinfo4.atomXYZ, 1));
      EXPECT_GT(d, 3.15f);
      EXPECT_LT(d, 3.3f);
    }
  }
  // A hydrogen alone keeps no water.
  ShellDir s;
  zxtest::setSolute({{"H", 0, 0, 0}});
  zx::solvbox01.dSHELL = 4.5f;
  zx::solvateMoL01();
  EXPECT_EQ(zx::pdbinfo3a.natom, 1);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 2);
  EXPECT_EQ(zx::pdbinfo3e.startAtInCha[2], 2);
  EXPECT_EQ(zx::pdbinfo3e.stopAtInCha[2], 1);
  EXPECT_EQ(zx::restr1rhw02.nRestr1RHWSeg, 1);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[1], 2);
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[2], 1);
  EXPECT_TRUE(zxtest::moleculeTablesHold());
}

// Solute heavy atoms and tiled oxygens beyond 10000 entries: the search is not bounded by
// the atom capacity (eight carbons at the corners of a 60 Å cube, 4 × 4 × 4 copies).
TEST(WaterShell, SearchBeyondTheAtomCapacity) {
  ShellDir s;
  std::vector<SoluteAtom> corners;
  for (int k = 0; k < 8; ++k)
    corners.push_back({"C", 60.0f * float(k & 1), 60.0f * float((k >> 1) & 1), 60.0f * float(k >> 2)});
  zxtest::setSolute(corners);
  const int n0 = 8;
  zx::solvbox01.dSHELL = 4.5f;
  zx::solvateMoL01();
  EXPECT_GT(zx::solvate02.natMOLandWatnoH, 10000);
  const std::vector<int> kept = keptByShell();
  EXPECT_EQ(kept, keptByAllPairs(4.5f, n0));
  EXPECT_GT(kept.size(), 8u * 5u);  // about 8 waters in each 250 Å³ window
}

// The heavy-atom list stops at its capacity; so do the appends, before a store, when the
// waters would pass the residue capacity.
TEST(WaterShell, CapacityStops) {
  {
    zxtest::RunDir dir;
    std::vector<SoluteAtom> many(7000, SoluteAtom{"C", 0, 0, 0});
    zxtest::setSolute(many);
    zx::Solvate01& t = zx::solvate01;
    t.nWatMolAtAdd01 = 3 * 14999;
    for (int k = 1; k <= t.nWatMolAtAdd01; ++k) t.atName[k] = (k % 3 == 1) ? "O" : "H1";
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::listHeavyAtoms(); }), zx::exitFatal);
    EXPECT_EQ(zxtest::linesOf(dir.out()).back(),
              "Error:solvateMoL01: ERROR! natMOLandWatnoHMAX is Small: 21666 increase "
              "param:natMOLandWatnoHMAX !");
    EXPECT_EQ(zx::solvate02.natMOLandWatnoH, 21665);
  }
  ShellDir s;
  zxtest::setSolute({{"C", 0, 0, 0}, {"O", 1.2f, 0, 0}});
  zx::pdbinfo3b.nres = zx::nresMAX - 2;
  zx::solvbox01.dSHELL = 4.5f;
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::solvateMoL01(); }), zx::exitFatal);
  const std::string last = zxtest::linesOf(s.dir.out()).back();
  EXPECT_EQ(last, "Error:solvateMoL01: the water shell of 4.5 A ($SolvateExWat 4.5) keeps 12 waters: with the 2 atoms "
                  "in 1998 residues before it that makes 38 atoms in 2010 residues, more than the 2000 residues this "
                  "program holds; a shell of 3.6 A fits ($SolvateExWat 3.6)");
  EXPECT_EQ(zx::pdbinfo3a.natom, 2);
  // the shell it names fits, and the next thicker one does not
  for (const float D : {3.6f, 3.7f}) {
    ShellDir again;
    zxtest::setSolute({{"C", 0, 0, 0}, {"O", 1.2f, 0, 0}});
    zx::pdbinfo3b.nres = zx::nresMAX - 2;
    zx::solvbox01.dSHELL = D;
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::solvateMoL01(); }), D < 3.65f ? -1 : zx::exitFatal) << D;
  }
}

// A tiling that will not fit stops before it starts, with the waters it needs, the
// capacity and the thickest shell that fits: two carbons 100 A apart in x and y need a box
// of about 0.0334 waters per A^3 of (100 + 2D)^2 x 2D; a cube of 140 A fits no shell; 9000
// heavy atoms beside the waters pass the search's list first.
TEST(WaterShell, TilingPastItsCapacityStopsWithTheShellThatFits) {
  struct Case {
    std::vector<SoluteAtom> atoms;
    float D;
    std::string error, advice;
  };
  std::vector<SoluteAtom> crowd(9000, SoluteAtom{"C", 0, 0, 0});
  crowd.push_back({"C", 100, 100, 0});
  const std::vector<Case> cases = {
      {{{"C", 0, 0, 0}, {"C", 100, 100, 0}}, 20.0f,
       "Error:solvateMoL01: the water box tiled over the molecule needs ", "; a shell of "},
      {{{"C", 0, 0, 0}, {"C", 140, 140, 140}}, 3.3f,
       "Error:solvateMoL01: the water box tiled over the molecule needs ", "; no shell of 3.3 A or more fits"},
      {crowd, 12.5f, "Error:solvateMoL01: the water search needs 9001 solute heavy atoms and ", "; a shell of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ShellDir s;
    zxtest::setSolute(c.atoms);
    zx::solvbox01.dSHELL = c.D;
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::solvateMoL01(); }), zx::exitFatal);
    const std::string e = zxtest::linesOf(s.dir.out()).back();
    ASSERT_EQ(e.rfind(c.error, 0), 0u) << e;
    EXPECT_NE(e.find(c.advice), std::string::npos) << e;
    EXPECT_NE(e.find(c.error.find("search") != std::string::npos ? "more than the 21665 entries it holds: the box"
                                                                 : "more than the 14999 waters it holds: the box"),
              std::string::npos)
        << e;
    EXPECT_EQ(zx::solvate01.nWatMol, 0);  // stopped before the tiling
    EXPECT_EQ(zx::pdbinfo3a.natom, int(c.atoms.size()));
    const size_t at = e.find("($SolvateExWat ");
    if (c.advice != "; a shell of ") continue;
    ASSERT_NE(at, std::string::npos) << e;
    // The shell advised fits, 0.1 A more does not.
    const float fit = std::stof(e.substr(at + 15));
    const int nHeavy = int(c.atoms.size());
    auto fits = [&](float d) {
      float low[4], high[4];
      int nBox[4];
      float lo[4] = {0, 1e10f, 1e10f, 1e10f}, hi[4] = {0, -1e10f, -1e10f, -1e10f};
      for (int i = 1; i <= zx::pdbinfo3a.natom; ++i)
        for (int k = 1; k <= 3; ++k) {
          lo[k] = std::fmin(lo[k], zx::at3(zx::pdbinfo4.atomXYZ, i)[k]);
          hi[k] = std::fmax(hi[k], zx::at3(zx::pdbinfo4.atomXYZ, i)[k]);
        }
      for (int k = 1; k <= 3; ++k) {
        low[k] = lo[k] - d;
        high[k] = hi[k] + d;
        nBox[k] = int((high[k] - low[k]) / zx::watBoxEdge + 1.0f);
      }
      const int n = zx::tiledWaterCount(low, high, nBox);
      return n < zx::nWaterMolMAX && nHeavy + n < zx::natMOLandWatnoHMAX;
    };
    EXPECT_GT(fit, 3.3f);
    EXPECT_LT(fit, c.D);
    EXPECT_TRUE(fits(fit)) << fit;
    EXPECT_FALSE(fits(fit + 0.1f)) << fit;
  }
}

}  // namespace
