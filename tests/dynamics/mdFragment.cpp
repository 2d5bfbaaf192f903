/*
 * Builds small test molecules with a bonded force field and links that force field into the
 * dynamics start stages. leuSerFragment reads two residues from a structure file, finds bonds from
 * distances and lists angles and torsions from the geometry, while twoAtomBond builds a single
 * bond. loadFragment copies a fragment into the program's atom records and into the file-local
 * `loaded`, which fragmentForces and the fastForces stage both read, so it must run before either.
 * LinkFragmentStages installs stages that build no lists and compute only these bonded forces.
 */
#include "mdFragment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "energy/angleTerm.h"
#include "energy/bondTerm.h"
#include "energy/torsionTerm.h"
#include "records/runOptions.h"
#include "../testutil/pdbAtoms.h"

namespace zxtest {
namespace {

using zx::at3;

// The fragment that fragmentForces and the linked stages read: a copy made by loadFragment.
// termForce is scratch for the angle and torsion forces, sized 3·natom+1 there; zeroForce stays
// zero and is sized to atomMAX because it is handed back as the long-range force.
MdFragment loaded;
std::vector<float> termForce, zeroForce;

// Any letter other than H, C, N or O gets 32.06.
float elementMass(char e) {
  switch (e) {
    case 'H': return 1.008f;
    case 'C': return 12.011f;
    case 'N': return 14.007f;
    case 'O': return 15.999f;
    default: return 32.06f;
  }
}

double dist(const MdFragment& f, int i, int j) {
  double d2 = 0.0;
  for (int c = 1; c <= 3; ++c) {
    const double d = double(at3(f.xyz.data(), i)[c]) - double(at3(f.xyz.data(), j)[c]);
    d2 += d * d;
  }
  return std::sqrt(d2);
}

// Appends at the 1-based positions [2b−1], [2b], so bond and bPar must already hold their unused
// slot 0.
void addBond(MdFragment& f, int i, int j, float K, float b0) {
  f.bond.insert(f.bond.end(), {i, j});
  f.bPar.insert(f.bPar.end(), {K, b0});
  ++f.nbond;
}

// Angles at every atom over every pair of its bonds, torsions over every chain of three
// bonds, at the geometry of the fragment.
void listAnglesAndTorsions(MdFragment& f) {
  // Neighbour lists per atom, index 0 unused, built from both ends of each bond.
  std::vector<std::vector<int>> nb(size_t(f.natom + 1));
  for (int b = 1; b <= f.nbond; ++b) {
    const int i = f.bond[size_t(2 * b - 1)], j = f.bond[size_t(2 * b)];
    nb[size_t(i)].push_back(j);
    nb[size_t(j)].push_back(i);
  }
  // Resetting to {0} keeps slot 0 unused so the appended entries stay 1-based; nangle and ntors
  // are only incremented, so they count from the fragment's starting zero.
  f.angle = {0};
  f.angPar = {0};
  for (int j = 1; j <= f.natom; ++j) {
    const auto& n = nb[size_t(j)];
    for (size_t p = 0; p < n.size(); ++p)
      for (size_t q = p + 1; q < n.size(); ++q) {
        const int i = n[p], k = n[q];
        // c becomes cos θ of i–j–k from the dot product of the two bond vectors over their
        // lengths; storing it as cos θ0 puts every angle at its rest value, e.g. a tetrahedral
        // carbon gives c ≈ −0.333.
        double c = 0.0;
        for (int x = 1; x <= 3; ++x)
          c += (double(at3(f.xyz.data(), i)[x]) - double(at3(f.xyz.data(), j)[x])) *
               (double(at3(f.xyz.data(), k)[x]) - double(at3(f.xyz.data(), j)[x]));
        c /= dist(f, i, j) * dist(f, k, j);
        f.angle.insert(f.angle.end(), {i, j, k});
        f.angPar.insert(f.angPar.end(), {100.0f, float(c)});
        ++f.nangle;
      }
  }
  f.tors = {0};
  f.torsPar = {0};
  f.nTorsHarm = {0};
  // Each bond j–k is the middle of every chain i–j–k–l; i == k and l == j would reuse the bond
  // itself and l == i would close a three-membered ring, so those are skipped.
  for (int b = 1; b <= f.nbond; ++b) {
    const int j = f.bond[size_t(2 * b - 1)], k = f.bond[size_t(2 * b)];
    for (int i : nb[size_t(j)])
      for (int l : nb[size_t(k)]) {
        if (i == k || l == j || l == i) continue;
        f.tors.insert(f.tors.end(), {i, j, k, l});
        // Only the first four of the 16 values are set, the rest are zero.
        const float par[16] = {1, 0.3f, 1, 3};
        f.torsPar.insert(f.torsPar.end(), par, par + 16);
        f.nTorsHarm.push_back(1);
        ++f.ntors;
      }
  }
}

void linkNothing(const float*) {}

// Zeroes the three level slots and the total, and starts the force-call counter at 1; fastForces
// then counts each call.
void clearSlots() {
  std::fill_n(zx::enforcef01.atomForceF1, 3 * zx::atomMAX + 1, 0.0f);
  std::fill_n(zx::enforcef02.atomForceF2, 3 * zx::atomMAX + 1, 0.0f);
  std::fill_n(zx::enforcef03.atomForceF3, 3 * zx::atomMAX + 1, 0.0f);
  std::fill_n(zx::enforceft.atomForceTot, 3 * zx::atomMAX + 1, 0.0f);
  zx::enforcewf.fcall = 1;
}

// No restraints here: eRst is zero and restr cleared over 3·natom entries; the energy flag is
// ignored.
void fastForces(const float* xyz, float& eRst, float* restr, float& ePotF1, float* f1, bool) {
  eRst = 0.0f;
  std::fill_n(restr + 1, 3 * loaded.natom, 0.0f);
  ePotF1 = fragmentForces(xyz, f1);
  ++zx::enforcewf.fcall;
}

// The long-range stage returns zeroForce, so no Coulomb force is added.
const float* noCoulombR2(const float*, bool) { return zeroForce.data(); }

}  // namespace

MdFragment leuSerFragment() {
  MdFragment f;
  f.xyz = {0};
  f.mass = {0};
  f.isH = {0};
  // The element is the first letter among name characters 1 to 4.
  for (const PdbAtom& a : readPdbAtoms("1vii.pdb")) {
    if (a.resNo < 42 || a.resNo > 43) continue;
    char e = ' ';
    for (int k = 1; k <= 4 && e == ' '; ++k)
      if (std::isalpha(static_cast<unsigned char>(a.name.at(k)))) e = a.name.at(k);
    f.xyz.insert(f.xyz.end(), {a.x, a.y, a.z});
    f.mass.push_back(elementMass(e));
    f.isH.push_back(e == 'H' ? 1 : 0);
    ++f.natom;
  }

  f.bond = {0};
  f.bPar = {0};
  // Two passes put every heavy-atom bond before every bond with hydrogen: pass 0 keeps nH == 0,
  // pass 1 keeps nH == 1, and H–H pairs are never bonded.
  for (int pass = 0; pass <= 1; ++pass)  // bonds without hydrogen first
    for (int i = 1; i <= f.natom; ++i)
      for (int j = i + 1; j <= f.natom; ++j) {
        const int nH = f.isH[size_t(i)] + f.isH[size_t(j)];
        if ((pass == 0) != (nH == 0) || nH == 2) continue;
        const double d = dist(f, i, j);
        // A C–C pair at 1.53 Å is bonded with b0 = 1.53 and K = 300/1.53² ≈ 128.2.
        if (d < (nH == 0 ? 1.9 : 1.25)) addBond(f, i, j, float(300.0 / (d * d)), float(d));
      }
  // nbondNoH ends as the index of the last bond without hydrogen, which equals their count because
  // pass 0 listed them first.
  f.nbondNoH = 0;
  for (int b = 1; b <= f.nbond; ++b)
    if (f.isH[size_t(f.bond[size_t(2 * b - 1)])] + f.isH[size_t(f.bond[size_t(2 * b)])] == 0)
      f.nbondNoH = b;
  listAnglesAndTorsions(f);
  return f;
}

MdFragment twoAtomBond(float m1, float m2, float K, float b0, float r) {
  MdFragment f;
  f.natom = 2;
  // Slot 0, then atom 1 at the origin and atom 2 at (r, 0, 0).
  f.xyz = {0.0f, 0.0f, 0.0f, 0.0f, r, 0.0f, 0.0f};
  f.mass = {0.0f, m1, m2};
  f.isH = {0, 0, 0};
  f.bond = {0};
  f.bPar = {0};
  addBond(f, 1, 2, K, b0);
  // Both atoms are flagged as not hydrogen, so the one bond counts as a heavy-atom bond.
  f.nbondNoH = 1;
  f.angle = {0};
  f.angPar = {0};
  f.tors = {0};
  f.torsPar = {0};
  f.nTorsHarm = {0};
  return f;
}

// The xyz copy includes slot 0, so atom i lands at the same 1-based place in pdbinfo4. Every atom
// moves, with 3·natom degrees of freedom, all 11 energy weights are 1, and SHAKE gets a cap of 100
// iterations at tolerance 0.0001.
void loadFragment(const MdFragment& frag) {
  loaded = frag;
  zx::pdbinfo3a.natom = frag.natom;
  std::copy(frag.xyz.begin(), frag.xyz.end(), zx::pdbinfo4.atomXYZ);
  zx::moveatom.nmoveatom = frag.natom;
  for (int i = 1; i <= frag.natom; ++i) {
    zx::pdbinfo3a.atomMass[i] = frag.mass[size_t(i)];
    zx::moveatom.moveAtomList[i] = i;
    zx::moveatom.mvFlag[i] = 1;
  }
  zx::moveatom.nAtFreedomDg = 3 * frag.natom;
  for (int w = 1; w <= 11; ++w) zx::enforcewf.fEngWF[w] = 1.0f;
  zx::shake01.shakeIterMAX = 100;
  zx::shake01.shakeTol = 0.0001f;
  termForce.assign(size_t(3 * frag.natom + 1), 0.0f);
  zeroForce.assign(size_t(3 * zx::atomMAX + 1), 0.0f);
}

// The angle and torsion forces are computed into termForce and added to f after each term, so only
// the bond call writes f directly.
float fragmentForces(const float* xyz, float* f) {
  const MdFragment& g = loaded;
  float e = 0.0f, et = 0.0f;
  zx::allAtVbondEforce(xyz, g.natom, g.bond.data(), g.nbond, g.nbondNoH, zx::shake01.shake,
                       g.bPar.data(), e, f);
  zx::allAtVangEforce(xyz, g.natom, g.angle.data(), g.nangle, g.angPar.data(), et,
                      termForce.data());
  e += et;
  for (int k = 1; k <= 3 * g.natom; ++k) f[k] += termForce[size_t(k)];
  zx::allAtTorsEforce(xyz, g.natom, g.tors.data(), g.ntors, g.torsPar.data(), g.nTorsHarm.data(),
                      et, termForce.data());
  e += et;
  for (int k = 1; k <= 3 * g.natom; ++k) f[k] += termForce[size_t(k)];
  return e;
}

// Saves the stages linked before in previous_ for the destructor to put back.
LinkFragmentStages::LinkFragmentStages() {
  zx::MdStartStages s;
  s.buildPairLists = linkNothing;
  s.buildHb128Triplets = linkNothing;
  s.initSurfaceDielectric = linkNothing;
  s.clearForceSlots = clearSlots;
  s.fastForces = fastForces;
  s.coulombR2Force = noCoulombR2;
  previous_ = zx::setMdStartStages(s);
}

LinkFragmentStages::~LinkFragmentStages() { zx::setMdStartStages(previous_); }

// With mass in amu this is twice the kinetic energy, unhalved.
double kineticSum(const MdFragment& frag, const float* vel) {
  double s = 0.0;
  for (int i = 1; i <= frag.natom; ++i)
    for (int c = 1; c <= 3; ++c) s += double(frag.mass[size_t(i)]) * double(at3(vel, i)[c]) * double(at3(vel, i)[c]);
  return s;
}

// Bonds from..to, 1-based and inclusive (1..nbondNoH for the heavy bonds only); if from > to it
// returns 0.
double maxBondError(const MdFragment& frag, const float* xyz, int from, int to) {
  double worst = 0.0;
  for (int b = from; b <= to; ++b) {
    const int i = frag.bond[size_t(2 * b - 1)], j = frag.bond[size_t(2 * b)];
    double d2 = 0.0;
    for (int c = 1; c <= 3; ++c) {
      const double d = double(at3(xyz, i)[c]) - double(at3(xyz, j)[c]);
      d2 += d * d;
    }
    worst = std::max(worst, std::fabs(std::sqrt(d2) - double(frag.bPar[size_t(2 * b)])));
  }
  return worst;
}

}  // namespace zxtest
