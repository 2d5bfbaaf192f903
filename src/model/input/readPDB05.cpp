// readPDB05: ATOM records of the input structure into the molecule tables.
//
// Only ATOM lines are used. Hydrogens are dropped unless asked for; of a residue with
// alternate locations only the first indicator met is kept (a blank counts as kept), and of
// alternates that carry another residue name (sequence microheterogeneity) only the residue
// of the first. Residues are renumbered 1..nres, a chain ends at a TER line, at a new chain
// letter and at every water oxygen and ion atom (after the first of these, TER lines and chain
// letters close nothing), and the first line beginning "END" closes the molecule and ends
// reading, as the end of a file without END does. A chain is also ended where the
// peptide link between two residues is broken in the input (chainGaps.h). Residues are typed
// by their place in their own chain: first BEG, last FIN, alone ISO, otherwise INT (residues
// after the last closed chain keep BEG/INT). Atom names are read as the PDB format places
// them, and as older files of this program do (pdbAtomName.h).
#include "model/input/readPDB05.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "model/input/chainGaps.h"
#include "model/input/coordinateRange.h"
#include "model/input/pdbAtomName.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const char* const fmtPdbAtomIn = "(A6,I5,2X,A4,A4,A1,I4,4X,3F8.3)";
const char* const fmtPdbAtomList = "(I5,1X,A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3,2X,A8,1X,A8)";
const char* const fmtPdbResList = "(i6,a6,a4,i5,1x,i5,1x,a3,i5)";
const char* const fmtPdbResListEmpty = "(i6,a6,a4,i5,1x,i5,1x,a3)";

// What the reader remembers from one line to the next.
struct PdbReadState {
  Text<6> lastResId;          // columns 22-27 of the last accepted atom
  Text<4> lastNameField;      // the last distinct atom name
  bool lastNameTaken = false; // an atom of that name field was accepted
  char keptAltLoc = ' ';      // the first alternate-location indicator of the residue
  Text<4> residueName;        // residue name of the residue's first atom
  bool residueHasAlt = false; // an atom of the residue carries an alternate location
  bool warnedMixed = false;   // the residue's other residue names were reported
  Text<6> lastEvent;          // "ATOM  " after an accepted atom, "TERCHA" after a chain close
  bool solvent = false;       // a water oxygen or an ion atom has been read
  bool afterTer = false;      // a TER line closed the chain after the last accepted atom
};

// Residue identity (columns 22-27) of each residue as read, for the messages.
thread_local Text<6> residueIdOf[nresMAX + 1];
thread_local Text<4> residueNameOf[nresMAX + 1];  // the residue name as read
// How many residues of the last reading hold their input identity above; reset with the
// records, so that a run without PDB input names its residues by the tables alone.
struct PdbInputIds {
  int nResidueIds = 0;
};
ZX_RECORD(PdbInputIds, pdbInputIds);
int& nResidueIds = pdbInputIds.nResidueIds;
thread_local PdbSsbond ssbondOf[nSsbondRecordMAX + 1];
thread_local int nSsbonds = 0;

// The HETATM residues met (the reader leaves them out), counted by residue name.
constexpr int nHetNameMAX = 40;
struct HetatmCount {
  Text<4> name[nHetNameMAX + 1];
  int count[nHetNameMAX + 1];
  int nNames = 0, nResidues = 0, nOther = 0;  // nOther: residues of names beyond the table
  int nRecords = 0;                           // HETATM lines
  Text<10> last;                              // residue name and columns 22-27 of the last HETATM line
};
thread_local HetatmCount hetatm;

void countHetatm(const std::string& line) {
  ++hetatm.nRecords;
  const Text<10> id(std::string_view(line).substr(17, 10));
  if (hetatm.nResidues > 0 && id == hetatm.last) return;
  hetatm.last = id;
  ++hetatm.nResidues;
  const Text<4> name(std::string_view(line).substr(17, 3));
  for (int k = 1; k <= hetatm.nNames; ++k)
    if (hetatm.name[k] == name) {
      ++hetatm.count[k];
      return;
    }
  if (hetatm.nNames == nHetNameMAX) {
    ++hetatm.nOther;
    return;
  }
  hetatm.name[++hetatm.nNames] = name;
  hetatm.count[hetatm.nNames] = 1;
}

// One line on standard output: what was read, what was left out, where chains were broken.
void writeInputSummary(std::string_view pdbFile, int nBreaks) {
  int nSolvent = 0, nSolventChains = 0;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    const std::string_view res = pdbinfo2.resNameRes[r].view().substr(0, 3);
    nSolvent += res == "HOH" || res == "ION";
  }
  for (int c = 1; c <= pdbinfo3e.nCha; ++c) {
    const int r = pdbinfo3e.startResInCha[c];
    if (r < 1 || r > pdbinfo3b.nres) continue;
    const std::string_view res = pdbinfo2.resNameRes[r].view().substr(0, 3);
    nSolventChains += res == "HOH" || res == "ION";
  }
  auto plural = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::string text = std::string(pdbFile) + ": " + plural(pdbinfo3b.nres - nSolvent, "residue", "residues") + " in " +
                     plural(pdbinfo3e.nCha - nSolventChains, "chain", "chains");
  if (nSolvent > 0) text += " and " + plural(nSolvent, "water or ion", "waters and ions");
  text += " read; HETATM residues left out: ";
  if (hetatm.nResidues == 0) text += "none";
  else {
    text += std::to_string(hetatm.nResidues) + " (";
    for (int k = 1; k <= hetatm.nNames; ++k)
      text += (k > 1 ? ", " : "") + std::string(hetatm.name[k].trimmed()) + " " + std::to_string(hetatm.count[k]);
    if (hetatm.nOther > 0) text += ", other " + std::to_string(hetatm.nOther);
    text += ")";
  }
  text += "; chain breaks made: " + (nBreaks == 0 ? std::string("none") : std::to_string(nBreaks));
  writeLog("readPDB05: Input: ", text);
  writeFree(kanal00.kanalErr, "Input:", " " + text);
}

bool typeIs(const Text<9>& t, std::string_view kind) { return t.view().substr(0, 3) == kind; }

[[noreturn]] void stopCapacity(std::string_view logLine, std::string_view errText) {
  writeLog(logLine);
  writeLog("       increase parameter (nresMAX) in xyzPDBsize file");
  writeErrorRecord(errText, " in xyzPDBsize file ");
  stopFatal();
}

// What the rest of the file (after the current line, up to END) would add: ATOM lines kept by
// the hydrogen filter, and residues opened (changes of columns 22-27).
struct RestCount {
  int atoms = 0, residues = 0;
};
RestCount countRest(int unit, int hRead, Text<6> lastResId) {
  RestCount n;
  std::string line;
  while (readLine(unit, line, 80)) {
    if (line.compare(0, 3, "END") == 0) break;
    if (line.compare(0, 4, "ATOM") != 0 || (hRead == 0 && pdbLineIsHydrogen(line))) continue;
    ++n.atoms;
    const Text<6> resId(std::string_view(line).substr(21, 6));
    if (!(resId == lastResId)) ++n.residues;
    lastResId = resId;
  }
  return n;
}

// The input that exceeds a capacity: what it would hold, and what was read up to the line.
[[noreturn]] void stopInputCapacity(const std::string& line, int hRead, const char* what, int cap) {
  const int unit = kanal01.kanalPDBin;
  const std::string lineNo = std::to_string(unitLineNumber(unit));
  const Text<6> resId(std::string_view(line).substr(21, 6));
  const bool opens = pdbinfo3a.natom == 0 || !(resId == residueIdOf[pdbinfo3b.nres]);
  const RestCount rest = countRest(unit, hRead, resId);
  const int atoms = pdbinfo3a.natom + 1 + rest.atoms, residues = pdbinfo3b.nres + (opens ? 1 : 0) + rest.residues;
  const std::string text = " (-c file) holds " + std::to_string(atoms) + " atoms in " + std::to_string(residues) +
                           " residues (ATOM records up to END), more than the capacity of " + std::to_string(cap) +
                           " " + what + " (this program holds at most " + std::to_string(atomMAX) + " atoms and " +
                           std::to_string(nresMAX) + " residues); line " + lineNo + " of the file, in " +
                           pdbResidueLabel(Text<4>(std::string_view(line).substr(17, 4)), resId) +
                           ", is the first over it: leave out waters or chains";
  writeLog("ERROR!:", text);
  writeErrorRecord(text);
  stopFatal();
}

[[noreturn]] void stopAtomCapacity(const std::string& line, int atomCap, int hRead) {
  writeLog("ERROR!: Too much atoms in PDB file");
  writeLog("       Allowed atomMAX = ", atomCap);
  stopInputCapacity(line, hRead, "atoms", atomCap);
}

void clearTables(int atomCap, int nresCap) {
  Pdbinfo2& n = pdbinfo2;
  for (int i = 1; i <= atomCap; ++i) {
    n.atomName[i].blank();
    n.resName[i].blank();
    n.atomNameEx[i].blank();
    n.atomChain[i].blank();
    pdbinfo3a.resNumb[i] = 0;
    pdbinfo3a.atomNumb[i] = 0;
    pdbinfo3c.realAtomFlag[i] = 0;
    for (int k = 1; k <= 3; ++k) at3(pdbinfo4.atomXYZ, i)[k] = 0.0f;
  }
  Pdbinfo3b& b = pdbinfo3b;
  Pdbinfo3e& e = pdbinfo3e;
  for (int r = 1; r <= nresCap + 1; ++r) {
    b.startAtInRes[r] = 0;
    e.startAtInCha[r] = e.startResInCha[r] = 0;
    e.startAtInMol[r] = e.startResInMol[r] = 0;
    if (r > nresCap) break;
    b.stopAtInRes[r] = 0;
    b.atHvyNbInRes[r] = 0;
    e.stopAtInCha[r] = e.stopResInCha[r] = 0;
    e.stopAtInMol[r] = e.stopResInMol[r] = 0;
  }
  pdbinfo3a.natom = 0;
  b.nres = 0;
  e.nCha = 0;
  e.nMol = 0;
}

// Types the last residue of a chain that runs from residue `first` to residue `last`.
void typeChainEnd(int first, int last) {
  first = std::max(first, 1);
  if (last < first) return;  // empty chain
  pdbinfo3b.resTypeREseq[last] = last == first ? "ISO      " : "FIN      ";
}

// Closes the open chain after the last atom read and types its last residue.
void closeChain(int nresCap) {
  Pdbinfo3e& e = pdbinfo3e;
  const int natom = pdbinfo3a.natom, nres = pdbinfo3b.nres;
  if (e.nCha + 1 > nresCap)
    stopCapacity("ERROR!:pdbRead: nresMAX is low for the chains !",
                 " (-c file) has too many chains, increase param nresMAX !");
  ++e.nCha;
  typeChainEnd(e.startResInCha[e.nCha], nres);
  e.stopAtInCha[e.nCha] = natom;
  e.startAtInCha[e.nCha + 1] = natom + 1;
  e.stopResInCha[e.nCha] = nres;
  e.startResInCha[e.nCha + 1] = nres + 1;
}

void closeMolecule(int nresCap, PdbReadState& st) {
  Pdbinfo3e& e = pdbinfo3e;
  if (e.nMol + 1 > nresCap)
    stopCapacity("ERROR!:pdbRead: nresMAX is low for the molecules !",
                 " (-c file) has too many molecules, increase param nresMAX !");
  ++e.nMol;
  e.stopAtInMol[e.nMol] = pdbinfo3a.natom;
  e.startAtInMol[e.nMol + 1] = pdbinfo3a.natom + 1;
  e.stopResInMol[e.nMol] = pdbinfo3b.nres;
  e.startResInMol[e.nMol + 1] = pdbinfo3b.nres + 1;
  if (st.lastEvent == "ATOM  " && !st.solvent) {
    closeChain(nresCap);
    st.lastEvent = "TERCHA";
  }
}

// An ATOM line that repeats an atom of the residue (same name, no other alternate location).
void warnRepeatedAtom(const std::string& line, const Text<6>& resId, const Text<4>& name) {
  int first = 0;
  for (int i = pdbinfo3b.startAtInRes[pdbinfo3b.nres]; i <= pdbinfo3a.natom && first == 0; ++i)
    if (pdbinfo2.atomName[i] == name) first = i;
  std::string where = "at another position";
  if (first != 0) {
    const float* x = at3(pdbinfo4.atomXYZ, first);
    const std::string was = formatRec("(3F8.3)", x[1], x[2], x[3]);
    if (line.size() >= 54 && line.compare(30, 24, was) == 0) where = "at the same position";
  }
  writeLog("WARNING! readPDB05: line ", std::to_string(unitLineNumber(kanal01.kanalPDBin)), " repeats atom ",
           name.trimmed(), " of ", pdbResidueLabel(Text<4>(std::string_view(line).substr(17, 4)), resId), " ", where,
           ": the line is dropped, the first ", name.trimmed(), " is kept");
}

// Whether the ATOM line is taken: within a residue the atoms of its first alternate location
// (and those without one) and the first of equal names in a row, of the residue name of its
// first atom when it has alternates, hydrogens only when asked for; the first atom of a
// residue always.
bool acceptAtom(const std::string& line, int hRead, PdbReadState& st) {
  const Text<6> resId(std::string_view(line).substr(21, 6));
  const Text<4> nameField = pdbAtomName(line);  // whole in both name layouts
  const Text<4> resName(std::string_view(line).substr(17, 4));
  const char alt = pdbAltLoc(line);
  if (!(resId == st.lastResId)) {  // the first atom of a residue starts its memory
    st.lastNameField = nameField;
    st.lastNameTaken = true;
    st.keptAltLoc = alt;
    st.residueName = resName;
    st.residueHasAlt = alt != ' ';
    st.warnedMixed = false;
    return true;
  }
  bool accept = !(hRead == 0 && pdbLineIsHydrogen(line));
  if (alt != ' ') {
    st.residueHasAlt = true;
    if (st.keptAltLoc == ' ') st.keptAltLoc = alt;
    else if (alt != st.keptAltLoc) accept = false;
  }
  if (!(resName == st.residueName) && st.residueHasAlt) {
    accept = false;
    if (!st.warnedMixed)
      writeLog("WARNING! readPDB05: residue ", pdbResidueLabel(st.residueName, resId),
               " has alternate locations with another residue name (", resName.trimmed(),
               "): the residue of the first alternate location is kept, the others are dropped");
    st.warnedMixed = true;
  }
  if (nameField == st.lastNameField) {
    if (st.lastNameTaken && accept) warnRepeatedAtom(line, resId, nameField);
    if (st.lastNameTaken) accept = false;
  } else {
    st.lastNameField = nameField;
    st.lastNameTaken = false;
  }
  if (accept) {
    // a name met before in the residue, not right before it
    for (int i = pdbinfo3b.startAtInRes[pdbinfo3b.nres]; i <= pdbinfo3a.natom && accept; ++i)
      if (pdbinfo2.atomName[i] == nameField) {
        warnRepeatedAtom(line, resId, nameField);
        accept = false;
      }
  }
  if (accept) st.lastNameTaken = true;
  return accept;
}

[[noreturn]] void stopLine(int unit, std::string_view what) {
  const std::string lineNo = std::to_string(unitLineNumber(unit));
  writeLog("ERROR!: readPDB05: line ", lineNo, " of the PDB file: ", what);
  writeErrorRecord(" (-c file) line ", lineNo, ": ", what);
  stopFatal();
}

// Columns 31-54 hold the three coordinates: a blank field, or a line cut before it, is no
// coordinate (reading it would give 0.0), and one without its decimal point is refused.
void checkCoordinateFields(int unit, const std::string& line) {
  static const char* const axis[3] = {"x", "y", "z"};
  for (size_t k = 0; k < 3; ++k) {
    const size_t from = 30 + 8 * k;
    const std::string f = from < line.size() ? line.substr(from, 8) : std::string();
    const std::string cols = std::to_string(from + 1) + "-" + std::to_string(from + 8);
    if (f.find_first_not_of(' ') == std::string::npos)
      stopLine(unit, std::string("the ") + axis[k] + " coordinate (columns " + cols +
                         ") is blank or the line ends before it: the atom has no coordinates");
    // without its point a fixed-format field reads in thousandths ("   15" as 0.015)
    if (f.find('.') == std::string::npos)
      stopLine(unit, std::string("the ") + axis[k] + " coordinate \"" + f + "\" (columns " + cols +
                         ") has no decimal point: a PDB file writes every coordinate with its point (8.3)");
  }
}

// An SSBOND record: the two residues in the form of ATOM columns 22-27 (chain letter in column
// 16 resp. 30, residue number and insertion code in columns 18-22 resp. 32-36).
void storeSsbond(int unit, const std::string& line) {
  if (nSsbonds + 1 > nSsbondRecordMAX)
    stopLine(unit, "more than " + std::to_string(nSsbondRecordMAX) + " SSBOND records, the capacity of the reader");
  auto id = [&](size_t chainCol, size_t numberCol) {
    std::string t(1, chainCol <= line.size() ? line[chainCol - 1] : ' ');
    t += numberCol <= line.size() ? line.substr(numberCol - 1, 5) : std::string();
    return Text<6>(t);
  };
  ssbondOf[++nSsbonds] = {id(16, 18), id(30, 32)};
}

// An atom after a TER line that continues the residue before it: the chain would end inside
// a residue.
void checkChainEnd(const std::string& line, PdbReadState& st) {
  const Text<6> resId(std::string_view(line).substr(21, 6));
  if (st.afterTer && resId == st.lastResId)
    stopLine(kanal01.kanalPDBin, "the atom after a TER line continues residue " +
                                     pdbResidueLabel(pdbinfo2.resName[pdbinfo3a.natom], resId) +
                                     ": a chain ends between residues (a TER line inside a residue, or two "
                                     "chains with the same chain letter and residue number)");
  st.afterTer = false;
}

// A new chain letter (column 22) after an atom of the open chain ends that chain, as a TER
// line would (files written without TER records between their chains).
void closeChainAtNewLetter(const std::string& line, int nresCap, PdbReadState& st) {
  if (st.solvent || !(st.lastEvent == "ATOM  ") || pdbinfo3a.natom == 0) return;
  const char letter = line.size() > 21 ? line[21] : ' ';
  if (letter == st.lastResId.at(1)) return;
  writeLog("readPDB05: line ", std::to_string(unitLineNumber(kanal01.kanalPDBin)), ": chain ",
           letter == ' ' ? std::string("' '") : std::string(1, letter), " begins without a TER line: the chain before it ends there");
  closeChain(nresCap);
  st.lastEvent = "TERCHA";
}

void storeAtom(const std::string& line, int atomCap, int nresCap, int hRead, PdbReadState& st) {
  Pdbinfo2& n = pdbinfo2;
  Pdbinfo3a& a = pdbinfo3a;
  Pdbinfo3b& b = pdbinfo3b;
  Pdbinfo3e& e = pdbinfo3e;
  if (a.natom + 1 > atomCap) stopAtomCapacity(line, atomCap, hRead);
  const Text<6> resId(std::string_view(line).substr(21, 6));
  const bool opensResidue = a.natom == 0 || !(resId == st.lastResId);
  if (opensResidue && b.nres + 1 > nresCap) {
    writeLog("ERROR!:pdbRead: nresMAX is low !");
    stopInputCapacity(line, hRead, "residues", nresCap);
  }
  const int i = ++a.natom;
  st.lastResId = resId;

  Text<6> tag;
  int resNumbFile = 0;
  float* xyz = at3(pdbinfo4.atomXYZ, i);
  checkCoordinateFields(kanal01.kanalPDBin, line);
  readFmtRec(kanal01.kanalPDBin, line, fmtPdbAtomIn, tag, a.atomNumb[i], n.atomName[i], n.resName[i],
             n.atomChain[i], resNumbFile, xyz[1], xyz[2], xyz[3]);
  n.atomName[i] = pdbAtomName(line);
  const std::string unreadable =
      unreadableCoordinate(xyz, std::string(n.atomName[i].trimmed()) + " of " + pdbResidueLabel(n.resName[i], resId));
  if (!unreadable.empty()) stopLine(kanal01.kanalPDBin, unreadable);
  if (n.atomChain[i].at(1) == ' ') n.atomChain[i] = "A";
  pdbinfo3c.realAtomFlag[i] = 1;

  if (opensResidue) {
    const int r = ++b.nres;
    if (r == 1) e.startAtInCha[1] = e.startResInCha[1] = e.startAtInMol[1] = e.startResInMol[1] = 1;
    n.resNameRes[r] = n.resName[i];
    n.resChain[r] = n.atomChain[i];
    residueIdOf[r] = resId;
    residueNameOf[r] = n.resName[i];
    b.startAtInRes[r] = i;
    if (r > 1) b.stopAtInRes[r - 1] = i - 1;
    b.resTypeREseq[r] = r == e.startResInCha[e.nCha + 1] ? "BEG      " : "INT      ";
  }
  if (!pdbLineIsHydrogen(line)) ++b.atHvyNbInRes[b.nres];
  a.resNumb[i] = b.nres;
  st.lastEvent = "ATOM  ";
  const std::string_view res = n.resName[i].view();
  if ((res.substr(0, 3) == "HOH" && n.atomName[i] == "O   ") || res.substr(0, 3) == "ION") {
    closeChain(nresCap);
    st.lastEvent = "TERCHA";
    st.solvent = true;
  }
}

// name followed by a four-character terminal tag
void withTag(Text<8>& out, const Text<4>& name, std::string_view tag) {
  out.set(name.view());
  for (int k = 1; k <= 4; ++k) out.at(4 + k) = tag[size_t(k - 1)];
}

// Closing ranges and terminal tags.
void finishTables() {
  Pdbinfo2& n = pdbinfo2;
  Pdbinfo3a& a = pdbinfo3a;
  Pdbinfo3b& b = pdbinfo3b;
  Pdbinfo3e& e = pdbinfo3e;
  b.startAtInRes[b.nres + 1] = a.natom + 1;
  b.stopAtInRes[b.nres] = a.natom;
  if (e.nMol > 0) {
    e.stopAtInMol[e.nMol] = a.natom;
    e.startAtInMol[e.nMol + 1] = a.natom + 1;
  }
  // Chain atom ranges from the residue ranges: hydrogens after a water oxygen join its chain.
  e.startAtInCha[1] = 1;
  for (int c = 1; c <= e.nCha; ++c) {
    e.stopAtInCha[c] = b.stopAtInRes[e.stopResInCha[c]];
    e.startAtInCha[c + 1] = e.stopAtInCha[c] + 1;
  }
  for (int i = 1; i <= a.natom; ++i) {
    const Text<9>& type = b.resTypeREseq[a.resNumb[i]];
    const char* tag = typeIs(type, "BEG") ? "NT  " : typeIs(type, "FIN") ? "CT  " : "    ";
    withTag(n.atomNameEx[i], n.atomName[i], tag);
    withTag(n.resNameEx[i], n.resName[i], tag);
  }
}

void listTables() {
  const Pdbinfo2& n = pdbinfo2;
  const Pdbinfo3a& a = pdbinfo3a;
  const Pdbinfo3b& b = pdbinfo3b;
  const Pdbinfo3e& e = pdbinfo3e;
  const int log = kanal00.kanalRunOut;
  writeLog("PDBread05:pdbXYZInPut: Natom:", a.natom);
  writeLog("pdbLine,atomNumb,atomName,resName,etc.");
  for (int i = 1; i <= a.natom; ++i) {
    const float* xyz = at3(pdbinfo4.atomXYZ, i);
    writeFmt(log, fmtPdbAtomList, i, "ATOM  ", a.atomNumb[i], n.atomName[i], n.resName[i], n.atomChain[i],
             a.resNumb[i], xyz[1], xyz[2], xyz[3], n.atomNameEx[i], n.resNameEx[i]);
  }
  writeLog("pdbRead05:startAtInRes(k) stopAtInRes(k) resType atHvyNbInRes");
  for (int k = 1; k <= b.nres; ++k) {
    const std::string_view type = b.resTypeREseq[k].view().substr(0, 3);
    if (b.startAtInRes[k] < 1)
      writeFmt(log, fmtPdbResListEmpty, k, "      ", "    ", b.startAtInRes[k], b.stopAtInRes[k], type);
    else
      writeFmt(log, fmtPdbResList, k, n.resNameRes[k], n.resChain[k], b.startAtInRes[k], b.stopAtInRes[k], type,
               b.atHvyNbInRes[k]);
  }
  writeLog("pdbRead05:  startAtInCha(i): ");
  for (int c = 1; c <= e.nCha; ++c)
    writeLog("nCha:", c, " startAtInCha(i):", e.startAtInCha[c], " stopAtInCha(i):", e.stopAtInCha[c],
             " start/stopRes:", e.startResInCha[c], e.stopResInCha[c]);
  writeLog("pdbRead05: startAtInMol(i): ");
  for (int m = 1; m <= e.nMol; ++m)
    writeLog("nMol:", m, " startAtInMol(i):", e.startAtInMol[m], " stopAtInMol(i):", e.stopAtInMol[m],
             " start/stopRes:", e.startResInMol[m], e.stopResInMol[m]);
  writeLog("END of pdbRead05");
}

}  // namespace

int pdbSsbondCount() { return nSsbonds; }
PdbSsbond pdbSsbond(int k) { return k >= 1 && k <= nSsbonds ? ssbondOf[k] : PdbSsbond{}; }

Text<6> pdbResidueId(int r) { return r >= 1 && r <= nResidueIds ? residueIdOf[r] : Text<6>(); }

std::string inputResidueLabelNumbered(int r) {
  if (r >= 1 && r <= nResidueIds) return inputResidueLabel(r) + " (residue " + std::to_string(r) + ")";
  return inputResidueLabel(r);
}

std::string inputResidueLabel(int r) {
  if (r >= 1 && r <= nResidueIds) return pdbResidueLabel(residueNameOf[r], residueIdOf[r]);
  const Text<4> name = r >= 1 && r <= pdbinfo3b.nres ? pdbinfo2.resNameRes[r] : Text<4>();
  return std::string(name.trimmed()) + " " + std::to_string(r);
}

bool pdbLineIsHydrogen(std::string_view line) {
  auto col = [&](size_t k) { return k <= line.size() ? line[k - 1] : ' '; };
  std::string element;
  for (size_t k = 77; k <= 78; ++k)
    if (col(k) != ' ') element += col(k);
  const bool isElement = !element.empty() && std::all_of(element.begin(), element.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
  });
  if (isElement) return element == "H" || element == "h";
  const char c13 = col(13), c14 = col(14);
  return c13 == 'H' || ((c13 == ' ' || std::isdigit(static_cast<unsigned char>(c13)) != 0) && c14 == 'H');
}

void readPDB05(std::string_view pdbFile, int atomCap, int nresCap, int hRead) {
  atomCap = std::clamp(atomCap, 0, atomMAX);
  nresCap = std::clamp(nresCap, 0, nresMAX);
  writeLog("In readPDB05:pdbfile:", pdbFile);
  clearTables(atomCap, nresCap);
  nResidueIds = 0;
  nSsbonds = 0;
  clearHetatmLinks();
  hetatm.nNames = hetatm.nResidues = hetatm.nOther = hetatm.nRecords = 0;
  const int unit = kanal01.kanalPDBin;
  openUnit(unit, pdbFile, "old");
  rewindUnit(unit);
  PdbReadState st;
  std::string line;
  bool closed = false;  // an END or MODEL line closed the molecule
  while (readLine(unit, line, 80)) {
    writeLog(line);
    if (line.compare(0, 3, "END") == 0) {
      closeMolecule(nresCap, st);
      closed = true;
      break;
    }
    if (line.compare(0, 5, "MODEL") == 0 && pdbinfo3a.natom > 0) {  // the next model, without ENDMDL before it
      writeLog("readPDB05: line ", std::to_string(unitLineNumber(unit)),
               ": a MODEL record after atoms ends the first model, which alone is read");
      closeMolecule(nresCap, st);
      closed = true;
      break;
    }
    if (line.compare(0, 4, "ATOM") == 0) {
      checkChainEnd(line, st);
      closeChainAtNewLetter(line, nresCap, st);
      if (acceptAtom(line, hRead, st)) storeAtom(line, atomCap, nresCap, hRead, st);
    } else if (line.compare(0, 6, "HETATM") == 0) {
      noteHetatmAtom(line);
      countHetatm(line);
    } else if (line.compare(0, 6, "SSBOND") == 0) {
      storeSsbond(unit, line);
    } else if (line.compare(0, 3, "TER") == 0 && !st.solvent) {
      closeChain(nresCap);
      st.lastEvent = "TERCHA";
      st.afterTer = pdbinfo3a.natom > 0;
    }
  }
  if (!closed && pdbinfo3a.natom > 0) {  // the end of the file ends the molecule as END does
    writeLog("readPDB05: the file ends without an END line: its end closes the last chain and the molecule");
    closeMolecule(nresCap, st);
  }
  if (pdbinfo3a.natom == 0) {
    writeLog("ERROR!! molec.pdb does not has ATOM records");
    const int nh = hetatm.nRecords;
    const std::string left = nh == 0 ? std::string()
                                     : "; " + std::to_string(nh) + (nh == 1 ? " HETATM record (" : " HETATM records (") +
                                           std::to_string(hetatm.nResidues) +
                                           (hetatm.nResidues == 1 ? " residue) " : " residues) ") +
                                           (nh == 1 ? "is" : "are") + " left out";
    writeErrorRecord(" (-c file) ", pdbFile, " has no ATOM records", left,
                     ": only the amino acids of the residue library are built, from ATOM records");
    stopFatal();
  }
  nResidueIds = pdbinfo3b.nres;
  pdbinfo3b.stopAtInRes[pdbinfo3b.nres] = pdbinfo3a.natom;  // the last residue's atoms, for the link tests
  const int nBreaks = splitChainsAtGaps(residueIdOf, nresCap);
  const std::string bondedHetatm = warnHetatmAtChainEnds(residueIdOf);
  finishTables();
  listTables();
  closeUnit(unit);
  writeInputSummary(pdbFile, nBreaks);
  if (!bondedHetatm.empty()) writeFree(kanal00.kanalErr, "Input:", " " + bondedHetatm);
}

}  // namespace zx
