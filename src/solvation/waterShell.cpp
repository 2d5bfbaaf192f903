// solvateMoL01: the explicit water shell around the molecule of the tables.
#include "solvation/waterShell.h"

#include <cmath>
#include <string>

#include "model/topology/appendMolecule.h"
#include "model/input/pdbAtomName.h"
#include "pairlist/pointNeighbours.h"
#include "records/restrDistA2.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/solvShell.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const float contactProbe = 1.4f;  // Å, added to the contact radius of every solute atom
const float searchMargin = 0.5f;  // Å beyond the shell thickness
const float chargeOW = -0.834f, chargeHW = 0.417f;

CellGrid grid;                         // the solute heavy atoms of the search
PointNeighbour around[atomMAX + 1];    // the solute heavy atoms near one water oxygen

// Contact radius of a solute atom by the first letter of its name, Å.
float contactRadius(const Text<4>& name) {
  switch (name.at(1)) {
    case 'C': return 1.75f;
    case 'N': return 1.4f;
    case 'O': return 1.4f;
    default: return 1.8f;
  }
}

bool isHydrogenName(const Text<4>& name) { return name.at(1) == 'H'; }

[[noreturn]] void heavyListStop(bool soluteEntry) {
  const int cap = natMOLandWatnoHMAX;
  writeLog("solvateMoL01: ERROR! natMOLandWatnoHMAX is Small:", cap,
           " increase param:natMOLandWatnoHMAX !");
  if (soluteEntry)
    writeErrorRecord("ERROR:solvateMoL01:natMOLandWatnoHMAX is SmaLL:", cap,
                     " increase param:natMOLandWatnoHMAX !");
  else
    writeErrorRecord("solvateMoL01: ERROR! natMOLandWatnoHMAX is Small:", cap,
                     " increase param:natMOLandWatnoHMAX !");
  stopFatal();
}

// Reports of the grid of the search; each stops the run after it.
const CellGridStops searchGridStops = {
    [](const float*, int, int badAtom, const float*, const float*) {
      writeLog("solvateMoL01: ERROR! coordinates of solute heavy atom", badAtom,
               " are not finite");
      writeErrorRecord("solvateMoL01: the solute coordinates are not finite");
    },
    [] {
      writeLog("solvateMoL01: ERROR! ncell3MAX is low for the water search");
      writeErrorRecord("solvateMoL01: ncell3MAX is low for the water search");
    }};

void logTables(bool residues) {
  const Pdbinfo3e& e = pdbinfo3e;
  const Pdbinfo3b& b = pdbinfo3b;
  if (residues)
    for (int r = 1; r <= b.nres; ++r)
      writeLog("ir,startAt,stopAt(ir):", r, b.startAtInRes[r], b.stopAtInRes[r]);
  writeLog("nChain:", e.nCha);
  for (int c = 1; c <= e.nCha; ++c)
    writeLog("ich,startAtInCha(ich),stopAtInCha(ich):", c, e.startAtInCha[c], e.stopAtInCha[c]);
  if (!residues)
    for (int r = 1; r <= b.nres; ++r)
      writeLog("ir,startAt,stopAt(ir):", r, b.startAtInRes[r], b.stopAtInRes[r]);
}

// The solute's bounding box, the box enlarged by D on every side, its size and the copies
// of the water box per axis.
struct ShellBox {
  float lo[4], hi[4], low[4], high[4], size[4];
  int nBox[4];
};

ShellBox shellBoxOf(float D) {
  ShellBox b;
  for (int k = 1; k <= 3; ++k) {
    b.lo[k] = 1.0e10f;
    b.hi[k] = -1.0e10f;
  }
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    for (int k = 1; k <= 3; ++k) {
      b.lo[k] = std::fmin(b.lo[k], at3(pdbinfo4.atomXYZ, i)[k]);
      b.hi[k] = std::fmax(b.hi[k], at3(pdbinfo4.atomXYZ, i)[k]);
    }
  for (int k = 1; k <= 3; ++k) {
    b.low[k] = b.lo[k] - D;
    b.high[k] = b.hi[k] + D;
    b.size[k] = b.high[k] - b.low[k];
    b.nBox[k] = int(b.size[k] / watBoxEdge + 1.0f);
  }
  return b;
}

int soluteHeavyCount() {
  int n = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) n += isHydrogenName(pdbinfo2.atomName[i]) ? 0 : 1;
  return n;
}

// Does a tiling of nWat waters fit the tiled waters and, with nHeavy solute heavy atoms,
// the heavy-atom list of the search?
bool tilingFits(int nWat, int nHeavy) { return nWat < nWaterMolMAX && nHeavy + nWat < natMOLandWatnoHMAX; }

std::string tenths(float v) { return fixedText(v, 1); }

// Before the tiling: a tiling that will not fit stops the run here with the waters it
// needs, the capacity, and the thickest shell (in tenths of an Å below D) that fits, if any.
// The box follows the solute's bounding box, so a wide or elongated solute needs far more
// waters than its shell holds.
void checkTilingRoom(float D, const ShellBox& b) {
  const int nHeavy = soluteHeavyCount();
  const int nWat = tiledWaterCount(b.low, b.high, b.nBox);
  if (tilingFits(nWat, nHeavy)) return;
  float fit = 0.0f;
  for (int t = int(std::ceil(D * 10.0f)) - 1; t >= int(dShellMIN * 10.0f + 0.5f) && fit == 0.0f; --t) {
    const ShellBox s = shellBoxOf(float(t) / 10.0f);
    if (tilingFits(tiledWaterCount(s.low, s.high, s.nBox), nHeavy)) fit = float(t) / 10.0f;
  }
  const std::string box = tenths(b.size[1]) + " x " + tenths(b.size[2]) + " x " + tenths(b.size[3]) + " A";
  const std::string advice =
      ": the box is the bounding box of the molecule (" + box + " with a " + tenths(D) + " A shell)" +
      (fit > 0.0f ? "; a shell of " + tenths(fit) + " A fits ($SolvateExWat " + tenths(fit) + ")"
                  : "; no shell of " + tenths(dShellMIN) + " A or more fits");
  if (nWat >= nWaterMolMAX) tiledWaterStop(nWat, advice);
  writeLog("solvateMoL01: ERROR! natMOLandWatnoHMAX is Small:", natMOLandWatnoHMAX, " increase param:natMOLandWatnoHMAX !");
  writeErrorRecord("solvateMoL01: the water search needs " + std::to_string(nHeavy) + " solute heavy atoms and " +
                   std::to_string(nWat) + " tiled waters, more than the " + std::to_string(natMOLandWatnoHMAX - 1) +
                   " entries it holds" + advice);
  stopFatal();
}

// The tiled box: the solute's bounding box enlarged by D, the copies per axis, the tiling.
void tileOverSolute(float D) {
  const ShellBox b = shellBoxOf(D);
  writeLog("solvateMoL01 :  MolSize:");
  writeLog("solvateMoL01 :  xMAX:", b.hi[1], b.hi[2], b.hi[3]);
  writeLog("solvateMoL01 :  xMIN:", b.lo[1], b.lo[2], b.lo[3]);
  writeLog("solvateMoL01 : molWatBoxSize():", b.size[1], b.size[2], b.size[3]);
  writeLog("solvateMoL01 : nWat126Load()  :", b.nBox[1], b.nBox[2], b.nBox[3]);
  checkTilingRoom(D, b);
  tileWaterBox(b.low, b.high, b.nBox);
}

// The kept waters appended to the molecule tables, one residue each, in one new chain.
void appendShellWaters(int nKept) {
  checkAppendRoom("solvateMoL01", "watSheLL", 3 * nKept, nKept, 6 * nKept);
  const Solvate01& t = solvate01;
  const int firstAtom = pdbinfo3a.natom + 1, firstRes = pdbinfo3b.nres + 1;
  for (int w = 1; w <= t.nWatMol; ++w) {
    if (solvate02.waterMolTag[w] <= 0) continue;
    const int n = pdbinfo3a.natom, k = 3 * w - 2;  // the water's tiled atoms k .. k + 2
    beginAppendedResidue("HOH ", 'W');
    appendAtom(t.atName[k], "OW", "WS  ", chargeOW, at3(t.xyz, k), {n + 2, n + 3});
    appendAtom(t.atName[k + 1], "HW", "WS  ", chargeHW, at3(t.xyz, k + 1), {n + 1, n + 3});
    appendAtom(t.atName[k + 2], "HW", "WS  ", chargeHW, at3(t.xyz, k + 2), {n + 1, n + 2});
    endAppendedResidue();
    const int r = pdbinfo3b.nres;
    writeLog("iwM,ir,startAt,stopAt(ir):", w, r, pdbinfo3b.startAtInRes[r],
             pdbinfo3b.stopAtInRes[r]);
  }
  appendChainToLastMolecule(firstAtom, firstRes);
}

void writeShellFile(float D, int nKept) {
  filedat09.watShellPDBFile = molPrefixedName<60>("mol.watSheLLXYZ0.pdb", ".watSheLLXYZ0.pdb");
  const int u = kanal05.kanalSolvPDB;
  openUnit(u, filedat09.watShellPDBFile.view(), "unknown");
  logTables(false);
  writeFree(u, "PDB: initial molecule + waterSheLL:", " dSHELL(A):", D);
  writeFree(u, "# nWatMolinSheLL:", nKept);
  const Pdbinfo3e& e = pdbinfo3e;
  const Pdbinfo2& n = pdbinfo2;
  for (int c = 1; c <= e.nCha; ++c) {
    if (e.stopAtInCha[c] < e.startAtInCha[c]) continue;  // an empty chain (no ion placed)
    for (int i = e.startAtInCha[c]; i <= e.stopAtInCha[c]; ++i) {
      const float* x = at3(pdbinfo4.atomXYZ, i);
      writeFmt(u, fmtShellAtom, "ATOM  ", i, pdbNameColumns(n.atomName[i]), n.resName[i],
               n.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2], x[3], n.ffAtomName[i],
               pdbinfo3a.atomCharge[i], pdbElementSymbol(n.atomName[i], n.resName[i]));
    }
    const int last = e.stopAtInCha[c];
    writePdbTerRecord(u, last, n.resName[last], n.atomChain[last], pdbinfo3a.resNumb[last]);
  }
  writeFmt(u, "(a3)", "END");
  closeUnit(u);
}

}  // namespace

void listHeavyAtoms() {
  Solvate02& h = solvate02;
  const Pdbinfo2& n = pdbinfo2;
  h.natomMOLnoH = 0;
  h.natMOLandWatnoH = 0;
  const auto add = [&](const Text<4>& name, const Text<4>& res, int numb, const float* x,
                        bool soluteEntry) {
    if (h.natMOLandWatnoH + 1 >= natMOLandWatnoHMAX) heavyListStop(soluteEntry);
    const int k = ++h.natMOLandWatnoH;
    h.atName[k] = name;
    h.resName[k] = res;
    h.resNumb[k] = numb;
    for (int c = 1; c <= 3; ++c) at3(h.xyz, k)[c] = x[c];
    return k;
  };
  writeLog("solvateMoL01:noH:MolecAtoms:natMOLandWatnoH:");
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (isHydrogenName(n.atomName[i])) continue;
    const int k = add(n.atomName[i], n.resName[i], pdbinfo3a.resNumb[i],
                      at3(pdbinfo4.atomXYZ, i), true);
    h.natomMOLnoH = k;
    writeLog("solvateMoL01: natomMOLnoH,natMOLandWatnoH:", h.natomMOLnoH, h.natMOLandWatnoH);
    const float* x = at3(h.xyz, k);
    writeFmt(kanal00.kanalRunOut, fmtWatAtom, "ATOMM ", k, h.atName[k], h.resName[k], "M",
             h.resNumb[k], x[1], x[2], x[3]);
  }
  writeLog("solvateMoL01:noH:    WaterInsolBOX:natMOLandWatnoH:", h.natomMOLnoH,
           h.natMOLandWatnoH);
  const Solvate01& t = solvate01;
  for (int a = 1; a <= t.nWatMolAtAdd01; ++a) {
    if (isHydrogenName(t.atName[a])) continue;
    const int k = add(t.atName[a], t.resName[a], t.watNumb[a], at3(t.xyz, a), false);
    const float* x = at3(h.xyz, k);
    writeFmt(kanal00.kanalRunOut, fmtWatAtom, "ATOMWw", k, h.atName[k], h.resName[k], "W",
             h.resNumb[k], x[1], x[2], x[3]);
  }
}

int tagShellWaters(float D) {
  Solvate02& h = solvate02;
  const float D2 = D * D;
  for (int w = 1; w <= solvate01.nWatMol; ++w) h.waterMolTag[w] = 0;
  writeLog("solvateMoL01: start nonbondListFull:");
  if (h.natomMOLnoH > 0)
    fillCellGrid(grid, h.xyz, h.natomMOLnoH, nullptr, nullptr, searchGridStops);
  int nKept = 0;
  for (int ia = h.natomMOLnoH + 1; ia <= h.natMOLandWatnoH; ++ia) {
    const int iw = h.resNumb[ia];
    const float* xo = at3(h.xyz, ia);
    const int n = h.natomMOLnoH > 0 ? pointNeighbours(grid, xo, D + searchMargin, around) : 0;
    int tag = 0;
    bool inContact = false;
    for (int jn = 1; jn <= n; ++jn) {
      const int j = around[jn].j;
      const float d2 = around[jn].d2;
      const float c = contactRadius(h.atName[j]) + contactProbe;
      if (d2 < c * c) {
        inContact = true;
      } else if (c * c < d2 && d2 < D2) {
        tag = j;
        const float* xj = at3(h.xyz, j);
        const float dx = xj[1] - xo[1], dy = xj[2] - xo[2], dz = xj[3] - xo[3];
        writeLog("ia,iw,jn,ja:nbWpairListD2(jn):", ia, iw, jn, j, std::sqrt(d2),
                 std::sqrt(dx * dx + dy * dy + dz * dz));
      }
    }
    // An oxygen inside the contact distance of any solute atom would sit on it.
    if (inContact && tag > 0) {
      writeLog("ia,iw: inside the contact distance of a solute atom, not kept:", ia, iw);
      tag = 0;
    }
    h.waterMolTag[iw] = tag;
    if (tag > 0) ++nKept;
  }
  writeLog("solvateMoL01:waterMolTag()=nearestSoluteMOLat:");
  for (int ia = h.natomMOLnoH + 1; ia <= h.natMOLandWatnoH; ++ia)
    writeLog("ia: waterMolTag(ia):", ia, h.waterMolTag[h.resNumb[ia]]);
  return nKept;
}

namespace {

// Whether a water oxygen at xo is kept in a shell of thickness D (the rule of tagShellWaters,
// without its trace); the search grid holds the solute heavy atoms.
bool oxygenKept(const float* xo, float D) {
  const Solvate02& h = solvate02;
  const int n = h.natomMOLnoH > 0 ? pointNeighbours(grid, xo, D + searchMargin, around) : 0;
  bool window = false;
  for (int jn = 1; jn <= n; ++jn) {
    const float d2 = around[jn].d2;
    const float c = contactRadius(h.atName[around[jn].j]) + contactProbe;
    if (d2 < c * c) return false;
    window = window || (c * c < d2 && d2 < D * D);
  }
  return window;
}

// The kept waters would not fit the molecule tables: the shell, what it would make, the
// capacity, and the thickest shell (in tenths of an Å below D) whose waters fit.
[[noreturn]] void shellRoomStop(float D, int nKept) {
  float fit = 0.0f;
  for (int t = int(std::ceil(D * 10.0f)) - 1; t >= int(dShellMIN * 10.0f + 0.5f) && fit == 0.0f; --t) {
    const float d = float(t) / 10.0f;
    const ShellBox s = shellBoxOf(d);
    const int n = tiledWaterCount(s.low, s.high, s.nBox, oxygenKept, d);
    if (appendFits(3 * n, n, 6 * n)) fit = d;
  }
  const int natom = pdbinfo3a.natom + 3 * nKept, nres = pdbinfo3b.nres + nKept;
  const std::string text =
      "solvateMoL01: the water shell of " + tenths(D) + " A ($SolvateExWat " + tenths(D) + ") keeps " +
      std::to_string(nKept) + " waters: with the " + std::to_string(pdbinfo3a.natom) + " atoms in " +
      std::to_string(pdbinfo3b.nres) + " residues before it that makes " + std::to_string(natom) + " atoms in " +
      std::to_string(nres) + " residues, more than the " +
      (natom > atomMAX  ? std::to_string(atomMAX) + " atoms"
       : nres > nresMAX ? std::to_string(nresMAX) + " residues"
                        : "chains, moving atoms or 1-2 pairs (see the run log)") +
      " this program holds" +
      (fit > 0.0f ? "; a shell of " + tenths(fit) + " A fits ($SolvateExWat " + tenths(fit) + ")"
                  : "; no shell of " + tenths(dShellMIN) + " A or more fits");
  writeLog("ERROR! ", text);
  writeErrorRecord(text);
  stopFatal();
}

}  // namespace

void solvateMoL01() {
  const Pdbinfo3e& e = pdbinfo3e;
  writeLog("solvate01: natom:", pdbinfo3a.natom);
  writeLog("solvate: nres:", pdbinfo3b.nres);
  writeLog("solvate: nChain:", e.nCha);
  writeLog("solvate: nMolec:", e.nMol);
  const float D = solvbox01.dSHELL < dShellMIN ? dShellMIN : solvbox01.dSHELL;
  writeLog("solvateMoL01: make hydrSHELL(A):", D, " fileWATBOX0:", filedat01.fileWATBOX0.trimmed());
  writeLog("nChain:", e.nCha);

  readWaterBox(filedat01.fileWATBOX0);
  tileOverSolute(D);
  listHeavyAtoms();
  const int nKept = tagShellWaters(D);
  writeLog("solvateMoL01:Init:MOL+waterInSolvShel:");
  logTables(true);

  const int nres0 = pdbinfo3b.nres;
  if (!appendFits(3 * nKept, nKept, 6 * nKept)) shellRoomStop(D, nKept);
  appendShellWaters(nKept);

  Restr1rhw02& seg = restr1rhw02;
  seg.nRestr1RHWSeg = 1;
  restr1rhw01.resEndRestr1RHW[1] = nres0 + 1;
  restr1rhw01.resEndRestr1RHW[2] = nres0 + nKept;
  writeLog("solvateMoL01: nRestr1RHWSeg:", seg.nRestr1RHWSeg, " resEndRestr1RHW(*):",
           freeRec(restr1rhw01.resEndRestr1RHW[1], restr1rhw01.resEndRestr1RHW[2]));

  writeShellFile(D, nKept);
  writeLog("solvateMoL01: finish!:");
}

}  // namespace zx
