#include "solvation/ionShell.h"

#include <algorithm>
#include <cmath>

#include "model/topology/appendMolecule.h"
#include "model/input/pdbAtomName.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/solvShell.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "solvation/atomRadSAS.h"
#include "solvation/surfSAS.h"

namespace zx {

namespace {

const float ionCharge = 1.0f;         // e
const float ionProbe = 3.4f;          // Å: probe diameter of the ion-accessible surface
const float ionDotDensity = 4.0f;     // dots per Å²
const float ionBlock2 = 4.2f * 4.2f;  // Å²: dots this close to a placed ion are blocked
const float ionReach2 = 14.0f * 14.0f;  // Å²: range of a placed ion's screened potential
const float ionFieldFac = 332.0f / 80.0f;  // kcal·Å/(mol·e²) in the solvent's dielectric
const float noDot = 1.0e10f;
// The charges of a solute of integral net charge -n sum in single precision to a little
// above or below -n; the ion count takes trunc(|Q|) of the total within this much of an
// integer as that integer (a total of -0.99999 gets its ion, -2.99 still two).
const float chargeRounding = 0.005f;  // e
const char* const fmtIonRec = "(A4,1X,I6,2X,A4,A4,1X,I4,4X,3F8.3,1X,2F8.3)";
// The ion file's record: the log's, with the element symbol in columns 77-78.
const char* const fmtIonFileRec = "(A4,1X,I6,2X,A4,A4,1X,I4,4X,3F8.3,1X,2F8.3,5X,A2)";

// An atom already named "NA+" would get a sphere of 3.5 + 1.7 Å on the ion surface, whose
// dots one sphere cannot hold: the run stops here with the reason rather than in the
// surface build.
void refuseSodiumInSolute() {
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (pdbinfo2.atomName[i].view().substr(0, 3) != "NA+") continue;
    writeLog("ionShellSAS03: ERROR! atom", i, " of the input is named NA+: its ion-accessible",
             " sphere (radius 5.2 A) needs more dots than ndotAtMAX", ndotAtMAX,
             "; take the ions out of the input or switch coIonShell off");
    writeErrorRecord("ionShellSAS03: the input already holds an ion NA+ (atom", i,
                     "): the counter-ion shell cannot be built on it; take the ions out of",
                     " the input or switch coIonShell off");
    stopFatal();
  }
}

// Places ion after ion on the free dot of lowest energy; returns the number placed.
int placeIons(int nWanted) {
  Ionsas03& s = ionsas03;
  Ionsas04& ions = ionsas04;
  const int ndot = sasdat02.ndot;
  const float* pot = ionasdat06.eLpotIonAS;
  const int* used = ionasdat07.dotUsedIonAS;
  s.nIonNow[1] = 0;
  for (int iw = 1; iw <= nIonMAX; ++iw) {
    s.ePotdotMX[iw] = noDot;
    s.iDotePotdotMX[iw] = 0;
    writeLog("ionShellSAS03: ndotIon:", ndot, " tryNew ion:", iw);
    for (int d = 1; d <= ndot; ++d) {
      if (used[d] != 0) continue;
      const float e = pot[d] * ionCharge;
      if (e < s.ePotdotMX[iw]) {
        s.ePotdotMX[iw] = e;
        s.iDotePotdotMX[iw] = d;
      }
    }
    const int dot = s.iDotePotdotMX[iw];
    if (dot == 0) break;
    const float e = s.ePotdotMX[iw];
    writeLog("ionShellSAS03 nIonNow(nIonType)=", s.nIonNow[1], " iDotePotdotMX(iw)=", dot,
             " ePotdotMX(iw)=", e);
    if (!(e < ionsas01.ionEpotQMAX_OPT && iw <= nWanted)) break;
    const float* p = at3(sasdat01.dotXYZ, dot);
    ions.ePotIon[iw] = e;
    for (int k = 1; k <= 3; ++k) at3(ions.ionXYZ, iw)[k] = p[k];
    ions.ionZ[iw] = ionCharge;
    writeFmt(kanal00.kanalRunOut, fmtIonRec, "IONAS ", dot, "ATN", "iAS", sasdat02.iAS[dot],
             p[1], p[2], p[3], e);
    s.nIonNow[1] = iw;
    getIonEPotSAS03(at3(ions.ionXYZ, iw), ionCharge, ndot, sasdat01.dotXYZ,
                    ionasdat06.eLpotIonAS, ionasdat07.dotUsedIonAS);
    writeLog("ionShellSAS03: eLpot on IonAS is corrected:");
  }
  return s.nIonNow[1];
}

// The placed ions as one-atom residues of one new chain at the end of the molecule.
void appendIons(int nIon) {
  const Ionsas02& names = ionsas02;
  checkAppendRoom("ionShellSAS03", "ionSheLL", nIon, nIon, 0);
  const int firstAtom = pdbinfo3a.natom + 1, firstRes = pdbinfo3b.nres + 1;
  for (int a = 1; a <= nIon; ++a) {
    beginAppendedResidue(names.ionResName[1], ' ');
    appendAtom(names.ionAtName[1], names.ionAtType[1], "IO  ", ionsas04.ionZ[a],
               at3(ionsas04.ionXYZ, a), {});
    endAppendedResidue();
    // Its energy at the end, with the ions placed after it.
    ionsas04.ePotIon[a] = ionasdat06.eLpotIonAS[ionsas03.iDotePotdotMX[a]] * ionCharge;
  }
  appendChainToLastMolecule(firstAtom, firstRes);
}

void writeIonFile(int nIon, int nres0) {
  writeLog("write coIonSHeLLXYZ: ");
  filedat09.coIonShellPDBFile = molPrefixedName<60>("coIonSheLXYZin.pdb", ".coIonSheLXYZin.pdb");
  const int u = kanal05.kanalSolvPDB;
  openUnit(u, filedat09.coIonShellPDBFile.view(), "unknown");
  if (nIon > 0) {
    writeFree(u, "#coIonShell.pdb:                XYZ         ePotIon(kcal/mol)   ", "   ionZ");
    for (int a = 1; a <= nIon; ++a) {
      const float* x = at3(ionsas04.ionXYZ, a);
      writeFmt(u, fmtIonFileRec, "ATOM", a, ionsas02.ionAtName[1], ionsas02.ionResName[1],
               nres0 + a, x[1], x[2], x[3], ionsas04.ePotIon[a], ionsas04.ionZ[a],
               pdbElementSymbol(ionsas02.ionAtName[1], ionsas02.ionResName[1]));
    }
    writeFmt(u, "(a4)", "TER ");
    writeFmt(u, "(a4)", "END ");
  }
  closeUnit(u);
}

}  // namespace

void getIonEPotSAS03(const float* ion, float q, int ndot, const float* dotXYZ, float* dotPot,
                     int* dotUsed) {
  const float f = ionFieldFac * q;
  for (int d = 1; d <= ndot; ++d) {
    const float* p = at3(dotXYZ, d);
    const float dx = p[1] - ion[1], dy = p[2] - ion[2], dz = p[3] - ion[3];
    const float r2 = dx * dx + dy * dy + dz * dz;
    if (r2 <= ionBlock2) {
      dotUsed[d] = 1;
    } else if (r2 <= ionReach2) {
      dotPot[d] += f / std::sqrt(r2);
    }
  }
}

void ionShellSAS03(float* xyz) {
  Pdbinfo3a& a = pdbinfo3a;
  ionsas01.ionEpotQMAX_OPT = -1.2f;
  float Q = 0.0f;
  for (int i = 1; i <= a.natom; ++i) Q += a.atomCharge[i];
  Ionsas03& s = ionsas03;
  s.nCounterIonMX = int(std::fabs(Q) + chargeRounding);
  writeLog("ionShellSAS03: totalMolecQ:", Q);
  writeLog("ionShellSAS03: nCounterIonMX:", s.nCounterIonMX);
  if (!(Q < 0.0f)) {
    writeLog("NO positive CounterIons will be added ...");
    writeLog("NO positive CounterIons will be added ...");
    // Only sodium ions are placed: a solute that is not negative keeps its charge; say so.
    std::string charge = formatRec("(f9.2)", Q);
    charge.erase(0, charge.find_first_not_of(' '));
    writeLog("WARNING! ionShellSAS03: no ion placed: the net charge of the solute is ", charge,
             " e, not negative (only sodium ions are placed)");
    writeStatus(1, freeRec(" counterIon shell: no ion placed, net charge ", charge, " e"));
    return;
  }
  writeLog("positive CounterIons added ...");
  writeLog("nCounterIons (positive) will be added ...");
  writeStatus(1, freeRec(" add counterIon shell ", s.nCounterIonMX, " ions..."));
  if (s.nCounterIonMX == 0) return;

  refuseSodiumInSolute();
  std::fill(std::begin(ionasdat07.dotUsedIonAS), std::end(ionasdat07.dotUsedIonAS), 0);
  getAtomRadSAS03(a.natom, pdbinfo2.atomName, a.atomRad);
  sasdat00.dotdenIonAS = ionDotDensity;
  surf_SAS04(xyz, a.atomRad, a.natom, ionProbe, sasdat00.dotdenIonAS, ionAccessibleSurface());
  writeLog("ionShellSAS03: surf_SAS04 call: nIonAScall=", 1);

  const int nres0 = pdbinfo3b.nres;
  const int nIon = placeIons(s.nCounterIonMX);
  ionsas02.ionResName[1] = "ION ";
  ionsas02.ionAtName[1] = "NA+ ";
  ionsas02.ionAtType[1] = "IB";
  appendIons(nIon);
  writeIonFile(nIon, nres0);

  writeLog("ionShellSAS03 final ionShell XYZ  ePotIon  Q:");
  for (int k = 1; k <= nIon; ++k) {
    const float* x = at3(ionsas04.ionXYZ, k);
    writeFmt(kanal00.kanalRunOut, fmtIonRec, "ATOM", k, "ion", "ShL", 1, x[1], x[2], x[3],
             ionsas04.ePotIon[k], ionsas04.ionZ[k]);
  }
  writeLog("ionShellSAS03: Finish!");
}

}  // namespace zx
