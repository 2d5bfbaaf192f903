// Gaussian-shell solvation: the per-atom parameters of the model and the capacities of its
// two data tables.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nSolvTypeLineMAX = 2047;  // lines of the type table
constexpr int nSolvGSRowMAX = 30;       // rows of the parameter table
constexpr int nHpartnerMAX = 6;         // hydrogens that share a heavy atom's force

// solvPar[i][1..6] of atom i: 1 dV, the atomic volume (Å³); 2 dGref, the reference solvation
// free energy (kcal/mol); 3 lamb, the correlation length λ (Å; 6.0 in a net-charged residue);
// 4 alfa = 0.0898·dGfree/λ(row), the Gaussian amplitude (kcal/(mol·Å)); 5 Ra, the atom
// radius (Å); 6 qat, the atom's charge (e). All 0 for hydrogens and unmatched atoms.
struct Solvatgs01 {
  float solvPar[atomMAX + 1][6 + 1];
  float atomQSolv[atomMAX + 1];  // the charges of solvPar[i][6]; no routine reads them
};
ZX_RECORD(Solvatgs01, solvatgs01);

}  // namespace zx
