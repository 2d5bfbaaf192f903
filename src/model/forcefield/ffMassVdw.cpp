/*
 * Reads the atom-mass and van der Waals sections of the force-field parameter file into the shared
 * tables ffmasstab and ffvdwtab, gives each atom a mass and a VDW type number by looking up its
 * force-field type, and fills vdwpar12ab with Lennard-Jones coefficients for every pair of type
 * numbers. getVDWatMass sets the order: readMassVdwSec first, then the per-atom lookups, then
 * buildVdwPairTable, which uses vdwpar12ab.nVDWtype as the reading left it. Errors in reading or
 * assignment log a message and stop the run through stopFatal.
 */
#include "model/forcefield/ffMassVdw.h"

#include <cmath>

#include "model/forcefield/ffParSection.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

const char* const fmtMassPar = "(a2,1x,f7.3)";
const char* const fmtVdwPar = "(i2,2x,a2,10x,2f8.4)";
const char* const fmtVdwPair = "(5i4,2f7.4,f14.3,f10.3)";
const char* const sectionSmall = " ntbmax (param) is SMALL ";

// readFFsecTable calls this when a section has more records than the table holds, and then stops
// the run.
void massSecFull() { writeLog("ERROR!in getVDWatMass:", sectionSmall); }
void vdwSecFull() { writeLog("ERROR!in getVDWatMass: ", sectionSmall); }

void readVdwRecord(const std::string& line, int r) {
  FFvdwTab& v = ffvdwtab;
  Text<2> type;
  readFmtRec(ffParUnit, line, fmtVdwPar, v.vdwType[r], type, v.R[r], v.eps[r]);
  checkFFnumbers("getVDWatMass", type.isBlank(), line,
                 {{{"type number", 1, 2}, double(v.vdwType[r])}, {{"R*", 17, 24, true}, double(v.R[r])},
                  {{"eps", 25, 32, true}, double(v.eps[r])}});
  // Type numbers index the pair table, so a number above nVDWtypeMX stops the run before
  // buildVdwPairTable can use it.
  if (v.vdwType[r] > nVDWtypeMX) {
    writeLog("ERROR!:getVDWatMass: nVDVtypeMX is small", nVDWtypeMX);
    stopFatal();
  }
  if (v.vdwType[r] < 1) {  // its pair columns would lie outside the table
    writeLog("ERROR!:getVDWatMass: VDW type number below 1:", v.vdwType[r], " ", type);
    writeErrorRecord(" getVDWatMass: VDW type number below 1 in $VDWPAR");
    stopFatal();
  }
  // nVDWtype ends as the largest type number read, not the number of records: records with types
  // 1, 3, 3 give 3.
  if (v.vdwType[r] >= vdwpar12ab.nVDWtype) vdwpar12ab.nVDWtype = v.vdwType[r];
  addFFsecKey(v.tab, type.view());
}

}  // namespace

void readMassVdwSec(const PathName& file) {
  openFFparFile(file);
  writeLog("In  getVDWatMass :");
  writeLog("ffParFile : ", file.trimmed());
  FFmassTab& m = ffmasstab;
  readFFsecTable(m.tab, "$ATOMMASS", 2, massSecFull, [&](const std::string& line, int r) {
    Text<2> type;
    readFmtRec(ffParUnit, line, fmtMassPar, type, m.mass[r]);
    checkFFnumbers("getVDWatMass", type.isBlank(), line, {{{"mass", 4, 10, true}, double(m.mass[r])}});
    // The negated comparison also rejects a NaN mass. Blank lines are exempt because their mass
    // reads as 0.
    if (!type.isBlank() && !(m.mass[r] > 0.0f))
      checkDefField("getVDWatMass", unitFileName(ffParUnit), ffParUnit, line, {"mass", 4, 10, true},
                    double(m.mass[r]), false, "must be > 0 amu");
    addFFsecKey(m.tab, type.view());
  });
  // The mass scan stopped at its $END and scanFFsection only reads forward. Without the rewind, a
  // $VDWPAR section placed before $ATOMMASS would never be found.
  rewindUnit(ffParUnit);
  // Reset so that the running maximum in readVdwRecord starts again from zero.
  vdwpar12ab.nVDWtype = 0;
  readFFsecTable(ffvdwtab.tab, "$VDWPAR", 2, vdwSecFull, readVdwRecord);
  closeUnit(ffParUnit);
}

int findMassPar(const Text<2>& type) { return findFFsecKey(ffmasstab.tab, type.view()); }
int findVdwPar(const Text<2>& type) { return findFFsecKey(ffvdwtab.tab, type.view()); }

// Maps the unordered pair to a 1-based position in the upper triangle, row by row over the smaller
// type. With n = 3: (1,1)->1, (1,3)->3, (2,2)->4, (3,2)->5, (3,3)->6.
int vdw12TablePos(int n, int t1, int t2) {
  const int lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
  const int c = lo - 1;
  return c * n + hi - c * (c - 1) / 2 - c;
}

void vdw12Par(float Ri, float epsi, float Rj, float epsj, float& rm12, float& ev12, float& A,
              float& B) {
  rm12 = Ri + Rj;
  ev12 = std::sqrt(epsi * epsj);
  const float r2 = rm12 * rm12;
  const float r6 = r2 * (r2 * r2);
  // bHalf = ev12 * rm12^6 and feeds both coefficients. With rm12 = 2 and ev12 = 0.5: r6 = 64,
  // bHalf = 32, A = 2048, B = 64.
  const float bHalf = ev12 * r6;
  A = r6 * bHalf;
  B = 2.0f * bHalf;
}

void buildVdwPairTable() {
  const FFvdwTab& v = ffvdwtab;
  Vdwpar12ab& t = vdwpar12ab;
  // Every column is zeroed first, so pairs of type numbers that no record uses stay at 0.
  for (int p = 0; p <= nVDWpairMX; ++p)
    for (int k = 0; k <= 4; ++k) t.vdwPar12[p][k] = 0.0f;
  writeLog("   i1  i2  t1 t2 t12   rm12  ev12        Avdw12     Bvdw12:");
  for (int i = 1; i <= v.tab.nRec; ++i) {
    // j starts at i, so each unordered pair of records, including a record paired with itself, is
    // handled once. The row comes from the type numbers, so a later record with the same number
    // overwrites the earlier row.
    for (int j = i; j <= v.tab.nRec; ++j) {
      const int t1 = v.vdwType[i], t2 = v.vdwType[j];
      const int p = vdw12TablePos(t.nVDWtype, t1, t2);
      float rm12, ev12, a, b;
      vdw12Par(v.R[i], v.eps[i], v.R[j], v.eps[j], rm12, ev12, a, b);
      t.vdwPar12[p][1] = a;
      t.vdwPar12[p][2] = b;
      t.vdwPar12[p][3] = rm12;
      t.vdwPar12[p][4] = ev12;
      writeFmt(kanal00.kanalRunOut, fmtVdwPair, i, j, t1, t2, p, rm12, ev12, a, b);
    }
  }
}

void getVDWatMass(const PathName& file, int natom, const Text<8>* atomNameEx,
                  const Text<4>* resName, const Text<1>* atomChain, const Text<2>* ffAtomName,
                  int& nVDWtype, int* VDWtype, float* atomMass) {
  readMassVdwSec(file);
  int noMass = 0;  // the first atom without a mass record
  // A missing mass only warns here, so every atom still gets a value; the stop is delayed until
  // the VDW types have been checked.
  for (int i = 1; i <= natom; ++i) {
    const int r = findMassPar(ffAtomName[i]);
    atomMass[i] = r != 0 ? ffmasstab.mass[r] : atomMassDefault;
    if (r != 0) continue;
    writeLog("WARNING!:getMass: atomMASS does NOT FOUND!!");
    if (noMass == 0) noMass = i;
  }
  for (int i = 1; i <= natom; ++i) {
    const int r = findVdwPar(ffAtomName[i]);
    if (r == 0) {  // type 0 has no column in the pair table
      writeLog("ERROR!:getVDWatMass: no $VDWPAR record for atom:", i, " ", atomNameEx[i], " ",
               resName[i], " ", atomChain[i], " ", ffAtomName[i]);
      writeErrorRecord(" getVDWatMass: no VDW parameters for atom type ", ffAtomName[i],
                       " of atom ", atomNameEx[i], resName[i]);
      stopFatal();
    }
    VDWtype[i] = ffvdwtab.vdwType[r];
  }
  if (noMass != 0) {  // a made-up mass would run the dynamics of another molecule
    const int i = noMass;
    writeLog("ERROR!:getVDWatMass: no $ATOMMASS record for atom:", i, " ", atomNameEx[i], " ",
             resName[i], " ", atomChain[i], " ", ffAtomName[i]);
    writeErrorRecord(" getVDWatMass: ", file.trimmed(), " has no $ATOMMASS record for atom type ",
                     ffAtomName[i], " of atom ", atomNameEx[i], resName[i]);
    stopFatal();
  }
  // This is reached only when every atom has both records. The pair table is then built over the
  // type numbers read.
  nVDWtype = vdwpar12ab.nVDWtype;
  buildVdwPairTable();
}

}  // namespace zx
