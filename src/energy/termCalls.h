// The calls of the energy terms, one per row of the term table (energy/energyTerms): the
// call of the force drivers over the slots of a TermCall (energy/termSlots.h), and for a
// slow row the term and set-up that the slow level of dynamics is linked to. Each call
// writes its row's energy and force slot (shortRangeCall those of van der Waals, Coulomb
// zone R1 and hb128, one kernel).
#pragma once
#include "energy/restraintTerms.h"
#include "solvation/bornRadius.h"

namespace zx {

struct TermCall;

// Bonds (with the SHAKE mode of shake01), angles, impropers, torsions over the topology.
void bondCall(const TermCall& c);
void angleCall(const TermCall& c);
void improperCall(const TermCall& c);
void torsionCall(const TermCall& c);

// The four restraint terms over the restraint records (an empty list gives 0).
void atomRestraintCall(const TermCall& c);
void groupWellCall(const TermCall& c);
void residueWellsCall(const TermCall& c);
void distanceRestraintCall(const TermCall& c);

// Van der Waals, Coulomb zone R1 and hb128 of the moving atoms over their cluster pairs; the
// Born radii of these coordinates first when the call asks for them and generalized Born is
// on (the Coulomb term reads them).
void shortRangeCall(const TermCall& c);

// Coulomb zone R1 to R2 over the C list.
void coulombR2Call(const TermCall& c);

// The solvation terms of the full evaluation: the Gaussian shell, generalized Born, the
// bridging waters placed anew at these coordinates, the hydrophobic surface.
void gaussShellCall(const TermCall& c);
void bornPolzCall(const TermCall& c);
void waterBridgeCall(const TermCall& c);
void hydrophobicCall(const TermCall& c);

// The slow terms of dynamics into their records (enforcesolgs, enforcegb01, enforcefwbrg01,
// enforcehpsol01): each sets e to its energy and returns its force array. The water bridges
// keep their last placement; placeBridgingWaters places them anew (its log lines give the
// bridges with their energy).
const float* gaussShellTerm(const float* xyz, float& e);
const float* bornPolzTerm(const float* xyz, float& e);
const float* waterBridgeTerm(const float* xyz, float& e);
const float* hydrophobicTerm(const float* xyz, float& e);
void placeBridgingWaters(const float* xyz);

}  // namespace zx
