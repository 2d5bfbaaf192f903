// Chain building from the residue library.
#include "model/library/getZMatrixREseq.h"

#include <string>

#include "model/input/chainGaps.h"
#include "model/input/readPDB05.h"
#include "model/library/resLib.h"
#include "model/library/zmcoord01.h"
#include "records/runOptions.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtAtomRow = "(i4,1x,3(a4,2x),4i4,4(f9.4,1x),a2,1x,a4)";

// Residue kinds by library type: chain start, single residue, inner and chain end. None marks any
// other type and leads to a stop wherever it is met.
enum class ResKind { None, Beg, Iso, Int, Fin };

ResKind resKind(const Text<9>& type) {
  const std::string_view t = type.view().substr(0, 3);
  if (t == "BEG") return ResKind::Beg;
  if (t == "ISO") return ResKind::Iso;
  if (t == "INT") return ResKind::Int;
  if (t == "FIN") return ResKind::Fin;
  return ResKind::None;
}

// Writes the same pieces to the run log and to the error record, then stops the run; it never
// returns.
template <class... A>
[[noreturn]] void fatal(const A&... a) {
  writeLog("getZMatrixREseq: ERROR! ", a...);
  writeErrorRecord("getZMatrixREseq: ", a...);
  stopFatal();
}

// The residue as a user finds it: name, number and chain as read, and its index.
std::string residueText(int ir) {
  // Only the first four of the six characters form the name. The PDB residue id is sought only for
  // PDB input (OPT_pdbInp 1); otherwise it stays blank and the text below is built.
  const Text<4> name(pdbinfo2.resListSeq[ir].view().substr(0, 4));
  const Text<6> id = option_par.OPT_pdbInp == 1 ? pdbResidueId(ir) : Text<6>();
  if (!id.isBlank()) return inputResidueLabelNumbered(ir);  // the name as read (CYS, not CYX)
  const char chain = pdbinfo2.resChain[ir].at(1);
  // For example name ALA, index 12 and chain 'B' give "ALA 12 of chain B"; a blank chain drops the
  // chain part.
  return std::string(name.trimmed()) + " " + std::to_string(ir) + (chain == ' ' ? "" : std::string(" of chain ") + chain);
}

// The input the messages refer to.
const char* inputTag() { return option_par.OPT_pdbInp == 1 ? " (-c file)" : " (resSeq file)"; }

bool isSolvent(int ir) {
  const std::string_view n = pdbinfo2.resListSeq[ir].view().substr(0, 3);
  return n == "HOH" || n == "ION";
}

// A residue alone in its chain whose library entry is not a single-residue form (an amino
// acid has only chain-start, inner and chain-end forms).
[[noreturn]] void stopLoneResidue(int ir) {
  const std::string r = residueText(ir);
  writeLog("getZMatrixREseq: ERROR! residue ", r, " is alone in its chain, and the residue library has no ",
           "single-residue form of it (its first-residue entry is typed ", pdbinfo3b.resTypeREseq[ir].view().substr(0, 3), ")");
  const char* why = option_par.OPT_pdbInp == 1 ? " (TER records or chain breaks on both sides)" : " (a $SEQ block of one residue)";
  writeErrorRecord(inputTag(), " residue ", r, " is alone in its chain", why, ":",
                   " the residue library has no single-residue form of it; remove it or join it to a chain");
  stopFatal();
}

// The neighbour range of residue ir reaches past the residue list: say why.
[[noreturn]] void stopLinkPastEnd(int ir, int irs, int irf) {
  // Called only when irs < 1 or irf > nres; irs falls below 1 only when residue 1 is typed to link
  // backwards.
  const Pdbinfo3e& e = pdbinfo3e;
  const std::string r = residueText(ir);
  if (irs < 1) {
    writeLog("getZMatrixREseq: ERROR! in irs:", irs);
    writeErrorRecord(inputTag(), " the first residue ", r, " is typed ", pdbinfo3b.resTypeREseq[ir].view().substr(0, 3),
                     " in the residue library: it links to a residue before it, and there is none");
    stopFatal();
  }
  writeLog("getZMatrixREseq: ERROR! in irf:", irf);
  // Whether the residue lies at or before the last residue of the last chain.
  const bool inChain = e.nCha >= 1 && ir <= e.stopResInCha[e.nCha];
  int solvent = 0;  // a water or ion chain before the residue
  // Finds the first chain of a single residue that is water or ion; it points the message to TER
  // ordering.
  for (int c = 1; c <= e.nCha && solvent == 0; ++c)
    if (e.startResInCha[c] == e.stopResInCha[c] && isSolvent(e.startResInCha[c])) solvent = e.startResInCha[c];
  if (!inChain && solvent > 0) {
    writeLog("getZMatrixREseq:ERROR! residues after the first water or ion belong to no chain");
    writeErrorRecord(" (-c file) residue ", r, " follows the water or ion ", residueText(solvent),
                     ": after the first water or ion TER records close no chain; write the waters and ions after the",
                     " protein chains");
  } else if (!inChain) {
    writeLog("getZMatrixREseq:ERROR! no TERCHA/ENDMOL lines in pdb!?");
    writeErrorRecord(" (-c file) no TER or END line closes the chain of residue ", r, ", the last residue");
  } else {
    writeLog("getZMatrixREseq:ERROR! the last residue links to a next residue");
    writeErrorRecord(inputTag(), " the last residue ", r, " is typed ", pdbinfo3b.resTypeREseq[ir].view().substr(0, 3),
                     " in the residue library: it links to a residue after it, and there is none");
  }
  stopFatal();
}

[[noreturn]] void unknownType(int ir) {
  fatal("unknown residue type:", pdbinfo3b.resTypeREseq[ir], " residue:", pdbinfo2.resListSeq[ir],
        " at position", ir);
}

// Chain-start and single-residue entries come from the same library unit; inner and chain-end ones
// each from their own.
int libraryUnit(int ir) {
  switch (resKind(pdbinfo3b.resTypeREseq[ir])) {
    case ResKind::Beg:
    case ResKind::Iso: return resLibUnitBeg;
    case ResKind::Int: return resLibUnitInt;
    case ResKind::Fin: return resLibUnitFin;
    case ResKind::None: break;
  }
  // Reached only for ResKind::None; unknownType does not return, so no value is missing here.
  unknownType(ir);
}

// Near the atom capacity: the atoms that residues ir..nres add (their library entries
// counted), and a stop that says the figure when the molecule would not fit.
void checkMoleculeFits(int ir, int natom) {
  const Pdbinfo3b& rt = pdbinfo3b;
  int total = natom;
  // Each remaining residue adds the atom count of its entry in the unit its type selects; an
  // unknown type stops the run inside libraryUnit.
  for (int r = ir; r <= rt.nres; ++r) total += resLibEntryAtoms(libraryUnit(r), pdbinfo2.resListSeq[r], 1);
  if (total <= atomMAX) return;
  const std::string text = std::string(inputTag()) + " the completed molecule would have " + std::to_string(total) +
                           " atoms (hydrogens included) in " + std::to_string(rt.nres) + " residues and " +
                           std::to_string(pdbinfo3e.nCha) + " chains, more than the capacity of " +
                           std::to_string(atomMAX) + " atoms (and " + std::to_string(nresMAX) +
                           " residues): leave out waters or chains";
  writeLog("getZMatrixREseq: ERROR!", text);
  writeErrorRecord(text);
  stopFatal();
}

// Library atoms of every residue, the residue ranges and the ring-closure pairs.
void readResidues() {
  Pdbinfo3b& rt = pdbinfo3b;
  int natom = 0;
  bool counted = false;
  zmatrix04.nAtPairCyc = 0;
  const ZmTarget zm = moleculeZmTarget();
  for (int ir = 1; ir <= rt.nres; ++ir) {
    rt.startAtInRes[ir] = natom + 1;
    zmatrix05.nHvyAtinres[ir] = 0;
    const int unit = libraryUnit(ir);
    // The look-ahead count runs at most once, the first time the atoms placed so far come within
    // natzmcMAX of atomMAX; counted keeps later residues from repeating it.
    if (natom + natzmcMAX > atomMAX && !counted) {  // a residue entry holds fewer atoms
      checkMoleculeFits(ir, natom);
      counted = true;
    }
    // Taken before the read, which receives resTypeREseq and may set the library type of ir; an
    // ISO residue whose type comes back different has no single-residue entry.
    const bool alone = resKind(rt.resTypeREseq[ir]) == ResKind::Iso;
    int added = 0;
    if (!readResLibQZmc(unit, ir, pdbinfo2.resListSeq[ir], rt.resTypeREseq, 1, natom, added,
                        zmatrix05.nHvyAtinres[ir], zm, nAtPairCycMAX, zmatrix04.nAtPairCyc,
                        zmatrix04.atPairCycList))
      fatal("residue not in the residue library:", pdbinfo2.resListSeq[ir], " at position", ir,
            ": ", unitFileName(unit), " holds no entry of that name");
    // A residue that adds no atoms gets stop = start - 1, an empty range.
    rt.stopAtInRes[ir] = rt.startAtInRes[ir] + added - 1;
    if (alone && resKind(rt.resTypeREseq[ir]) != ResKind::Iso) stopLoneResidue(ir);
  }
  // Entry nres+1 is one past the last atom, so a start exists after every residue.
  rt.startAtInRes[rt.nres + 1] = natom + 1;
  pdbinfo3a.natom = natom;
}

// Each chain or molecule runs from the first atom of its first residue to the last atom of its
// last residue; needs the residue atom ranges that readResidues sets.
void atomRangesOfGroups(int n, const int* startRes, const int* stopRes, int* startAt, int* stopAt) {
  for (int c = 1; c <= n; ++c) {
    startAt[c] = pdbinfo3b.startAtInRes[startRes[c]];
    stopAt[c] = pdbinfo3b.stopAtInRes[stopRes[c]];
  }
}

void addPartner(int j, int partner, int& p) {
  // Checked before the increment, so pair12List is written at indices 1..np12MAX only.
  if (p >= np12MAX) {
    writeLog("getZMatrixREseq: ERROR! np12MAX is low: np12MAX=", np12MAX);
    writeLog(".increase parameter np12MAX in xyzPDBsize");
    writeErrorRecord("getZMatrixREseq: np12MAX is low");
    stopFatal();
  }
  // p is the running end of one flat list shared by all atoms; startPairL12 and nPairL12 of atom j
  // mark its slice.
  pair1234.pair12List[++p] = partner;
  ++pair1234.nPairL12[j];
}

// The 1-2 partners of every atom: its bond reference, the atoms that have it as their bond
// reference (searched in the residue and its linked neighbours), its ring-closure partners.
void buildPairList12() {
  const Pdbinfo3b& rt = pdbinfo3b;
  const ZmNumbers* zm2 = zmatrxi02.molZmatrx2;
  int p = 0;
  for (int ir = 1; ir <= rt.nres; ++ir) {
    // The bond search window in residues: BEG reaches the next residue, INT both neighbours, FIN
    // the one before, ISO only itself; INT residue 5 searches residues 4 to 6.
    int irs = ir, irf = ir;
    switch (resKind(rt.resTypeREseq[ir])) {
      case ResKind::Beg: irf = ir + 1; break;
      case ResKind::Iso: break;
      case ResKind::Int: irs = ir - 1; irf = ir + 1; break;
      case ResKind::Fin: irs = ir - 1; break;
      case ResKind::None: unknownType(ir);
    }
    const bool beg = resKind(rt.resTypeREseq[ir]) == ResKind::Beg;
    const bool fin = resKind(rt.resTypeREseq[ir]) == ResKind::Fin;
    for (int j = rt.startAtInRes[ir]; j <= rt.stopAtInRes[ir]; ++j) {
      // The extended name appends "NT  " for a chain-start residue, "CT  " for a chain end and
      // blanks otherwise: "CA  " of a BEG residue becomes "CA  NT  ", whose characters 5-8 later
      // serve as terminal tag.
      pdbinfo2.resName[j] = Text<4>(pdbinfo2.resListSeq[ir].view().substr(0, 4));
      pdbinfo3a.resNumb[j] = ir;
      pair1234.startPairL12[j] = p + 1;
      pair1234.nPairL12[j] = 0;
      pdbinfo2.atomNameEx[j] =
          Text<8>(std::string(pdbinfo2.atomName[j].view()) + (beg ? "NT  " : fin ? "CT  " : "    "));
      // The window must lie inside 1..nres before startAtInRes[irs] and stopAtInRes[irf] are read.
      if (irs < 1 || irf > rt.nres) stopLinkPastEnd(ir, irs, irf);
      for (int n = rt.startAtInRes[irs]; n <= rt.stopAtInRes[irf]; ++n) {
        // The row numbered j gives j's bond reference, skipped when 0; any row whose bond
        // reference is j gives that atom. So each bond appears in both atoms' lists.
        if (zm2[n][1] == j && zm2[n][2] > 0) addPartner(j, zm2[n][2], p);
        if (zm2[n][2] == j) addPartner(j, zm2[n][1], p);
      }
      // Every ring-closure pair is scanned for every atom, in both orders, so each closure also
      // lands in both lists.
      for (int k = 1; k <= zmatrix04.nAtPairCyc; ++k) {
        if (zmatrix04.atPairCycList[k][1] == j) addPartner(j, zmatrix04.atPairCycList[k][2], p);
        if (zmatrix04.atPairCycList[k][2] == j) addPartner(j, zmatrix04.atPairCycList[k][1], p);
      }
    }
  }
}

}  // namespace

// Order matters: the library files are open only while residues are read; group ranges and atom
// names need the rows and residue ranges from readResidues; buildPairList12 forms the extended
// names from the atom names.
void getZMatrixREseq() {
  Pdbinfo3b& rt = pdbinfo3b;
  Pdbinfo3e& ce = pdbinfo3e;
  openResLibFiles();
  if (rt.nres > nresMAX) fatal("nresMAX is low: nres=", rt.nres, " .increase parameter nresMAX in xyzPDBsize");
  if (ce.nCha > nresMAX || ce.nMol > nresMAX)
    fatal("nresMAX is low for the chains and molecules: nCha, nMol=", ce.nCha, ce.nMol,
          " .increase parameter nresMAX in xyzPDBsize");
  readResidues();
  closeResLibFiles();

  atomRangesOfGroups(ce.nCha, ce.startResInCha, ce.stopResInCha, ce.startAtInCha, ce.stopAtInCha);
  atomRangesOfGroups(ce.nMol, ce.startResInMol, ce.stopResInMol, ce.startAtInMol, ce.stopAtInMol);
  const int natom = pdbinfo3a.natom;
  for (int j = 1; j <= natom; ++j) {
    pdbinfo2.atomName[j] = zmatrix01.molZmatrx1[j][1];
    pdbinfo2.atomBlockName[j] = zmatrix01.molZmatrx1[j][3];
  }

  writeLog("getZMatrixREseq:");
  for (int ir = 1; ir <= rt.nres; ++ir)
    writeLog("ir,startAtResREseq(ir),stopAtResREseq(ir):", ir, rt.startAtInRes[ir], rt.stopAtInRes[ir]);
  for (int c = 1; c <= ce.nCha; ++c)
    writeLog("iCh,startAtinCha(ir),stopAtInCha(ir):", c, ce.startAtInCha[c], ce.stopAtInCha[c]);
  for (int m = 1; m <= ce.nMol; ++m)
    writeLog("iMol,startAtinMol(ir),stopAtInMol(ir):", m, ce.startAtInMol[m], ce.stopAtInMol[m]);

  buildPairList12();

  writeLog("getZMatrixREseqe: natREseq:", natom);
  writeLog("molZmatrx1,molZmatrx2,molZmatrx3,atomBlockName:");
  for (int j = 1; j <= natom; ++j) {
    const ZmNames& n = zmatrix01.molZmatrx1[j];
    const ZmNumbers& v = zmatrxi02.molZmatrx2[j];
    const ZmGeometry& g = zmatrix03.molZmatrx3[j];
    writeFmt(kanal00.kanalRunOut, fmtAtomRow, j, n[1], n[2], n[3], v[1], v[2], v[3], v[4], g[1], g[2], g[3],
             pdbinfo3a.atomCharge[j], pdbinfo2.ffAtomName[j], pdbinfo2.atomBlockName[j]);
  }
}

}  // namespace zx
