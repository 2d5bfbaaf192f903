/*
 * Runs an essential-mode analysis on the snapshots the last dynamics call stored in xyztra04,
 * where each snapshot holds 3·natom coordinates indexed from 1. mdModeAnalys01 sets the order: the
 * average structure first, because snapshotRmsd and covariance both read it; then the atom
 * selection by name; then the covariance of the selected atoms, its diagonalisation by
 * essModeEigen, and essModeEntropy on the resulting modexyz03.lambda. The results stay in the
 * shared records modexyz00 to modexyz03 and protbb00, and the entropy term is also written to a
 * table file.
 */
#include "dynamics/analysis/modeAnalysis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dynamics/md/mdOutput.h"
#include "math/jacobi.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const float modeThreshold = 0.001f;  // Å: amplitude per atom at or below which a mode is dropped
const float freqMarker = 1.0e10f;    // frequency of a dropped mode
const float tempScale = 300.0f;      // K
const float freqDiv = 6.0f;          // of the frequency formula
const float freqFac = 1.15f;
const float entropyFac = 0.6f;  // kcal/mol: kT at 300 K
const float caSetFactor = 0.32f;  // the atom-set factor of the CA atoms (1.0 for the backbone)

// Step 4: the average of the nSnap snapshots of natom atoms, into atomXYZtraAve.
void averageStructure(int natom, int nSnap) {
  // The whole array up to atomMAX is cleared, so entries past 3·natom read as zero.
  float* ave = modexyz00.atomXYZtraAve;
  std::fill(ave + 1, ave + 3 * atomMAX + 1, 0.0f);
  const int len = 3 * natom;
  for (int s = 1; s <= nSnap; ++s) {
    // Snapshot s starts 3·natom·(s−1) floats into snapXYZ, and x[1..len] are its coordinates.
    const float* x = xyztra04.snapXYZ + size_t(len) * size_t(s - 1);
    for (int i = 1; i <= len; ++i) ave[i] += x[i];
  }
  // Needs nSnap > 0; mdModeAnalys01 returns early when there are no snapshots.
  const float rs = 1.0f / float(nSnap);
  for (int i = 1; i <= len; ++i) ave[i] *= rs;
}

// Steps 8 and 10: the covariance of the m mode atoms over the snapshots, divided by nSnap.
// Element (i, j) sums the products over the snapshots in their order; the products of the
// upper triangle are those of the lower one, which is copied from it.
void covariance(int natom, int nSnap, int m) {
  const int n = 3 * m, ld = essModeNMAX;
  float* C = modexyz02.atomXiXjAve;
  // Only the n×n block of the column-major matrix (stride essModeNMAX) is zeroed.
  for (int j = 1; j <= n; ++j) std::fill(C + colMajor(ld, 1, j), C + colMajor(ld, n, j) + 1, 0.0f);
  const float* ave = modexyz00.atomXYZtraAve;
  const int* atoms = modexyz01.atomNumbMPFList;
  const int len = 3 * natom;
  float dev[essModeNMAX + 1];
  for (int s = 1; s <= nSnap; ++s) {
    const float* x = xyztra04.snapXYZ + size_t(len) * size_t(s - 1);
    for (int k = 1; k <= m; ++k)
      for (int c = 1; c <= 3; ++c) {
        // Coordinate c of atom a is at 3a−3+c; for example, atom 5, y is at 14.
        const int a = 3 * atoms[k] - 3 + c;
        dev[3 * (k - 1) + c] = x[a] - ave[a];
      }
    for (int j = 1; j <= n; ++j) {
      // Offset by row 0, so cj[i] is element (i, j).
      float* cj = C + colMajor(ld, 0, j);
      const float dj = dev[j];
      // Only i ≤ j is accumulated here; the other half is filled in after scaling.
      for (int i = 1; i <= j; ++i) cj[i] += dev[i] * dj;
    }
  }
  writeStatus(1, " positional fluct matrix is done ...");
  writeFree(kanal00.kanalErr, "matrix order is ", n, "...");
  writeLog("mdModeAnalys01:Matrix PositionFluct: is done");
  // The divisor is nSnap, not nSnap−1.
  const float rs = 1.0f / float(nSnap);
  for (int j = 1; j <= n; ++j) {
    float* cj = C + colMajor(ld, 0, j);
    for (int i = 1; i <= j; ++i) cj[i] *= rs;
    // Mirrors (i, j) into (j, i), so the diagonaliser gets the full symmetric matrix.
    for (int i = 1; i < j; ++i) C[colMajor(ld, j, i)] = cj[i];
  }
}

// The heading, then one record per entry: the label, the entry number, the atom, its name.
void logAtomList(const char* heading, const char* layout, const char* label, int n,
                 const int* list) {
  writeLog(heading);
  for (int k = 1; k <= n; ++k)
    writeFmt(kanal00.kanalRunOut, layout, label, k, list[k], pdbinfo2.atomName[list[k]]);
}

}  // namespace

// Divides the sum of squared deviations over all 3·natom coordinates by natom, so every atom moved
// 1 Å along x gives an RMSD of 1 Å. atomXYZtraAve must already hold the average.
void snapshotRmsd(int natom, int nSnap, std::string_view heading) {
  const float* ave = modexyz00.atomXYZtraAve;
  const int len = 3 * natom;
  writeLog(heading);
  for (int s = 1; s <= nSnap; ++s) {
    const float* x = xyztra04.snapXYZ + size_t(len) * size_t(s - 1);
    float sum = 0.0f;
    for (int i = 1; i <= len; ++i) sum += (x[i] - ave[i]) * (x[i] - ave[i]);
    modexyz00.atomXYZRmsdTra[s] = std::sqrt(sum / float(natom));
    writeLog("atomXYZRmsdTra:", s, modexyz00.atomXYZRmsdTra[s]);
  }
}

namespace {

// Exact comparison of four-character names against the 1-based list.
bool nameListed(const Text<4>& name, int nName, const Text<4>* nameList) {
  for (int k = 1; k <= nName; ++k)
    if (name == nameList[k]) return true;
  return false;
}

int countAtomsByName(int nAtom, const Text<4>* atomName, int nName, const Text<4>* nameList) {
  int n = 0;
  for (int a = 1; a <= nAtom; ++a) n += nameListed(atomName[a], nName, nameList) ? 1 : 0;
  return n;
}

// wayOut: what the user can do instead, after the count (empty: nothing to add).
[[noreturn]] void stopAtomListFull(int capacity, int needed, const std::string& wayOut = "") {
  writeStatus(1, " error extracAtList too long ! natomExListMX: " + std::to_string(capacity));
  writeLog("getAtomListByName: ERROR!: extracAtList too long:", " natomExListMX:", capacity,
           " atoms of the selected names:", needed);
  writeErrorRecord(" getAtomListByName: more than", capacity,
                   " atoms of the selected names (natomExListMX):", needed, " in the molecule" + wayOut);
  stopFatal();
}

}  // namespace

// Collects matching atom numbers in atom order into list[1..nFound]. The first match beyond
// capacity stops the run, and the full count is recomputed only for the message.
void getAtomListByName(int nAtom, const Text<4>* atomName, int nName, const Text<4>* nameList,
                       int& nFound, int capacity, int* list) {
  nFound = 0;
  for (int a = 1; a <= nAtom; ++a) {
    if (!nameListed(atomName[a], nName, nameList)) continue;
    // The count is raised before the test, so list[capacity+1] is never written.
    if (++nFound > capacity)
      stopAtomListFull(capacity, countAtomsByName(nAtom, atomName, nName, nameList));
    list[nFound] = a;
  }
}

// Checks the mode atom count before any analysis. Set 2 uses all four names; otherwise only
// protBBatName[1], which the messages call CA. This gives three messages: the CA mode too large,
// the backbone too large but the CA atoms fit, or both too large.
void checkModeAtomCapacity() {
  const int nName = protbb00.essModeAtSet == 2 ? 4 : 1;
  const int n = countAtomsByName(pdbinfo3a.natom, pdbinfo2.atomName, nName, modexyz01.protBBatName);
  if (n <= essModeAtMAX) return;
  // The backbone mode (PBB) takes four atoms a residue, the CA mode one: name the CA count.
  const int nCA = countAtomsByName(pdbinfo3a.natom, pdbinfo2.atomName, 1, modexyz01.protBBatName);
  const std::string ca = std::to_string(nCA);
  const std::string cap = std::to_string(essModeAtMAX);
  const std::string whole = "the analysis takes at most " + cap + " CA atoms, so this molecule "
                            "cannot be analysed whole";
  const std::string pbb = " ($EssModeAnalys PBB, the backbone atoms N, CA, C, O); ";
  if (nName == 1) stopAtomListFull(essModeAtMAX, n, " (the CA atoms): " + whole);
  if (nCA <= essModeAtMAX)
    stopAtomListFull(essModeAtMAX, n, pbb + "the CA mode ($EssModeAnalys without PBB) takes its " +
                                          ca + " CA atoms, which fit");
  stopAtomListFull(essModeAtMAX, n, pbb + "its " + ca + " CA atoms do not fit the CA mode either: " + whole);
}

// For each of the n eigenvalues: a per-atom amplitude sqrt(λ/m), a reduced frequency f =
// 1.15·sqrt(300/(6λT)), and the harmonic-oscillator entropy f/(eᶠ−1) − ln(1−e⁻ᶠ). For example, λ =
// 0.5, T = 300 gives f = 1.15·sqrt(1/3) ≈ 0.664.
void essModeEntropy(int n, int m, int natom, float T, float w, int tableUnit) {
  Modexyz03& r = modexyz03;
  const char* const layout = "(a5,i5,a22,1x,f6.3,a26,f8.4)";
  float sum = 0.0f;
  for (int j = 1; j <= n; ++j) {
    // Negative eigenvalues are clamped to zero. λ = 0 then gives an amplitude of 0, which is at or
    // below the threshold, so f is never computed from a zero.
    if (r.lambda[j] < 0.0f) r.lambda[j] = 0.0f;
    r.essModeRMSD[j] = std::sqrt(r.lambda[j] / float(m));
    if (r.essModeRMSD[j] > modeThreshold) {
      const float f = freqFac * std::sqrt(tempScale / (r.lambda[j] * T * freqDiv));
      r.essModeFreq[j] = f;
      for (int unit : {kanal00.kanalRunOut, tableUnit})
        writeFmt(unit, layout, "mode ", j, " essModeRMSD/atom:", r.essModeRMSD[j],
                 " essModeFreq(hw/kT)= ", f);
      sum += f / (std::exp(f) - 1.0f) - std::log(1.0f - std::exp(-f));
    } else {
      r.essModeFreq[j] = freqMarker;
      r.essModeRMSD[j] = 0.0f;
    }
  }
  // The sum times kT at T is scaled by natom/m in integer division and by the set factor. For
  // example, 1231 atoms with 76 modes atoms give 16, not 16.2.
  r.essModeEntropyT = (sum * entropyFac * T / tempScale) * float(natom / m) * w;
}

void mdModeAnalys01() {
  Protbb00& bb = protbb00;
  // One name (CA, factor 0.32) by default; set 2 takes the four backbone names with factor 1.
  bb.nModeAtName = 1;
  float w = caSetFactor;
  if (bb.essModeAtSet == 2) {
    bb.nModeAtName = 4;
    w = 1.0f;
  }
  const int natom = pdbinfo3a.natom;
  const int nSnap = engtra01.nSnap;
  // Reset first, so an analysis that is skipped leaves no mode count behind.
  modexyz03.nModeComp = 0;
  writeLog("mdModeAnalys01 start: ");
  writeLog("nSnap:", nSnap);
  if (nSnap <= 0) {
    writeLog("mdModeAnalys01: WARNING! no snapshot stored by the last dynamics call:"
             " the analysis is skipped");
    return;
  }

  // The backbone list always uses the four names, with capacity atomMAX, whatever the mode set.
  bb.nBBatName = 4;
  getAtomListByName(natom, pdbinfo2.atomName, 4, modexyz01.protBBatName, bb.nProtBB,
                    atomMAX, bb.atomNumbProtBBList);
  logAtomList("mdModeAnalys01:atomNumbProtBBList:", "(a8,i5,i5,1x,a4)", "ibb,ia:", bb.nProtBB,
              bb.atomNumbProtBBList);

  // Must come before snapshotRmsd and covariance, which read atomXYZtraAve.
  averageStructure(natom, nSnap);
  writeMolXYZfile(0, molPrefixedName<60>("molXYZtraAve.pdb", ".molXYZtraAve.pdb"), 0,
                  modexyz00.atomXYZtraAve);
  snapshotRmsd(natom, nSnap, "mdModeAnalys01: iSnap atomXYZRmsdTra:");

  int m = 0;
  // More than essModeAtMAX matching atoms stops the run here.
  getAtomListByName(natom, pdbinfo2.atomName, bb.nModeAtName, modexyz01.protBBatName, m,
                    essModeAtMAX, modexyz01.atomNumbMPFList);
  writeLog(bb.nModeAtName == 1 ? "mdModeAnalys01: atoms In EssMode analysis :CA"
                               : "mdModeAnalys01: atoms In EssMode analysis :CA N C O");
  logAtomList("mdModeAnalys01: atoms In EssMode analysis: atomNumbMPFList ",
              "(a12,i5,i5,1x,a4)", "iEs  iaTom:", m, modexyz01.atomNumbMPFList);
  if (m <= 0) {
    writeLog("mdModeAnalys01: WARNING! no atom of the selected names: the analysis is skipped");
    return;
  }

  const int n = 3 * m;
  covariance(natom, nSnap, m);
  writeStatus(1, " start matrix diagonalization ...");
  essModeEigen(n);
  modexyz03.nModeComp = n;
  writeLog("mdModeAnalys01: Essential Mode eigenValues(A^2):");

  const int table = kanal05.kanalModeAn;
  const Text<60> tableName = molPrefixedName<60>("molEssModeFreq", ".molEssModeFreq.dat");
  openUnit(table, tableName.trimmed(), "unknown");
  writeFree(table, "Essential mode amplitude/Frequency: ");
  writeFree(table, tableName);
  // T is engtra03.tempT0traAv; it scales both the frequencies and the entropy.
  const float T = engtra03.tempT0traAv;
  essModeEntropy(n, m, natom, T, w, table);
  const float TS = modexyz03.essModeEntropyT;
  writeLog("");
  writeLog("essModeEntropy*T (kcal/mol): ", TS, " tempT0Av: ", T);
  writeFree(table, "");
  writeFree(table, "#essModeEntropy*T (kcal/mol): ", TS, " tempT0Av: ", T);
  closeUnit(table);

  writeLog("write filesXYZ for: ", 3, " EssModes ...");
  getModeXYZ(bb.essModeAtSet, 3);
}

// Computes the centroid of the n points and radius = sqrt(5/3 · mean squared distance from it).
// For a uniform solid sphere of radius R the mean squared distance is 3R²/5, so this returns R.
// Needs n > 0.
void initMolGenPar(int n, const float* xyz, float& radius, float* centre) {
  for (int c = 1; c <= 3; ++c) {
    float s = 0.0f;
    for (int i = 1; i <= n; ++i) s += at3(xyz, i)[c];
    centre[c] = s / float(n);
  }
  float r2 = 0.0f;
  for (int i = 1; i <= n; ++i)
    for (int c = 1; c <= 3; ++c) {
      const float d = at3(xyz, i)[c] - centre[c];
      r2 += d * d;
    }
  radius = std::sqrt(1.6667f * r2 / float(n));
}

}  // namespace zx
