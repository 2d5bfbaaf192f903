// The protonation form of a histidine read with its hydrogens: the residue library holds
// HID (H on ND1), HIE (H on NE2) and HIP (both), not HIS.
#pragma once

namespace zx {

// Renames every residue named "HIS" in the tables as read (pdbinfo2: resName, the first four
// characters of resNameEx, resNameRes) by the hydrogens it holds: HD1 alone HID, HE2 alone
// HIE, both HIP; a histidine with neither keeps its name (the name conversion takes it as
// HIE). One line per renamed residue on the run log.
void nameHistidinesByHydrogens();

}  // namespace zx
