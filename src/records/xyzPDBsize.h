// Capacities of the molecule tables: atoms, residues (also chains and molecules) and the
// bonded and excluded-pair lists built on them.
#pragma once

namespace zx {

constexpr int atomMAX = 10000;  // atoms: every per-atom array
constexpr int nresMAX = 2000;   // residues; also chains and molecules

// The list capacities; the topology driver also stores them in their records at run time.
constexpr int np12MAX = 30000;      // 1-2 partner entries
constexpr int np13MAX = 40000;      // 1-3 partner entries
constexpr int np14MAX = 60000;      // 1-4 and scaled 1-4 partner entries
constexpr int np123MAX = 90000;     // integers of the angle list
constexpr int np1234MAX = 120000;   // integers of the torsion list
constexpr int nImp1234MAX = 10000;  // integers of the improper list

}  // namespace zx
