// Generalized-Born radii from the dot surface: for every atom i (buried ones too),
//   S_i = Σ over the surface atoms k, over k's dots m:  a_m·(r·n_m)/|r|⁴,  r = p_m − x_i,
// the surface integral of 1/|r|⁴ in Gauss form (S_i = 4π/a for a lone sphere of radius a
// about i); the Born radius is 4π/S_i + 0.5 − 1.4 Å (the sphere radius less the probe
// radius, less 0.5), and BornRadDrTot the gradient of S_i/4π = 1/(R_i + 0.9) with respect to
// x_i with the dots held fixed:
//   G_i = Σ −n_m·a_m/|r|⁴ + 4·t·r/|r|²,  t = a_m·(r·n_m)/|r|⁴;  BornRadDrTot_i = G_i/4π (Å⁻²).
// Sums in the order of the surface-atom list and, within an atom, of its dot list.
#pragma once

namespace zx {

// Element radii into pdbinfo3a.atomRad, the standard surface (probe sasdat00.dprobeSAS,
// density sasdat00.dotden) on xyz into the surface records, sasdat00.nSAScall + 1 with its
// log line, then the Born radii into solgb01 (getBornRadSAS). Needs the atom names, charges
// and 1-2 and 1-3 partners of the molecule tables.
void initBornRadSAS(const float* xyz);

// The radii of atoms 1..natom at xyz from the surface given (arrays as surf_SAS04 fills
// them). An atom k more than 1000 Å from atom i enters as one point: its dot centroid with
// its mean normal times its area. An atom whose integral is not a positive finite number
// keeps its element radius rad[i] with a zero gradient, and a "WARNING!" line on the run log
// names it. ndot and atSurfAr are not read.
void getBornRadSAS(const float* xyz, const float* rad, int natom, const float* dotXYZ,
                   const float* nrmXYZ, const float* dotArea, int ndot, int nSurfAt,
                   const int* surfAtList, const float* atSurfAr, const float* atNrm,
                   const float* atDotCentre, const int* atDotHead, const int* dotNext,
                   float* atBornRad, float* BornRadDrTot);

}  // namespace zx
