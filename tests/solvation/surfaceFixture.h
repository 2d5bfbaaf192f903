// Fixtures of the dot-surface tests: spheres put into the molecule tables and built into the
// standard surface, and the completed proteins of tests/data/solvation with freesasa's radii
// and areas.
#pragma once
#include <string>
#include <vector>

#include "records/record.h"

namespace zxtest {

struct Sphere {
  float x, y, z;
  float rad;       // atom radius, Å (the sphere adds half the probe)
  float q = 0.0f;  // charge, e
};

// The spheres as atoms 1..n (coordinates, radii, charges; no bonded partners) and the
// standard surface built on them, probe 2.8 Å, density dotden.
void buildSpheres(const std::vector<Sphere>& spheres, float dotden = 4.0f);

// One atom of a reference file: its name as the tables hold it (columns 14-17), freesasa's
// radius and area.
struct SasaAtom {
  zx::Text<4> name;
  float radius, area;
};

// tests/data/solvation/<entry>_freesasa.pdb into the molecule tables (names, residues,
// coordinates; natom) and its atoms.
std::vector<SasaAtom> readSasaReference(const std::string& entry);

}  // namespace zxtest
