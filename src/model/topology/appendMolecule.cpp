/*
 * Appends residues, atoms and one chain to the molecule held in the global pdbinfo, pair1234 and
 * moveatom records. A caller checks room with checkAppendRoom (stops) or appendFits (tests), opens
 * each residue with beginAppendedResidue, adds its atoms with appendAtom and closes it with
 * endAppendedResidue, then records the chain once with appendChainToLastMolecule. appendAtom joins
 * the residue numbered pdbinfo3b.nres, so a residue must be opened before its atoms. Each new atom
 * is also made movable, and its 1-2 partners are packed after the last atom's run, which used12
 * locates.
 */
#include "model/topology/appendMolecule.h"

#include <string>

#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// Entries the packed 1-2 list holds now: the runs end with that of the last atom.
int used12() {
  const int n = pdbinfo3a.natom;
  // Example: a last run starting at 40 with 3 entries gives 42 used. With no atoms the list is
  // empty.
  return n >= 1 ? pair1234.startPairL12[n] + pair1234.nPairL12[n] - 1 : 0;
}

// Logs the limit and the count it would reach, writes the error record, then stops.
void roomStop(std::string_view who, const std::string& what, std::string_view capName, int cap,
              int reach) {
  const std::string text = std::string(who) + ":ERROR:" + what + " >" + std::string(capName) + ":";
  writeLog(text, cap, " would be reached:", reach);
  writeErrorRecord(text, cap, " would be reached:", reach);
  stopFatal();
}

}  // namespace

bool appendFits(int nAtom, int nRes, int nPair12) {
  // Applies the same limits as checkAppendRoom but only tests them, counting one new chain.
  return pdbinfo3a.natom + nAtom <= atomMAX && moveatom.nmoveatom + nAtom <= atomMAX &&
         pdbinfo3b.nres + nRes <= nresMAX && pdbinfo3e.nCha + 1 <= nresMAX && used12() + nPair12 <= np12MAX;
}

void checkAppendRoom(std::string_view who, std::string_view shell, int nAtom, int nRes,
                     int nPair12) {
  // Limits are tested in order, and the first one exceeded stops the run.
  const std::string mol = "(mainMOL+" + std::string(shell) + ")";
  const int natom = pdbinfo3a.natom + nAtom;
  if (natom > atomMAX) roomStop(who, "natom " + mol, "natomMAX", atomMAX, natom);
  const int nmove = moveatom.nmoveatom + nAtom;
  if (nmove > atomMAX) roomStop(who, "nmoveatom " + mol, "natomMAX", atomMAX, nmove);
  const int nres = pdbinfo3b.nres + nRes;
  if (nres > nresMAX) roomStop(who, mol + " nres", "nresMAX", nresMAX, nres);
  const int nCha = pdbinfo3e.nCha + 1;
  if (nCha > nresMAX) roomStop(who, mol + " nChain", "nresMAX", nresMAX, nCha);
  const int n12 = used12() + nPair12;
  if (n12 > np12MAX) roomStop(who, mol + " 1-2 pairs", "np12MAX", np12MAX, n12);
}

void beginAppendedResidue(const Text<4>& resName, char chain) {
  Pdbinfo3b& b = pdbinfo3b;
  const int r = ++b.nres;
  b.startAtInRes[r] = pdbinfo3a.natom + 1;
  // The residue starts empty, with its stop one below its start until endAppendedResidue closes
  // it.
  b.stopAtInRes[r] = pdbinfo3a.natom;
  b.atHvyNbInRes[r] = 1;
  pdbinfo2.resNameRes[r] = resName;
  pdbinfo2.resListSeq[r] = Text<6>(resName.view());
  pdbinfo2.resChain[r] = Text<1>(std::string_view(&chain, 1));
  pdbinfo3c.resLoopFlag[r] = 0;
}

int appendAtom(const Text<4>& atomName, const Text<2>& ffType, const Text<4>& blockName,
               float charge, const float* xyz, std::initializer_list<int> partners12) {
  Pdbinfo3a& a = pdbinfo3a;
  Pdbinfo2& n = pdbinfo2;
  Pair1234& p = pair1234;
  // Taken before natom grows, since used12 reads the run of the current last atom.
  const int start12 = used12() + 1;
  const int i = ++a.natom;
  const int r = pdbinfo3b.nres;
  for (int k = 1; k <= 3; ++k) at3(pdbinfo4.atomXYZ, i)[k] = xyz[k];
  n.atomName[i] = atomName;
  n.atomNameEx[i] = Text<8>(atomName.view());
  n.resName[i] = n.resNameRes[r];
  n.resNameEx[i] = Text<8>(n.resNameRes[r].view());
  n.atomChain[i] = n.resChain[r];
  n.ffAtomName[i] = ffType;
  n.atomBlockName[i] = blockName;
  a.resNumb[i] = r;
  a.atomNumb[i] = i;
  a.atomCharge[i] = charge;
  a.atomCharge0[i] = charge;
  pdbinfo3c.realAtomFlag[i] = 1;

  p.startPairL12[i] = start12;
  // The partners are stored as given, in order, at start12 onward.
  p.nPairL12[i] = int(partners12.size());
  int q = start12;
  for (int j : partners12) p.pair12List[q++] = j;

  Moveatom& m = moveatom;
  // Every appended atom is also appended to the movable list, with a copy of its coordinates.
  const int k = ++m.nmoveatom;
  m.moveAtomList[k] = i;
  m.mvFlag[i] = 1;
  for (int c = 1; c <= 3; ++c) at3(moveatom2.moveAtomXYZ, k)[c] = xyz[c];
  return i;
}

void endAppendedResidue() {
  Pdbinfo3b& b = pdbinfo3b;
  b.stopAtInRes[b.nres] = pdbinfo3a.natom;
  // Also stores the start of the following residue slot, one past the last atom.
  b.startAtInRes[b.nres + 1] = pdbinfo3a.natom + 1;
}

void appendChainToLastMolecule(int firstAtom, int firstRes) {
  Pdbinfo3e& e = pdbinfo3e;
  const int natom = pdbinfo3a.natom, nres = pdbinfo3b.nres;
  const int c = ++e.nCha;
  e.startAtInCha[c] = firstAtom;
  e.stopAtInCha[c] = natom;
  e.startResInCha[c] = firstRes;
  e.stopResInCha[c] = nres;
  e.startAtInCha[c + 1] = natom + 1;
  e.startResInCha[c + 1] = nres + 1;
  // Without a molecule only the chain is recorded; otherwise the last molecule is extended to end
  // at the new atoms and residues, and the next one starts after them.
  if (e.nMol < 1) return;
  e.stopAtInMol[e.nMol] = natom;
  e.stopResInMol[e.nMol] = nres;
  e.startAtInMol[e.nMol + 1] = natom + 1;
  e.startResInMol[e.nMol + 1] = nres + 1;
}

}  // namespace zx
