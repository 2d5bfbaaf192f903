#include "model/completion/readMolPDB.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "model/completion/addHatom.h"
#include "model/completion/addHeavyAtom.h"
#include "model/input/chainGaps.h"
#include "model/library/getAmbZmAtomName.h"
#include "model/library/internalPlace.h"
#include "model/completion/partnerPlace.h"
#include "model/input/pdbAtomName.h"
#include "model/input/readPDB05.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtMolAtom = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,I2,1X,A2,1X,F8.5,8X,A2)";
const char* const fmtMissing = "(a14,i3,1x,a1,i4,1x,a4,a4,i4,1x,i4,1x,i4,1x,a26)";

const float slotTaken2 = 0.8f * 0.8f;  // Å²: a placed atom this close to a place holds it
const float chainFrameStep = 20.0f;  // Å along z between the frames of chains built without coordinates

// Atoms placed from the library geometry: placed for every later stage, written with flag 0.
thread_local int libraryPlaced[atomMAX + 1];
// With hydrogens read: the atoms of the completed list that the completion placed (heavy atoms,
// hydrogens from the table); a model atom that takes its coordinates is written with flag 0.
thread_local int completionPlaced[atomMAX + 1];

void writeMolAtom(int unit, int i) {
  const float* x = at3(pdbinfo4.atomXYZ, i);
  const int flag = pdbinfo3c.realAtomFlag[i] == 1 && libraryPlaced[i] == 0 ? 1 : 0;
  writeFmt(unit, fmtMolAtom, "ATOM  ", pdbinfo3a.atomNumb[i], pdbNameColumns(pdbinfo2.atomName[i]),
           pdbinfo2.resName[i], pdbinfo2.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2], x[3], flag,
           pdbinfo2.ffAtomName[i], pdbinfo3a.atomCharge[i], pdbElementSymbol(pdbinfo2.atomName[i], pdbinfo2.resName[i]));
}

// "molAllAtXYZ.pdb": chain by chain, each chain closed by a TER record.
void writeMolAllAtXYZ() {
  const Pdbinfo3e& e = pdbinfo3e;
  openFinalUnit(molFileUnit, "molAllAtXYZ.pdb");
  writeFmt(molFileUnit, "(a40)", "REMARK: molec.pdb+restoredHvy+Hydr atoms");
  int next = 1;
  for (int c = 1; c <= e.nCha; ++c) {
    if (e.stopAtInCha[c] < e.startAtInCha[c]) continue;  // an empty chain
    for (int i = e.startAtInCha[c]; i <= e.stopAtInCha[c]; ++i) writeMolAtom(molFileUnit, i);
    const int last = e.stopAtInCha[c];
    writePdbTerRecord(molFileUnit, last, pdbinfo2.resName[last], pdbinfo2.atomChain[last], pdbinfo3a.resNumb[last]);
    next = last + 1;
  }
  for (int i = next; i <= pdbinfo3a.natom; ++i) writeMolAtom(molFileUnit, i);  // atoms in no chain
  writeFmt(molFileUnit, "(a6)", "ENDMOL");
  closeUnit(molFileUnit);
}

// completionPlaced of the completed list: the work-set atoms in order, each followed by the
// hydrogens placed on it.
void markCompletionPlaced(const AtomListView& done) {
  int j = 1;
  for (int k = 1; k <= *done.natm; ++k) {
    const bool fromWorkSet = j <= addh02.natom_nh && done.atName[k] == addh01.atomName_nh[j] &&
                             done.resNumb[k] == addh02.resNumb_nh[j];
    completionPlaced[k] = fromWorkSet ? (heavyAtomPlaced(j) ? 1 : 0) : 1;
    if (fromWorkSet) ++j;
  }
}

void completeWorkSet(bool hRead) {
  Addh01& n1 = addh01;
  Addh02& n2 = addh02;
  writeLog("readMolPDB: start  getAmbZmAtomNamef:");
  const int na = atomMAX + 1, nr = nresMAX + 1;
  getAmbZmAtomNameF(filedat01.pdbAmbZmFile.trimmed(), n2.natom_nh,
                    std::span<Text<4>>(n1.atomName_nh, na), std::span<Text<8>>(n1.atomNameEx_nh, na),
                    std::span<Text<4>>(n1.resName_nh, na), std::span<Text<8>>(n1.resNameEx_nh, na),
                    std::span<const int>(n2.resNumb_nh, na), n2.nres_nh,
                    std::span<Text<4>>(n1.resNameRes_nh, nr));
  writeLog("readMolPDB: end of getAmbZmAtomNamef:");
  addHeavyAtom();
  writeLog("readMolPDB: start of assign_htg:");
  for (int i = 1; i <= n2.natom_nh; ++i) n1.head_nh[i] = "ATOM  ";
  assign_htg(filedat01.hInfoFile, n2.natom_nh, n1.atomName_nh, n1.resNameEx_nh, n2.resNumb_nh,
             n1.atomChain_nh);
  writeLog("readMolPDB: start  add_hatom:");
  const int nH = add_hatom(workSetView(), completedListView(), hRead);
  if (hRead) {
    writeLog("readMolPDB: hydrogens placed from the hydrogen table (the input lacks them):", nH);
    markCompletionPlaced(completedListView());
  }
}

struct MissingCount {
  int atoms = 0, hydrogens = 0;
  int firstHydrogen = 0;  // the first model hydrogen without partner
};

// The chain letter of residue r: as read (PDB) or the chain tag (sequence); 'A' for a blank.
Text<1> chainLetter(int r) {
  const Text<1> c = pdbinfo2.resChain[r];
  return c.at(1) == ' ' ? Text<1>("A") : c;
}

// Coordinates of the model atoms from the input copy; counts the atoms without partner.
MissingCount mapAtoms(const AtomListView& in) {
  Pdbinfo2& n = pdbinfo2;
  thread_local int used[atomMAX + 1];
  int lastRes = -1, m = 0;
  MissingCount miss;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    const int ir = pdbinfo3a.resNumb[i];
    pdbinfo3a.atomNumb[i] = i;
    n.atomChain[i] = chainLetter(ir);
    pdbinfo3c.realAtomFlag[i] = 0;
    libraryPlaced[i] = 0;
    n.resNameRes[ir] = n.resName[i];
    const bool inCopy = ir >= 1 && ir <= *in.nres && in.startA[ir] > 0;
    if (inCopy && ir != lastRes)  // each input atom gives its coordinates once per residue
      for (int a = in.startA[ir]; a <= in.stopA[ir]; ++a) used[a] = 0;
    lastRes = ir;
    int first = 0, last = 0;
    if (inCopy) {
      first = in.startA[ir];
      last = in.stopA[ir];
      for (int a = first; a <= last; ++a) {
        if (used[a] != 0 || !(in.atName[a] == n.atomName[i])) continue;
        used[a] = 1;
        for (int k = 1; k <= 3; ++k) at3(pdbinfo4.atomXYZ, i)[k] = float(at3(in.xyz, a)[k]);
        pdbinfo3c.realAtomFlag[i] = 1;
        libraryPlaced[i] = option_par.OPT_Hread == 1 ? completionPlaced[a] : 0;
        break;
      }
    }
    if (pdbinfo3c.realAtomFlag[i] == 1) continue;
    ++m;
    if (n.atomName[i].at(1) == 'H' && miss.hydrogens++ == 0) miss.firstHydrogen = i;
    // a sequence has no coordinates by design: its atoms are listed, not warned about
    if (option_par.OPT_resSeqInp == 1)
      writeFmt(kanal00.kanalRunOut, fmtMissing, "sequence atom:", m, ":", i, n.atomName[i], n.resName[i], ir, first,
               last, " is built from the library");
    else
      writeFmt(kanal00.kanalRunOut, fmtMissing, "WARNING! atom:", m, ":", i, n.atomName[i], n.resName[i], ir, first,
               last, " is MISSING in the PDB !!");
  }
  miss.atoms = m;
  return miss;
}

// With every hydrogen placed from the hydrogen table, a library hydrogen without partner is a
// fault of the table (or of its names against the library's): the table's words for the
// first such hydrogen h, naming the record its atom took.
std::string hydrogenTableFault(const MissingCount& miss) {
  const int h = miss.firstHydrogen, ir = pdbinfo3a.resNumb[h];
  const int p = zmatrxi02.molZmatrx2[h][2];  // the atom it is bonded to
  std::string on = "";
  if (p >= 1 && p <= pdbinfo3a.natom) {
    on = ", on atom " + std::string(pdbinfo2.atomName[p].trimmed());
    int rec = -1;
    const int rp = pdbinfo3a.resNumb[p];
    if (rp >= 1 && rp <= addh02.nres_nh)
      for (int j = addh02.startAtInRes_nh[rp]; j <= addh02.stopAtInRes_nh[rp]; ++j)
        if (addh01.atomName_nh[j] == pdbinfo2.atomName[p]) rec = htg_atmlink.nlineHtag_tb[j];
    if (rec == 0) on += ", which no record of the table matches";
    else if (rec > 0)
      on += ", which takes the record of line " + std::to_string(htgRecordLine(rec)) + " (type " +
            std::to_string(htg_tbl2.hvar[rec]) + ")";
  }
  return " hydrogen table " + htgTableFile() +
         ": " + std::to_string(miss.hydrogens) + " hydrogens of the residue library are not placed (the first: " +
         std::string(pdbinfo2.atomName[h].trimmed()) + " of " + inputResidueLabelNumbered(ir) + on +
         "): the table lacks their record, or its record has the wrong type or names";
}

[[noreturn]] void stopMissingAtoms(const MissingCount& miss) {
  writeLog("ERROR!: initialPDB has MISSING atom ", " (relative to the molTOPO)");
  const std::string where = std::string("; they are listed as \"WARNING! atom:\" lines on the run log ") +
                            std::string(outfile01.runOutFile.trimmed());
  const std::string n = std::to_string(miss.atoms), nH = std::to_string(miss.hydrogens);
  if (option_par.OPT_resSeqInp == 1)
    writeErrorRecord(" (resSeq file): a sequence gives no coordinates: its ", n,
                     " atoms are missing ($AddLoop builds them; they are listed as \"sequence atom:\" lines on the "
                     "run log ", std::string(outfile01.runOutFile.trimmed()), ")");
  else if (option_par.OPT_Hread == 0 && miss.hydrogens > 0 && miss.hydrogens == miss.atoms)
    writeErrorRecord(hydrogenTableFault(miss), where);
  else if (option_par.OPT_Hread == 1 && miss.hydrogens > 0)
    writeErrorRecord(" (-c file): ", n, " atoms of the residue library are missing in the input, ", nH,
                     " of them hydrogens whose names in the input differ from the library's (or that the "
                     "hydrogen table ", htgTableFile(), " does not place)", where);
  else
    writeErrorRecord(" (-c file): ", n, " atoms of the residue library are missing in the input", where);
  stopFatal();
}

// Whether chain c holds an atom with input coordinates.
bool chainHasCoordinates(int c) {
  for (int i = pdbinfo3e.startAtInCha[c]; i <= pdbinfo3e.stopAtInCha[c]; ++i)
    if (pdbinfo3c.realAtomFlag[i] == 1) return true;
  return false;
}

// The frame that the first residue of a chain without coordinates is laid on: the previous
// residue's N, CA, C that the library's three dummy atoms stand for (N-CA 1.449 Å, CA-C
// 1.522 Å, N-CA-C 111.1°), the k-th such chain chainFrameStep further along z.
void chainFrame(int k, float* dummies) {
  const float z = chainFrameStep * float(k - 1);
  const float th = 111.1f * 0.017453292f;
  const float d[3 + 1][3 + 1] = {{}, {0.0f, 0.0f, 0.0f, z},
                                 {0.0f, 1.449f, 0.0f, z},
                                 {0.0f, 1.449f - 1.522f * std::cos(th), -1.522f * std::sin(th), z}};
  for (int a = 1; a <= 3; ++a)
    for (int c = 1; c <= 3; ++c) at3(dummies, a)[c] = d[a][c];
}

// Atoms without partner get coordinates from the library geometry, in atom order; a chain
// without any input coordinates (a sequence) is built whole, in extended form, from the
// library z-matrix on a frame of its own.
void placeMissing() {
  thread_local int placed[atomMAX + 1];
  thread_local int frameOf[atomMAX + 1];
  thread_local float frames[3 * 3 * nresMAX + 1];  // frame k: the 3-vectors at3(frames + 9(k-1), 1..3)
  const Pdbinfo3e& e = pdbinfo3e;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    placed[i] = pdbinfo3c.realAtomFlag[i];
    frameOf[i] = 0;
  }
  int nFrames = 0;
  for (int c = 1; c <= e.nCha; ++c) {
    if (e.stopAtInCha[c] < e.startAtInCha[c] || chainHasCoordinates(c)) continue;
    ++nFrames;
    chainFrame(nFrames, frames + 9 * (nFrames - 1));
    for (int i = e.startAtInCha[c]; i <= e.stopAtInCha[c]; ++i) frameOf[i] = nFrames;
  }
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (placed[i] == 1) continue;
    float* x = at3(pdbinfo4.atomXYZ, i);
    const float* dummies = frameOf[i] > 0 ? frames + 9 * (frameOf[i] - 1) : nullptr;
    // a chain's first residue with coordinates has no dummies: its atoms that reference them
    // (the N-terminal hydrogens) stand on their bonded partners instead
    if (placeFromLibrary(i, placed, x, dummies) || (dummies == nullptr && placeOnPartners(i, placed, x))) {
      placed[i] = 1;
      pdbinfo3c.realAtomFlag[i] = 1;
      libraryPlaced[i] = 1;
      if (dummies == nullptr)
        writeLog("readMolPDB: atom placed from the library geometry:", i, pdbinfo2.atomName[i].trimmed(), "of",
                 inputResidueLabelNumbered(pdbinfo3a.resNumb[i]));
      continue;
    }
    x[1] = x[2] = x[3] = 0.0f;
    if (option_par.OPT_AddLoop == 1) continue;  // the loop builder places it
    const std::string where = inputResidueLabelNumbered(pdbinfo3a.resNumb[i]);
    writeLog("ERROR!: readMolPDB: atom", i, " ", pdbinfo2.atomName[i].trimmed(), " of ", where,
             " has no coordinates and cannot be placed from the library geometry");
    writeErrorRecord(" (-c file): atom ", pdbinfo2.atomName[i].trimmed(), " of ", where,
                     " is missing and cannot be placed");
    stopFatal();
  }
  if (nFrames > 0)
    writeLog("readMolPDB: chains without coordinates built in extended form from the library:", nFrames);
}

// A hydrogen the program placed (every hydrogen without hydrogens read; with them, those the
// input lacks) that comes closer to another atom than its 1-2 and 1-3 partners should: one
// warning per pair, naming both atoms by the residues of the input. Limits: 2.0 A to a heavy
// atom, 1.5 A to an N or O (a hydrogen bond is no contact) and to another hydrogen.
void warnPlacedHydrogenContacts() {
  const float near = 2.0f, nearAcceptor = 1.5f, nearHydrogen = 1.5f;
  const int natom = pdbinfo3a.natom;
  thread_local bool placedH[atomMAX + 1];
  for (int i = 1; i <= natom; ++i)
    placedH[i] = pdbinfo2.atomName[i].at(1) == 'H' && pdbinfo3c.realAtomFlag[i] == 1 &&
                 (option_par.OPT_Hread == 0 || libraryPlaced[i] != 0);
  auto where = [](int a) { return inputResidueLabelNumbered(pdbinfo3a.resNumb[a]); };
  int nContacts = 0;
  for (int i = 1; i <= natom; ++i) {
    if (!placedH[i]) continue;
    const float* xi = at3(pdbinfo4.atomXYZ, i);
    for (int j = 1; j <= natom; ++j) {
      const char e = pdbinfo2.atomName[j].at(1);
      if (j == i || pdbinfo3c.realAtomFlag[j] != 1 || (placedH[j] && j < i)) continue;  // a pair once
      const float limit = e == 'H' ? nearHydrogen : e == 'N' || e == 'O' ? nearAcceptor : near;
      const float* xj = at3(pdbinfo4.atomXYZ, j);
      float d2 = 0.0f;
      for (int k = 1; k <= 3; ++k) d2 += (xi[k] - xj[k]) * (xi[k] - xj[k]);
      if (!(d2 < limit * limit) || modelBondedWithin13(i, j)) continue;
      ++nContacts;
      writeLog("WARNING! readMolPDB: placed hydrogen ", pdbinfo2.atomName[i].trimmed(), " of ", where(i), " lies ",
               lengthText(std::sqrt(d2)), " A from ", e == 'H' ? "hydrogen " : "atom ", pdbinfo2.atomName[j].trimmed(),
               " of ", where(j), ": minimise the structure before dynamics");
    }
  }
  if (nContacts > 0) writeLog("readMolPDB: placed hydrogens in contact with other atoms:", nContacts);
}

}  // namespace

bool placeFromLibrary(int i, const int* placed, float* xyz, const float* dummies) {
  const ZmNumbers* num = zmatrxi02.molZmatrx2;
  const ZmGeometry* geo = zmatrix03.molZmatrx3;
  // a reference: a placed atom, or (references -2, -1, 0) a dummy of the frame
  auto point = [&](int ref, const float*& x) {
    if (ref >= 1) {
      x = at3(pdbinfo4.atomXYZ, ref);
      return placed[ref] != 0;
    }
    if (dummies == nullptr || ref < -2) return false;
    x = at3(dummies, ref + 3);
    return true;
  };
  auto refOf = [&](int ref) { return ref >= 1 ? num[ref][2] : ref - 1; };
  const int c = num[i][2], b = refOf(c), a = refOf(b);
  const float *xc = nullptr, *xb = nullptr, *xa = nullptr;
  if (!point(c, xc) || !point(b, xb) || !point(a, xa)) return false;
  // The library torsion holds for the library's own backbone; a placed sibling on the same
  // bond (same bond reference) carries the actual conformation: keep the library offset to it.
  double offset = 0.0;
  const int ir = pdbinfo3a.resNumb[i];
  const int lo = std::max(1, pdbinfo3b.startAtInRes[ir > 1 ? ir - 1 : ir]);
  const int hi = pdbinfo3b.stopAtInRes[ir < pdbinfo3b.nres ? ir + 1 : ir];
  for (int s = lo; s <= hi; ++s) {
    double actual = 0.0;
    if (s == i || placed[s] == 0 || num[s][2] != c) continue;
    if (!dihedralDeg(xa, xb, xc, at3(pdbinfo4.atomXYZ, s), actual)) continue;
    offset = actual - double(geo[s][3]);
    break;
  }
  // the torsion of the atom's own name first, then those of its siblings: programs name the
  // hydrogens of a group in either sense, and a place a present sibling holds is not taken twice
  bool any = false;
  for (int t = lo - 1; t <= hi; ++t) {
    const int slot = t < lo ? i : t;
    if (t >= lo && (t == i || num[t][2] != c)) continue;
    float cand[3 + 1];
    if (!placeByInternal(xa, xb, xc, double(geo[i][1]), double(geo[i][2]), double(geo[slot][3]) + offset, cand))
      continue;
    if (!any)
      for (int k = 1; k <= 3; ++k) xyz[k] = cand[k];
    any = true;
    bool taken = false;
    for (int o = lo; o <= hi && !taken; ++o) {
      if (o == i || placed[o] == 0 || num[o][2] != c) continue;
      const float* xo = at3(pdbinfo4.atomXYZ, o);
      float d2 = 0.0f;
      for (int k = 1; k <= 3; ++k) d2 += (xo[k] - cand[k]) * (xo[k] - cand[k]);
      taken = d2 < slotTaken2;
    }
    if (taken) continue;
    for (int k = 1; k <= 3; ++k) xyz[k] = cand[k];
    return true;
  }
  return any;
}

void readMolPDB() {
  pdbinfo3a.atomMX = atomMAX;
  pdbinfo3b.nresMX = nresMAX;
  writeLog("readMolPDB: PDBfile: ", pdbinfo1.pdbFile);
  writeLog("in readMolPDB:OPT_Hread:", logical(option_par.OPT_Hread));
  completeWorkSet(option_par.OPT_Hread == 1);
  const AtomListView in = completedListView();
  const MissingCount miss = mapAtoms(in);
  // with hydrogens read, a hydrogen group the input has in part is completed from the library
  // geometry next to the hydrogens present
  const int counted = miss.atoms - (option_par.OPT_Hread == 1 ? miss.hydrogens : 0);
  if (option_par.OPT_AddLoop == 0 && counted > 1) stopMissingAtoms(miss);
  if (miss.atoms > 0) placeMissing();
  // a sequence is built whole in extended form and must be minimised first: its contacts
  // are those of the build, not of an input
  if (option_par.OPT_resSeqInp == 1)
    writeLog("readMolPDB: a sequence built in extended form: its contacts are not checked; minimise it first");
  else
    warnPlacedHydrogenContacts();
  writeFmt(kanal00.kanalRunOut, "(a40)", "readMolPDB: reOrdered TOPO: xyzPDBinfo");
  writeLog("      Nat  aNam rNam ch resN   X  Y  Z   realAtFlag ff  Qat");
  for (int i = 1; i <= pdbinfo3a.natom; ++i) writeMolAtom(kanal00.kanalRunOut, i);
  writeMolAllAtXYZ();
}

}  // namespace zx
