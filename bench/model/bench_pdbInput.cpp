// Time of the structure input: reading 2hhb (4384 atoms, 574 residues) and renaming its atoms
// with a full conversion table (2047 records of each kind, none matching).
#include <cstdio>
#include <fstream>
#include <string>

#include "../cpuTime.h"
#include "model/library/getAmbZmAtomName.h"
#include "model/input/readPDB05.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

int main() {
  // The unit table and status records are set up before openUnit sends the run output to a log in
  // /tmp.
  zx::initUnitTable();
  zx::initStatusRecords();
  zx::openUnit(zx::kanal00.kanalRunOut, "/tmp/bench_pdbInput.log", "replace");
  const std::string pdb = std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/pdb/2hhb.pdb";
  const int nRead = 20;
  zxbench::CpuTimer timer;
  // The reported time is the mean of 20 reads. The last read leaves the atom and residue records
  // that the conversion below renames.
  for (int k = 0; k < nRead; ++k) zx::readPDB05(pdb, zx::atomMAX, zx::nresMAX, 0);
  const double readMs = timer.ms() / nRead;

  const char* table = "/tmp/bench_pdbInput.dat";
  {
    std::ofstream f(table);
    // The names run Q101–Q1099, then Q100–Q1047 for k = 1000–2047, so names repeat within each
    // kind of record.
    for (int k = 1; k <= 2047; ++k) f << "RESI      Q" << (k % 1000 + 100) << " XXX \n";
    for (int k = 1; k <= 2047; ++k) f << "ATOM      Q" << (k % 1000 + 100) << "    ALA  XXX \n";
  }
  zx::Pdbinfo2& n = zx::pdbinfo2;
  const int nConv = 5;
  timer.restart();
  for (int k = 0; k < nConv; ++k)
    zx::getAmbZmAtomNameF(table, zx::pdbinfo3a.natom, n.atomName, n.atomNameEx, n.resName, n.resNameEx,
                          zx::pdbinfo3a.resNumb, zx::pdbinfo3b.nres, n.resNameRes);
  // The reported time is the mean of five calls on the same records.
  const double convMs = timer.ms() / nConv;
  zx::closeAllUnits();
  // The counts printed come from the records of the last read.
  std::printf("readPDB05 2hhb (%d atoms, %d residues, %d chains): %.2f ms per read\n", zx::pdbinfo3a.natom,
              zx::pdbinfo3b.nres, zx::pdbinfo3e.nCha, readMs);
  std::printf("getAmbZmAtomNameF 2hhb with 2047+2047 records, no match: %.2f ms per call\n", convMs);
  return 0;
}
