/*
 * Fills the molecule tables for the dot-surface tests. buildSpheres writes spheres as atoms 1..n
 * and builds the standard surface on them with a 2.8 Å probe. readSasaReference reads a reference
 * PDB's ATOM records into names, residues and coordinates, sets natom last, and returns freesasa's
 * radius and area per atom.
 */
#include "surfaceFixture.h"

#include "../testutil/testState.h"
#include "io/editfmt.h"
#include "io/units.h"
#include "records/xyzPDBinfo.h"
#include "solvation/surfSAS.h"

namespace zxtest {

void buildSpheres(const std::vector<Sphere>& spheres, float dotden) {
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  a.natom = int(spheres.size());
  for (int i = 1; i <= a.natom; ++i) {
    const Sphere& s = spheres[size_t(i - 1)];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
    x[1] = s.x, x[2] = s.y, x[3] = s.z;
    a.atomRad[i] = s.rad;
    a.atomCharge[i] = s.q;
  }
  // The surface is built on the radii given in the spheres, as they stand.
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, dotden, zx::standardSurface());
}

std::vector<SasaAtom> readSasaReference(const std::string& entry) {
  const int unit = 90;
  zx::openUnit(unit, testDataPath("solvation/" + entry + "_freesasa.pdb"), "old");
  std::vector<SasaAtom> atoms;
  std::string line;
  int n = 0;
  while (zx::readLine(unit, line)) {
    zx::Text<6> tag;
    zx::readFmtRec(unit, line, "(A6)", tag);
    if (!(tag == "ATOM")) continue;
    // n counts ATOM records only, so any other record leaves no gap in the 1-based tables.
    ++n;
    zx::Text<1> lead, chain;
    zx::Text<4> name;
    zx::Text<3> res;
    int serial = 0, resNo = 0;
    float x = 0, y = 0, z = 0;
    SasaAtom a;
    zx::readFmtRec(unit, line, "(A6,I5,1X,A1,A4,A3,1X,A1,I4,4X,3F8.3,2F6.2)", tag, serial, lead, name, res, chain,
                   resNo, x, y, z, a.radius, a.area);
    // The file has the names in columns 13-16; the tables hold columns 14-17.
    a.name = lead.isBlank() ? name : zx::Text<4>(std::string(1, lead.at(1)) + std::string(name.view().substr(0, 3)));
    zx::pdbinfo2.atomName[n] = a.name;
    zx::pdbinfo2.resName[n] = res.view();
    zx::pdbinfo3a.resNumb[n] = resNo;
    float* xa = zx::at3(zx::pdbinfo4.atomXYZ, n);
    xa[1] = x, xa[2] = y, xa[3] = z;
    atoms.push_back(a);
  }
  zx::closeUnit(unit);
  // natom is set after the loop, to the count of ATOM records read.
  zx::pdbinfo3a.natom = n;
  return atoms;
}

}  // namespace zxtest
