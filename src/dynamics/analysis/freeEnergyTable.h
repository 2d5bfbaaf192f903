// The free-energy table over the snapshots of the last dynamics call: every stored snapshot
// evaluated anew by the objective function with one fixed choice of solvation terms
// (generalized Born, bridging waters and the hydrophobic term on, the Gaussian shell off),
// five energies per snapshot with their running means and spreads, and the free energy
// G = <ePOTENT> − T·S with the entropy term of the essential-mode analysis.
#pragma once

namespace zx {

// The table on engtra01.nSnap snapshots of xyztra04. Run mdModeAnalys01 first: the table
// takes its entropy term (modexyz03.essModeEntropyT) and its average structure
// (modexyz00.atomXYZtraAve, the reference of the snapshot RMSDs); the molecule, its force
// field and the run parameters as a dynamics run has them.
//
// For the rest of the run it switches option_par.OPT_SolvGBorn, OPT_SolvWbrg and
// OPT_SolvSAShp on and OPT_SolvGS off, and clears the Gaussian-shell energy, per-atom
// energies and forces (enforcesolgs), which would otherwise keep the values of that term's
// last evaluation. Per snapshot: its coordinates into pdbinfo4, pdbinfoopt and the packed
// moving-atom vector moveatom2 (the last snapshot's stay there), the surface and pair-list
// build counters set to 0, one engOptFunct call with the "$ENERGY:" block and the energy
// file, a status record; row s of engtra02.engTra gets columns 1-6, 9, 10, 11, 16 anew and
// column 15 the unweighted solvation sum eSolvGS + eSolvCav + eSolvWbr + eSolvGBp
// (solvationSum; enforcef03.eSolvTot keeps the weighted total of the evaluation).
//
// Running statistics of ePOTENT, engVDWR1, eCOUL, engHb128 and the solvation sum into the
// means and spreads of engtra03, by the dynamics driver's recurrence (mdEnergyMeans): for
// the n-th value x, mean += (x − mean)/n, then with the new mean
// v = (x − mean)²·(n − 1)/(n + 1)² + (1 − 1/n)·v, the spread sqrt(v). That is not the
// standard deviation of the values: two values give a spread |x2 − x1|/6.
// engtra03.essEntropyTS = T·S, mdTraFreeEng = the mean ePOTENT − T·S; the RMSD of every
// snapshot from the average structure into modexyz00.atomXYZRmsdTra.
//
// The table file filedat09.engTableFile ("engTable.dat", or the molecule name followed by
// ".engTable.dat") on kanal05.kanalEngTable: the head lines, one line per snapshot (ePot,
// eVDW, eCOL, eHbond, eSOLV), "#aver: " the means, "#sdev: " the spreads, the
// entropy term and the free energy, in kcal/mol with one decimal. With no stored snapshot
// the table is skipped after the status record and the start lines of the run log, with a
// "WARNING!" line there.
void mdFreeEnergy01();

}  // namespace zx
