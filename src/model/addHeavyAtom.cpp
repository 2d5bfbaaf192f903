/*
 * Completes the residues whose heavy atoms are missing. Each such residue in a chain is rebuilt
 * from its library fragment, which is placed on the input N, CA, C. The rebuilt residue keeps the
 * input backbone coordinates and takes the fragment's positions for the other atoms. The work-set
 * arrays are rewritten in place under a running renumbering shift, so saveWorkSet must copy them
 * first and buildResidue must fill frag before a residue's atoms are copied. Close contacts of
 * rebuilt atoms are then reported and molAddHvyAt.pdb is written.
 */
#include "model/addHeavyAtom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "math/frames.h"
#include "math/vector3.h"
#include "model/getXYZaaSeqFiPsi.h"
#include "model/pdbAtomName.h"
#include "model/zmcoord01.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtAtomRec = "(A6,1X,I4,1X,A4,1X,A4,A1,I4,4X,3F8.3)";
const double minContact = 2.0;  // Å: a rebuilt atom closer than this to another residue is reported
// One line of four points, three coordinates each: the N, CA, C, O of the fragment or of the
// input.
const char* const fmtRefXYZ = "(4(3f7.2),1x)";
// Slot 0 is empty for the 1-based k. Names match as prefixes, so "C " takes C but not CA or CB.
const char* const backboneNames[4 + 1] = {"", "N ", "CA", "C ", "O "};

// none marks a residue in no chain, which is never rebuilt.
enum class ChainPos { none, first, inner, last };

// The work set as read, by old atom number.
struct SavedWorkSet {
  Text<4> atomName[atomMAX + 1];
  Text<8> atomNameEx[atomMAX + 1];
  Text<4> resName[atomMAX + 1];
  Text<8> resNameEx[atomMAX + 1];
  float xyz[3 * (atomMAX + 1)];
};

// The library fragment of one residue and the new atoms taken from it.
struct Fragment {
  int nat;
  float xyz[3 * (natzmcMAX + 1)];
  float charge[natzmcMAX + 1];
  Text<4> names[natzmcMAX + 1];
  Text<2> ffTypes[natzmcMAX + 1];
  int startAtInRes[2 + 1];
  Conn5 conn[natzmcMAX + 1];
  // The taken atoms: neither dummies nor hydrogens, plus OXT in a last residue.
  int nNew;
  Text<4> newName[natzmcMAX + 1];
  float newXYZ[3 * (natzmcMAX + 1)];
};

thread_local SavedWorkSet saved;
thread_local Fragment frag;
thread_local int rebuiltAtom[atomMAX + 1];  // 1: placed from the superposed fragment

bool startsWith(const Text<4>& name, std::string_view s) { return name.view().substr(0, s.size()) == s; }

void chainPositions(ChainPos* pos) {
  const Pdbinfo3e& e = pdbinfo3e;
  for (int r = 1; r <= addh02.nres_nh; ++r) pos[r] = ChainPos::none;
  for (int c = 1; c <= e.nCha; ++c)
    for (int r = e.startResInCha[c]; r <= e.stopResInCha[c]; ++r) {
      if (r < 1 || r > addh02.nres_nh) continue;
      pos[r] = r == e.stopResInCha[c] ? ChainPos::last
               : r == e.startResInCha[c] ? ChainPos::first
                                         : ChainPos::inner;
    }
}

void saveWorkSet() {
  for (int i = 1; i <= addh02.natom_nh; ++i) {
    saved.atomName[i] = addh01.atomName_nh[i];
    saved.atomNameEx[i] = addh01.atomNameEx_nh[i];
    saved.resName[i] = addh01.resName_nh[i];
    saved.resNameEx[i] = addh01.resNameEx_nh[i];
    for (int k = 1; k <= 3; ++k) at3(saved.xyz, i)[k] = float(at3(addh03.atomXYZ_nh, i)[k]);
  }
}

[[noreturn]] void stopBackbone(int nA, int nB, const int* refB, int nRefB) {
  writeLog("WARNING! Missing BackBone Atoms ! ", " nrefAt0,nrefAt1,nrefAtMAX:", nA, nB, 4);
  std::string numbers = " refAtNumb1():";
  for (int k = 1; k <= nRefB; ++k) numbers += freeRec(refB[k]);
  writeLog(numbers);
  std::string names;
  for (int k = 1; k <= nRefB && k <= 6; ++k) names += std::string(saved.atomName[refB[k]].view());
  writeFmt(kanal00.kanalRunOut, "(a12,a)", " refAtNames:", names);
  writeFmt(kanal00.kanalRunOut, "(a25,6a4)", "refAtNames(EXpect):", "N   ", "CA  ", "C   ", "O   ");
  writeLog("FATAL ERROR: program ABorted!!");
  writeLog("WARNING!check atoms with EQUAL names in the RES in INit.pdb!");
  writeErrorRecord(" (-c file) has ATOMs missing in the molTopLIB:qz*.dat files",
                   " or (-c file) has ATOMs with EQUAL names in the same RES ");
  writeErrorRecord(" see (-o file runOut ) for details ");
  stopFatal();
}

float carbonylLength(const float* c, const float* o) {
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (o[k] - c[k]) * (o[k] - c[k]);
  return std::sqrt(s);
}

// The second carboxyl oxygen: in the CA-C-O plane of the input, on the outward bisector of
// CA-C-O, at the library C-O length. (The fragment's next-residue N lies where the input O may
// already be, whatever the input psi.)
void placeOxt(const float* ca, const float* c, const float* o, float len, float* oxt) {
  float u[4], w[4], e[4];
  for (int k = 1; k <= 3; ++k) {
    u[k] = ca[k] - c[k];
    w[k] = o[k] - c[k];
  }
  vectornrm1(u);
  vectornrm1(w);
  for (int k = 1; k <= 3; ++k) e[k] = u[k] + w[k];
  vectornrm1(e);
  for (int k = 1; k <= 3; ++k) oxt[k] = c[k] - len * e[k];
}

// Builds the fragment of residue r, superposes it on the input N, CA, C and collects the new
// atoms. refB(1..4): the input N, CA, C, O (old numbers).
void buildResidue(int r, ChainPos pos, int* refB) {
  // A single-residue fragment built from these fixed angles, not from the input conformation;
  // hence the contact warnings later.
  Text<4> names[2 + 1] = {"", addh01.resNameRes_nh[r], ""};
  float fiPsi[6 + 1] = {0.0f, 0.0f, 180.0f, 180.0f, 180.0f, 180.0f, 180.0f};
  getXYZaaSeqFiPsi(1, names, fiPsi, frag.nat, frag.xyz, frag.charge, frag.names, frag.ffTypes,
                   frag.startAtInRes, frag.conn);

  const int first = addh02.startAtInRes_nh[r], last = addh02.stopAtInRes_nh[r];
  int refA[4 + 1] = {}, nA = 0, nB = 0;
  thread_local int listB[atomMAX + 1];
  // refA keeps the last matching fragment atom. Every matching input atom is appended to listB,
  // and nA and nB count all matches over the four names.
  for (int k = 1; k <= 4; ++k) {
    for (int a = 1; a <= frag.nat; ++a)
      if (startsWith(frag.names[a], backboneNames[k])) refA[k] = a, ++nA;
    for (int a = first; a <= last; ++a)
      if (startsWith(saved.atomName[a], backboneNames[k])) {
        ++nB;
        listB[nB] = a;
        refB[k] = a;
      }
  }
  writeLog("addHeavyAtom: res,startAtInRes_nh(ir),stopAtInRes_nh(ir):", r, first, last);
  // Any total other than 4 stops the run; e.g. a duplicated O in the input gives nB = 5.
  if (nB != 4 || nA != 4) stopBackbone(nA, nB, listB, nB);
  // listB follows the order of k, so with one match per name refB[1..4] are N, CA, C, O.
  for (int k = 1; k <= 4; ++k) refB[k] = listB[k];
  writeLog("addHeavyAtom: refAt0:", refA[1], refA[2], refA[3], refA[4]);
  writeLog("addHeavyAtom: refAtXYZ0:");
  const float* fa[5];
  const float* fb[5];
  for (int k = 1; k <= 4; ++k) {
    fa[k] = at3(frag.xyz, refA[k]);
    fb[k] = at3(saved.xyz, refB[k]);
  }
  writeFmt(kanal00.kanalRunOut, fmtRefXYZ, fa[1][1], fa[1][2], fa[1][3], fa[2][1], fa[2][2],
           fa[2][3], fa[3][1], fa[3][2], fa[3][3], fa[4][1], fa[4][2], fa[4][3]);
  writeLog("addHeavyAtom: refAt1:", refB[1], refB[2], refB[3], refB[4]);
  writeLog("addHeavyAtom: refAtXYZ1:");
  writeFmt(kanal00.kanalRunOut, fmtRefXYZ, fb[1][1], fb[1][2], fb[1][3], fb[2][1], fb[2][2],
           fb[2][3], fb[3][1], fb[3][2], fb[3][3], fb[4][1], fb[4][2], fb[4][3]);

  // new atoms in fragment order; the last residue also takes the cap's first dummy as OXT
  frag.nNew = 0;
  // The fourth DU atom becomes OXT, and only in a chain's last residue.
  int nDummy = 0;
  thread_local float tmp[3 * (natzmcMAX + 1)];
  for (int a = 1; a <= frag.nat; ++a) {
    const Text<4>& nm = frag.names[a];
    bool take = !startsWith(nm, "DU") && !startsWith(nm, "H");
    Text<4> newName = nm;
    if (startsWith(nm, "DU") && ++nDummy == 4 && pos == ChainPos::last) {
      take = true;
      newName = "OXT ";
    }
    if (!take) continue;
    ++frag.nNew;
    frag.newName[frag.nNew] = newName;
    for (int k = 1; k <= 3; ++k) at3(tmp, frag.nNew)[k] = at3(frag.xyz, a)[k];
  }
  // tmp holds the taken atoms in fragment coordinates; newXYZ receives them carried from the
  // fragment's N, CA, C onto the input's.
  rotmolby3p(fa[1], fa[2], fa[3], fa[2], frag.nNew, tmp, fb[1], fb[2], fb[3], fb[2], frag.newXYZ);
  for (int k = 1; k <= frag.nNew; ++k)
    if (frag.newName[k] == "OXT ") placeOxt(fb[2], fb[3], fb[4], carbonylLength(fa[3], fa[4]), at3(frag.newXYZ, k));
}

// Called before each residue is written, so every index j stays within atomMAX.
void checkAtomRoom(int n) {
  if (n <= atomMAX) return;
  writeLog("ERROR!: addHeavyAtom: Too much atoms after completion: natom >", atomMAX,
           "       increase parameter (atomMAX) in xyzPDBsize");
  writeErrorRecord(" (-c file) with completed heavy atoms has to much atoms, increase parameter (atomMAX)",
                   " in xyzPDBsize file ");
  stopFatal();
}

// A rebuilt atom (laid in extended form) closer than minContact to an atom of another
// residue: one warning per pair, so that the user knows to minimise.
void warnRebuiltContacts() {
  const Addh01& n1 = addh01;
  const Addh02& n2 = addh02;
  for (int j = 1; j <= n2.natom_nh; ++j) {
    if (rebuiltAtom[j] == 0) continue;
    const double* xj = at3(addh03.atomXYZ_nh, j);
    for (int k = 1; k <= n2.natom_nh; ++k) {
      if (n2.resNumb_nh[k] == n2.resNumb_nh[j] || (rebuiltAtom[k] == 1 && k < j)) continue;
      const double* xk = at3(addh03.atomXYZ_nh, k);
      double s = 0.0;
      for (int c = 1; c <= 3; ++c) s += (xk[c] - xj[c]) * (xk[c] - xj[c]);
      if (!(s < minContact * minContact)) continue;
      writeLog("WARNING! addHeavyAtom: rebuilt atom ", n1.atomName_nh[j].trimmed(), " ", n1.resName_nh[j].trimmed(),
               n2.resNumb_nh[j], " lies ", formatRec("(f4.2)", std::sqrt(s)), " A from atom ", n1.atomName_nh[k].trimmed(),
               " ", n1.resName_nh[k].trimmed(), n2.resNumb_nh[k], ": minimise the structure");
    }
  }
}

// "molAddHvyAt.pdb": the chains in order, each closed by a TER record.
void writeMolAddHvyAt() {
  const Pdbinfo3e& e = pdbinfo3e;
  const Addh02& n2 = addh02;
  openUnit(molFileUnit, "molAddHvyAt.pdb", "replace");
  writeFmt(molFileUnit, "(a36)", "REMARK: molec.pdb + added HeavyAtoms");
  // Starting from max(next, chain start) keeps an atom already written from being repeated.
  int next = 1;
  auto writeAtom = [](int i) {
    const double* x = at3(addh03.atomXYZ_nh, i);
    writeFmt(molFileUnit, fmtAtomRec, "ATOM  ", i, pdbNameColumns(addh01.atomName_nh[i]), addh01.resName_nh[i],
             addh01.atomChain_nh[i], addh02.resNumb_nh[i], x[1], x[2], x[3]);
  };
  for (int c = 1; c <= e.nCha; ++c) {
    const int r0 = e.startResInCha[c], r1 = e.stopResInCha[c];
    // A chain with an empty or out-of-range residue span is skipped.
    if (r1 < r0 || r0 < 1 || r1 > n2.nres_nh) continue;
    const int last = n2.stopAtInRes_nh[r1];
    for (int i = std::max(next, n2.startAtInRes_nh[r0]); i <= last; ++i) writeAtom(i);
    writePdbTerRecord(molFileUnit, last, addh01.resName_nh[last], addh01.atomChain_nh[last], addh02.resNumb_nh[last]);
    next = last + 1;
  }
  for (int i = next; i <= n2.natom_nh; ++i) writeAtom(i);  // atoms in no chain
  writeFmt(molFileUnit, "(a6)", "ENDMOL");
  closeUnit(molFileUnit);
}

}  // namespace

void addHeavyAtom() {
  Addh01& n1 = addh01;
  Addh02& n2 = addh02;
  saveWorkSet();
  const int natOld = n2.natom_nh;
  thread_local ChainPos pos[nresMAX + 1];
  chainPositions(pos);
  // s counts the atoms added so far: old atom i of residue r becomes i + s.
  int s = 0;
  for (int r = 1; r <= n2.nres_nh; ++r) {
    const int first = n2.startAtInRes_nh[r], last = n2.stopAtInRes_nh[r];
    // Only chain residues whose input heavy-atom count differs from the library's are rebuilt.
    const bool rebuild = pos[r] != ChainPos::none && pdbinfo3b.atHvyNbInRes[r] != zmatrix05.nHvyAtinres[r];
    int nAdd = 0;
    int refB[4 + 1] = {};
    if (rebuild) {
      writeLog("WARNING! addHeavyAtom: Miss heavy At in resN:", r, " atPDB, atZMlib:",
               pdbinfo3b.atHvyNbInRes[r], zmatrix05.nHvyAtinres[r]);
      buildResidue(r, pos[r], refB);
      // Fragment atoms minus the input's atoms, which may be negative.
      nAdd = frag.nNew - (last - first + 1);
    }
    // E.g. s = 2, old atoms 10..15 and 9 new atoms: nAdd = 3, so the new numbers are 12..20.
    const int newFirst = first + s, newLast = last + s + nAdd;
    checkAtomRoom(newLast);
    const Text<8> tagged = saved.resNameEx[first];
    // Characters 5..8 of the first old atom's extended residue name, appended to the rebuilt
    // names.
    const std::string tag(tagged.view().substr(4, 4));
    for (int j = newFirst; j <= newLast; ++j) {
      const int k = j - newFirst + 1;
      double* x = at3(addh03.atomXYZ_nh, j);
      if (!rebuild) {
        const int old = j - s;
        rebuiltAtom[j] = 0;
        n1.atomName_nh[j] = saved.atomName[old];
        n1.atomNameEx_nh[j] = saved.atomNameEx[old];
        n1.resNameEx_nh[j] = saved.resNameEx[old];
        for (int c = 1; c <= 3; ++c) x[c] = double(at3(saved.xyz, old)[c]);
      } else {
        const Text<4>& nm = frag.newName[k];
        n1.atomName_nh[j] = nm;
        n1.atomNameEx_nh[j] = Text<8>(std::string(nm.view()) + tag);
        n1.resNameEx_nh[j] = Text<8>(std::string(n1.resNameRes_nh[r].view()) + tag);
        int ref = 0;
        // The backbone keeps the input coordinates; other atoms take the superposed fragment's and
        // are flagged as rebuilt.
        if (nm.view().substr(0, 3) == "N  ") ref = refB[1];
        if (nm.view().substr(0, 3) == "CA ") ref = refB[2];
        if (nm.view().substr(0, 3) == "C  ") ref = refB[3];
        if (nm.view().substr(0, 3) == "O  ") ref = refB[4];
        const float* src = ref > 0 ? at3(saved.xyz, ref) : at3(frag.newXYZ, k);
        for (int c = 1; c <= 3; ++c) x[c] = double(src[c]);
        rebuiltAtom[j] = ref > 0 ? 0 : 1;
      }
      n1.resName_nh[j] = n1.resNameRes_nh[r];
      n2.resNumb_nh[j] = r;
      n1.atomChain_nh[j] = n1.resChain_nh[r];
      n2.realAtomFlag_nh[j] = 1;
    }
    // The start shifts by the previous s and the stop by the updated s, so the stop includes nAdd.
    n2.startAtInRes_nh[r] += s;
    s += nAdd;
    n2.stopAtInRes_nh[r] += s;
  }
  n2.natom_nh = natOld + s;
  // The entry after the last residue marks one past the last atom.
  n2.startAtInRes_nh[n2.nres_nh + 1] = n2.natom_nh + 1;
  warnRebuiltContacts();
  writeLog(" Finish addHeavyAtom !");
  writeMolAddHvyAt();
}

}  // namespace zx
