// The total-energy objective function and its reports: the "$ENERGY:" block on the run log
// and the energy file with the structure.
#pragma once

namespace zx {

// One evaluation at the packed moving-atom coordinates x[1..3·nmoveatom] (moving atom k at
// 3k-2..3k, the layout of moveatom2.moveAtomXYZ, Å): scatters x into pdbinfoopt, rebuilds
// the three pair lists and the hb128 triplets (weights w10, w11 times hB128WfScaleALL),
// evaluates the compactness wall when option_par.OPT_CompactForce is on, runs initAllForce
// with every switch on, forms the weighted totals of enforceft and enforcef03 in the
// objective form of totalsOf (energy/termTotals.h; eGeoRst is not part of ePOTENT), and
//   f = ePOTENT + eGeoRst
// and g[1..3·nmoveatom] = minus the weighted sum of every term's force on the moving atoms
// (restraints and compactness included), kcal/(mol·Å). reportFlag 1 writes the "$ENERGY:"
// block on the run log, writeFlag 1 rewrites the energy file. Adds 1 to enforcewf.fcall.
void engOptFunct(const float* x, float& f, float* g, int reportFlag, int writeFlag);

// The energy file (filedat06.pdbOptimFile on unit kanal05.kanalPDBfin): the 23 label lines
// with the values of the last evaluation, the ligand block when ligflag01.ligSelFlag is 1,
// then the structure at pdbinfoopt.atomXYZopt chain by chain. atForceMX is the largest
// absolute gradient component of that evaluation.
void writeEnergyFile(float eRstHW1RS, float atForceMX);

// The "$ENERGY:" block of the last evaluation on the run log.
void writeEnergyBlock(float eRstHW1RS, float atForceMX);

}  // namespace zx
