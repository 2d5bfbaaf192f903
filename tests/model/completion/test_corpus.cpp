// Twenty real chains as other programs write them (ATOM records only: no header, no SSBOND,
// no TER, no END), each completed with the single energy: what a user relies on, checked
// against the input itself and against geometry computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "model/input/chainGaps.h"
#include "model/input/readPDB05.h"
#include "records/energyTotals.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;
using Lines = std::vector<std::string>;

struct InputAtom {
  int residue;       // 1.. in file order
  std::string name;  // columns 13-16, blanks removed
  std::string xyz;   // columns 31-54 as written
  double x[3];
};

std::vector<InputAtom> inputAtoms(const std::string& pdb) {
  std::vector<InputAtom> atoms;
  std::stringstream in(pdb);
  std::string last;
  int residue = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.compare(0, 4, "ATOM") != 0) continue;
    if (l.substr(21, 6) != last) ++residue;
    last = l.substr(21, 6);
    InputAtom a{residue, "", l.substr(30, 24), {}};
    for (char c : l.substr(12, 4))
      if (c != ' ') a.name += c;
    for (int k = 0; k < 3; ++k) a.x[k] = std::stod(l.substr(30 + 8 * size_t(k), 8));
    atoms.push_back(a);
  }
  return atoms;
}

// The disulfides by geometry: pairs of cysteine SG atoms of two residues closer than 2.5 Å
// (residue numbers; some of these files write an atom twice).
std::set<std::pair<int, int>> geometricBridges(const std::vector<InputAtom>& atoms) {
  std::vector<const InputAtom*> sg;
  for (const InputAtom& a : atoms)
    if (a.name == "SG") sg.push_back(&a);
  std::set<std::pair<int, int>> pairs;
  for (size_t p = 0; p < sg.size(); ++p)
    for (size_t q = p + 1; q < sg.size(); ++q) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += (sg[p]->x[k] - sg[q]->x[k]) * (sg[p]->x[k] - sg[q]->x[k]);
      if (std::sqrt(s) < 2.5 && sg[p]->residue != sg[q]->residue) pairs.insert({sg[p]->residue, sg[q]->residue});
    }
  return pairs;
}

bool bonded12(int i, int j) {
  const zx::Pair1234& p = zx::pair1234;
  for (int k = p.startPairL12[i]; k < p.startPairL12[i] + p.nPairL12[i]; ++k)
    if (p.pair12List[k] == j) return true;
  return false;
}

class Corpus : public zxtest::CompletionRunTest {};

TEST_F(Corpus, EachChainCompletedAsDeposited) {
  const std::filesystem::path dir = zxtest::testDataPath("model/corpus");
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().extension() == ".pdb") files.push_back(f.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 20u);
  int nContacts = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    zxtest::freshProgramState();
    const std::string pdb = slurp(file.string().c_str());
    const std::vector<InputAtom> in = inputAtoms(pdb);
    const Run r = run(pdb, "$engCalc\n");
    ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
    const zx::Pdbinfo3a& a = zx::pdbinfo3a;
    const zx::Pdbinfo2& n = zx::pdbinfo2;

    // the end of the file closes the chain: the Input line counts it
    bool inputLine = false;
    for (const std::string& l : r.out)
      inputLine = inputLine || (l.rfind("Input: in.pdb: ", 0) == 0 && l.find(" in 0 chains") == std::string::npos);
    EXPECT_TRUE(inputLine);

    // every deposited atom at its position, in its residue
    std::map<std::pair<int, std::string>, int> modelAtom;  // (residue, coordinates as written) -> atom
    for (int i = 1; i <= a.natom; ++i) {
      const float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
      modelAtom[{a.resNumb[i], zx::formatRec("(3F8.3)", x[1], x[2], x[3])}] = i;
    }
    for (const InputAtom& d : in) ASSERT_TRUE(modelAtom.count({d.residue, d.xyz})) << d.name << " of residue " << d.residue;

    // the S-S bonds are the bridges of the geometry
    std::set<std::pair<int, int>> bonds;
    for (int b = 1; b <= zx::ssbond01.nSSbonds; ++b) {
      const int i = zx::ssbond01.ssBondList[b][1], j = zx::ssbond01.ssBondList[b][2];
      EXPECT_TRUE(bonded12(i, j));
      bonds.insert({std::min(a.resNumb[i], a.resNumb[j]), std::max(a.resNumb[i], a.resNumb[j])});
    }
    EXPECT_EQ(bonds, geometricBridges(in));  // none here: these chains are intracellular

    // a finite energy
    EXPECT_TRUE(std::isfinite(zx::enforceft.ePOTENT));
    EXPECT_LT(std::fabs(zx::enforceft.ePOTENT), 1.0e5f);

    // every contact under 1.0 A between atoms that are not bonded is warned about by name
    const Lines log = linesOf(slurp("Tuvrak.out"));
    for (int i = 1; i <= a.natom; ++i)
      for (int j = i + 1; j <= a.natom; ++j) {
        const float d = zx::atomDistance(i, j);
        if (!(d < 1.0f) || bonded12(i, j)) continue;
        ++nContacts;
        const std::string t = zx::lengthText(d), ni(n.atomName[i].trimmed()), nj(n.atomName[j].trimmed());
        bool warned = false;
        for (const std::string& l : log)
          warned = warned || (l.rfind("WARNING!", 0) == 0 && l.find(" " + t + " A") != std::string::npos &&
                              l.find(" " + ni + " of ") != std::string::npos && l.find(" " + nj + " of ") != std::string::npos);
        EXPECT_TRUE(warned) << ni << " " << i << " - " << nj << " " << j << " " << t << " A";
      }

    // the written structure reads back whole, chains and all
    int written = 0;
    for (const std::string& l : linesOf(slurp("molAllAtXYZ.pdb"))) written += l.rfind("ATOM", 0) == 0;
    const int natom = a.natom, nCha = zx::pdbinfo3e.nCha;
    EXPECT_EQ(written, natom);
    zx::openUnit(zx::kanal00.kanalRunOut, "readBack.out", "unknown");
    testing::internal::CaptureStdout();
    zx::readPDB05("molAllAtXYZ.pdb", zx::atomMAX, zx::nresMAX, 1);
    testing::internal::GetCapturedStdout();
    zx::closeUnit(zx::kanal00.kanalRunOut);
    EXPECT_EQ(zx::pdbinfo3a.natom, natom);
    EXPECT_EQ(zx::pdbinfo3e.nCha, nCha);
  }
  RecordProperty("contacts_under_1A", nContacts);
}

}  // namespace
