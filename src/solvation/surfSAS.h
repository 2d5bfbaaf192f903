// The solvent-accessible dot surface: every atom a sphere of its radius plus half the probe,
// covered by dots at a given density; a dot strictly inside a neighbour's sphere is buried.
// The dots that stay carry their area, normal, owner and nearest-shell neighbour; from them
// come each atom's area, mean normal, dot centroid, surface point, burial and exposure, and
// at every dot the potential and field of the solute charges.
#pragma once

namespace zx {

// The arrays one build fills (1-based views), in the order of the build's arguments.
struct DotSurface {
  float* dotXYZ;       // (3, capacity) dot positions, Å
  float* nrmXYZ;       // (3, capacity) unit outward normals
  float* dotArea;      // area of each dot, Å²
  int* iAS;            // owner atom of each dot, 0 past the last
  int* ndot;           // dots kept
  int capacity;        // dots the arrays hold
  int* nSurfAt;        // atoms with at least one dot
  int* surfAtList;     // those atoms, increasing
  float* atSurfAr;     // area of each atom, Å²
  float* atNrm;        // (3, natom) area-weighted mean normal
  float* atDotCentre;  // (3, natom) area-weighted dot centroid, Å
  float* atNrmSum;     // |atNrm| times the area
  float* bindStXYZ;    // (3, natom) surface point above each exposed atom, Å
  int* dot_jATNUM;     // nearest-shell neighbour of each dot, 0 for none
  int* atDotHead;      // each atom's highest-numbered dot
  int* dotNext;        // the next lower dot of the same atom, 0 ends
  float* atBurial;     // depth below the surface of an atom without dots, Å
  float* atExposure;   // min(1, sqrt(A/(π·R²)))
  float* eField;       // (3, capacity) field of the solute charges, kcal/(mol·e·Å)
  float* ELcPot;       // potential of the solute charges, kcal/(mol·e)
};

// The records of the standard surface (sasdat01-04, sasdat06) and of the ion-accessible
// surface (sasdat01, sasdat02, sasdat02b, ionasdat03, ionasdat04, ionasdat06).
DotSurface standardSurface();
DotSurface ionAccessibleSurface();

// The surface point above an atom at c (sphere radius R) whose dots have the mean normal n:
// c + R·n/|n|; c itself when the normals cancel (|n| = 0). 1-based 3-vectors.
void surfacePoint(const float* c, const float* n, float R, float* sp);

// The charges that the dots of atom i see, as the build sums them: atom i's own first, then
// each charged atom of i's run of the full neighbour list (nbpsas0301-0302), in list order,
// each charge of pdbinfo3a times coulFact; kept for dotChargePotential. Returns their number.
int gatherDotCharges(int i, const float* xyz, float coulFact);
// Potential and field at the point p (1-based 3-vector) of the n charges gathered last, with
// the dielectric 3.3·r and the 9 Å cut-off of the dot potentials (a charge at 9 Å or more
// adds nothing), summed in their order.
void dotChargePotential(const float* p, int n, float& pot, float* field);

// Builds the surface of atoms 1..natom at xyz with radii rad (Å), probe diameter dprobe (Å)
// and dotden dots per Å² into s. Writes solwbrg00.epsSAS, coulFactSAS and rcutSAS, rebuilds
// the full neighbour list of nbpsas0301-0303 at 9 Å, reads the charges of pdbinfo3a and the
// 1-2 and 1-3 partners of pair1234 (which never become a dot's nearest shell), and writes
// "surf_SAS04: finish ! " on the run log. Stops the run, after its report, when the dots
// would pass the capacity, when one sphere needs more than ndotAtMAX dots, and on every stop
// of the neighbour list.
void surf_SAS04(const float* xyz, const float* rad, int natom, float dprobe, float dotden,
                const DotSurface& s);

}  // namespace zx
