// initSolvatGSmod, solvAtmParDef, solvAtmParModif, neutralizeQ: the parameters of the
// Gaussian-shell solvation model.
#include "solvation/solvGSParam.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/input/defFile.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/solvGS.h"
#include "records/xyzPDBinfo.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/hashdict.h"

namespace zx {

namespace {

constexpr int typeTableUnit = 11;
constexpr int parTableUnit = 12;
const char* const fmtTypeLine = "(a4,2x,a4,a4,1x,a1,3x,i2)";
const char* const fmtParRow = "(a4,6x,5f8.3)";
const char* const fmtAtomRow = "(i6,1x,a8,a4,6f8.3)";
const float gaussNorm = 0.0898f;    // 1/(2·π^1.5), Å⁻¹ per kcal/mol of dGfree and 1/λ
const float lambCharged = 6.0f;     // Å, correlation length in a net-charged residue
const float qCharged = 0.999999f;   // |Q| from which a residue counts as charged
const float hydrogenRad = 1.1f;     // Å, surface radius of hydrogens
const float volExp = 0.66667f;      // exponent of dV in the hydrophobic term

// The two tables as read, rows and lines from 1.
struct SolvGSTables {
  int nLine;
  Text<4> atnam[nSolvTypeLineMAX + 1], term[nSolvTypeLineMAX + 1], rnam[nSolvTypeLineMAX + 1];
  Text<4> rnumb[nSolvTypeLineMAX + 1];
  Text<1> chnam[nSolvTypeLineMAX + 1];
  int row[nSolvTypeLineMAX + 1];  // 0 for a refused line
  long fileLine[nSolvTypeLineMAX + 1];  // line of the file that holds it
  int nRow;
  Text<4> typeName[nSolvGSRowMAX + 1];
  float par[nSolvGSRowMAX + 1][5 + 1];  // dV, dGref, dGfree, λ, Ra
  int atomRow[atomMAX + 1];             // row of each atom, 0 for none
};
ZX_RECORD(SolvGSTables, solvGSTables);

bool isHydrogen(std::string_view name) { return !name.empty() && name[0] == 'H'; }

// The next entry line of a table: comments and blank lines skipped; false at the end of the
// file or at a line beginning "end"/"END".
bool nextEntry(int unit, std::string& line) {
  while (readLine(unit, line, 80)) {
    if (defFileComment(line)) continue;
    if (defFileEnds(line)) return false;
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    return true;
  }
  return false;
}

// A table that cannot give the model its parameters: the log and "Error:" records, then the
// run stops.
[[noreturn]] void stopOnTable(const std::string& what) {
  writeLog("ERROR! solvAtmParDef: ", what);
  writeErrorRecord(" solvAtmParDef: ", what);
  stopFatal();
}

constexpr float parFieldMAX = 1.0e7f;  // an (f8.3) field holds less written out

// The five numbers of a parameter row (layout fmtParRow) must all be given, and the
// correlation length and the radius be positive (the amplitude divides by the length).
void checkParRow(const PathName& file, const std::string& line, const float* p) {
  const char* const names[] = {"dV", "dGref", "dGfree", "lambda", "Ra"};
  const std::string at = "line " + std::to_string(unitLineNumber(parTableUnit)) + " of " +
                         std::string(file.trimmed()) + ": ";
  for (int k = 0; k < 5; ++k) {
    const size_t b = size_t(10 + 8 * k);
    const std::string field = b < line.size() ? line.substr(b, 8) : "";
    const std::string columns = std::string(names[k]) + " (columns " + std::to_string(b + 1) +
                                "-" + std::to_string(b + 8) + ")";
    if (field.find_first_not_of(' ') == std::string::npos) stopOnTable(at + columns + " is blank");
    // Without a point the layout's three implied decimals divide the number by 1000.
    if (field.find('.') == std::string::npos)
      stopOnTable(at + columns + " \"" + field + "\" has no decimal point: it reads as " +
                  shortestReal(p[k + 1]));
    if (!(std::fabs(p[k + 1]) < parFieldMAX))
      stopOnTable(at + columns + " " + shortestReal(p[k + 1]) +
                  ": must be a finite number the field holds written out (below 1e+07 in "
                  "magnitude)");
  }
  if (!(p[4] > 0.0f) || !(p[5] > 0.0f))
    stopOnTable(at + "lambda and Ra must be above 0: " + shortestReal(p[4]) + ", " +
                shortestReal(p[5]));
}

void readTypeTable(const PathName& file) {
  SolvGSTables& t = solvGSTables;
  openUnit(typeTableUnit, file.trimmed(), "old");
  t.nLine = 0;
  std::string line;
  while (nextEntry(typeTableUnit, line)) {
    if (t.nLine == nSolvTypeLineMAX) {
      writeLog("ERROR!in solvGSPar_all_amb.dat:",
               " ntbmax (param) is SMALL :solvAtmParDef:increase ntbmax !");
      writeErrorRecord("  ntbmax (param) is SMALL:solvAtmParDef:increase ntbmax !");
      stopFatal();
    }
    const int n = ++t.nLine;
    // Columns 7-10 hold the terminal tag and 11-14 the residue name: the line's key is its
    // columns in order, the order of the lookup's keys.
    readFmtRec(typeTableUnit, line, fmtTypeLine, t.atnam[n], t.term[n], t.rnam[n], t.chnam[n],
               t.row[n]);
    t.rnumb[n].blank();
    t.fileLine[n] = unitLineNumber(typeTableUnit);
  }
  closeUnit(typeTableUnit);
}

void readParTable(const PathName& file) {
  SolvGSTables& t = solvGSTables;
  openUnit(parTableUnit, file.trimmed(), "old");
  t.nRow = 0;
  std::string line;
  while (nextEntry(parTableUnit, line)) {
    if (t.nRow == nSolvGSRowMAX) {
      writeLog("ERROR:solvAtmParDef:nsolvAtmTypeMAXMX is low!");
      writeErrorRecord(" solvAtmParDef: more than", nSolvGSRowMAX, " rows in ", file.trimmed(),
                       " (nsolvAtmTypeMAXMX)");
      stopFatal();
    }
    const int n = ++t.nRow;
    float* p = t.par[n];
    readFmtRec(parTableUnit, line, fmtParRow, t.typeName[n], p[1], p[2], p[3], p[4], p[5]);
    checkParRow(file, line, p);
    writeFmt(kanal00.kanalRunOut, fmtParRow, t.typeName[n], p[1], p[2], p[3], p[4], p[5]);
  }
  closeUnit(parTableUnit);
}

// A type line whose row is not one of the table's is refused: its atoms stay unmatched.
void refuseRowsOutside(const PathName& typeFile) {
  SolvGSTables& t = solvGSTables;
  for (int n = 1; n <= t.nLine; ++n) {
    if (t.row[n] >= 1 && t.row[n] <= t.nRow) continue;
    writeLog("WARNING! solvAtmParDef: line", n, " of ", typeFile.trimmed(), ": ", t.atnam[n],
             t.term[n], t.rnam[n], " row", t.row[n], " is not in 1 ..", t.nRow,
             ": refused, its atoms get no parameters");
    t.row[n] = 0;
  }
}

void logAtomTable(int natom, const Text<8>* atomNameEx, const Text<4>* resName,
                  const float (*solvPar)[6 + 1]) {
  for (int i = 1; i <= natom; ++i) {
    const float* p = solvPar[i];
    writeFmt(kanal00.kanalRunOut, fmtAtomRow, i, atomNameEx[i], resName[i], p[1], p[2], p[3],
             p[4], p[5], p[6]);
  }
}

// Every heavy atom shares its force with at most nHpartnerMAX bonded hydrogens.
void checkHydrogenPartners() {
  const Pair1234& p = pair1234;
  const Pdbinfo2& n = pdbinfo2;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (isHydrogen(n.atomName[i].view())) continue;
    int nH = 0;
    for (int k = p.startPairL12[i]; k < p.startPairL12[i] + p.nPairL12[i]; ++k)
      nH += isHydrogen(n.atomName[p.pair12List[k]].view()) ? 1 : 0;
    if (nH <= nHpartnerMAX) continue;
    writeLog("ERROR! initSolvatGSmod: atom", i, " ", n.atomNameEx[i], n.resName[i], " has", nH,
             " bonded hydrogens; the model shares a heavy atom's force with at most",
             nHpartnerMAX, " (nHpartnerMAX)");
    writeErrorRecord(" initSolvatGSmod: atom", i, " has", nH, " bonded hydrogens, more than",
                     nHpartnerMAX, " (nHpartnerMAX)");
    stopFatal();
  }
}

}  // namespace

void solvAtmParDef(const PathName& solvAtmTypeFile, const PathName& solvAtmDatFile, int natom,
                   const Text<8>* atomNameEx, const Text<4>* resName, int nres,
                   [[maybe_unused]] const Text<4>* resNameRes, const int* startAtInRes,
                   [[maybe_unused]] const Text<1>* resChain, const float* atomCharge,
                   float* atomQSolv, float (*solvPar)[6 + 1]) {
  writeLog("In solvAtmParDef:");
  writeLog("solvAtmTypeFile:", solvAtmTypeFile.trimmed());
  readTypeTable(solvAtmTypeFile);
  writeLog("solvAtmDatFile:", solvAtmDatFile.trimmed());
  readParTable(solvAtmDatFile);
  refuseRowsOutside(solvAtmTypeFile);

  const SolvGSTables& t = solvGSTables;
  // A residue number that no line holds: the two keys with number and chain find nothing,
  // so (atom, tag, residue) is tried first, then (atom, residue), (atom, tag), the atom.
  const Text<4> noResNumb("7777");
  const Text<1> blankChain;
  for (int i = 1; i <= natom; ++i) {
    float* p = solvPar[i];
    for (int k = 1; k <= 6; ++k) p[k] = 0.0f;
    solvGSTables.atomRow[i] = 0;
    const std::string_view ex = atomNameEx[i].view();
    if (isHydrogen(ex)) continue;
    const Text<4> atom(ex.substr(0, 4));
    const Text<8> resTag(std::string(resName[i].view()) + std::string(ex.substr(4, 4)));
    int line = 0, found = 0;
    find_match_word(atom, resTag, noResNumb, blankChain, t.nLine, t.atnam, t.term, t.rnam,
                    t.rnumb, t.chnam, line, 0, found);
    if (found == 0 || t.row[line] == 0) {
      writeLog("ERROR:! atom ia:", i, " ", atomNameEx[i], " is not found in solvAtmDatFile:", " ",
               solvAtmDatFile.trimmed());
      // Only the ions of the library have no row: any other atom without parameters stops.
      if (resName[i] == "ION") continue;
      const std::string atomText = "atom " + std::to_string(i) + " " +
                                   std::string(atomNameEx[i].trimmed()) + " of " +
                                   std::string(resName[i].trimmed());
      if (found == 0)
        stopOnTable(atomText + " has no line in " + std::string(solvAtmTypeFile.trimmed()));
      stopOnTable(atomText + ": line " + std::to_string(t.fileLine[line]) + " of " +
                  std::string(solvAtmTypeFile.trimmed()) + " names no row of " +
                  std::string(solvAtmDatFile.trimmed()) + " (rows 1 to " +
                  std::to_string(t.nRow) + ")");
    }
    solvGSTables.atomRow[i] = t.row[line];
    const float* r = t.par[t.row[line]];
    p[1] = r[1];
    p[2] = r[2];
    p[3] = r[4];
    p[4] = r[3] * gaussNorm / r[4];
    p[5] = r[5];
  }

  for (int res = 1; res <= nres; ++res) {
    float Q = 0.0f;
    for (int a = startAtInRes[res]; a < startAtInRes[res + 1]; ++a) Q += atomCharge[a];
    for (int a = startAtInRes[res]; a < startAtInRes[res + 1]; ++a) {
      solvPar[a][6] = atomQSolv[a] = atomCharge[a];
      if (std::fabs(Q) >= qCharged) solvPar[a][3] = lambCharged;
    }
  }

  writeLog("");
  writeLog("SolvationGSmodel Parameters : ");
  writeFmt(kanal00.kanalRunOut, "(a6,1x,a8,a4,6(a5,4x))", "atomNb", "atomName", "res", "   dV",
           "dGref ", " lamb ", " alfa", "Ra  ", "qat ");
  logAtomTable(natom, atomNameEx, resName, solvPar);
  writeLog("End of solvAtmParDef: ");
}

void solvAtmParModif(int ihydrPhSolv, int natom, const Text<8>* atomNameEx,
                     const Text<4>* resName, float atomHydPhSolv, float (*solvPar)[6 + 1]) {
  if (ihydrPhSolv == 0) {
    writeLog("solvAtmParModif : NO ");
    return;
  }
  const float s = atomHydPhSolv;
  for (int i = 1; i <= natom; ++i) {
    float* p = solvPar[i];
    const float dV = p[1], lamb = p[3];
    const float ratio = p[2] != 0.0f ? p[4] * lamb / (p[2] * gaussNorm) : 1.0f;
    const float v = dV != 0.0f ? std::pow(dV, volExp) : 0.0f;
    p[2] += s * v;
    if (lamb != 0.0f) p[4] += s * v * ratio * gaussNorm / lamb;
  }
  writeLog("");
  writeLog("solvAtmParModif: modified SolvPar:");
  writeLog("SolvationGSmodel Param + HydrPhSolv:", 6.5f * s);
  writeFmt(kanal00.kanalRunOut, "(a6,1x,a8,a4,6(a5,3x))", "atomNb", "atomName", "res", "   dV  ",
           "    dGref ", "lamb ", "alfa", "Ra  ", "qat ");
  logAtomTable(natom, atomNameEx, resName, solvPar);
  writeLog("End of solvAtmParModif: ");
}

void neutralizeQ(int n, const float* q, float& qtot, float* qNeutral) {
  float sP = 0.0f, sM = 0.0f;
  for (int k = 1; k <= n; ++k) (q[k] > 0.0f ? sP : sM) += q[k];
  qtot = sP + sM;
  const float kP = sP == 0.0f ? -1.0f : -qtot / (2.0f * sP);
  const float kM = sM == 0.0f ? -1.0f : -qtot / (2.0f * sM);
  for (int k = 1; k <= n; ++k) qNeutral[k] = q[k] * (1.0f + (q[k] > 0.0f ? kP : kM));
}

int solvGSAtomRow(int i) { return solvGSTables.atomRow[i]; }

Text<4> solvGSRowType(int row) {
  return row >= 1 && row <= solvGSTables.nRow ? solvGSTables.typeName[row] : Text<4>();
}

void initSolvatGSmod() {
  checkHydrogenPartners();
  Pdbinfo3a& a = pdbinfo3a;
  const Pdbinfo2& n = pdbinfo2;
  const Pdbinfo3b& b = pdbinfo3b;
  Solvatgs01& gs = solvatgs01;
  solvAtmParDef(solvatgs02.solvAtmTypeFile, solvatgs02.solvAtmDatFile, a.natom, n.atomNameEx,
                n.resName, b.nres, n.resNameRes, b.startAtInRes, n.resChain, a.atomCharge,
                gs.atomQSolv, gs.solvPar);
  for (int i = 1; i <= a.natom; ++i)
    a.atomRad[i] = isHydrogen(n.atomName[i].view()) ? hydrogenRad : gs.solvPar[i][5];
  writeLog("initSolvatGSmod: Mod:ihydrPhSolv:", solvatgs03.ihydrPhSolv);
  writeLog("initSolvatGSmod:atomHydPhSolv:", solvatgs03.atomHydPhSolv);
  solvAtmParModif(solvatgs03.ihydrPhSolv, a.natom, n.atomNameEx, n.resName,
                  solvatgs03.atomHydPhSolv, gs.solvPar);
}

}  // namespace zx
