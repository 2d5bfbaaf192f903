// The Gaussian-shell solvation term: energies against hand values of the formula, forces
// against central differences of the energy (atom by atom without hydrogens; heavy atom
// plus its hydrogens where the force is shared), the hydrogen shares, atoms that take no
// part, and the softened inverse powers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../energy/energyTestSupport.h"
#include "records/solvGS.h"
#include "solvation/solventEnForces.h"

namespace {

using zx::at3;

// A small molecule for the term: names, coordinates, parameters, 1-2 partners and an S list
// over the "driving" atoms (every other atom within 10 Å, no exclusions).
struct GSMolecule {
  int natom = 0;
  std::vector<zx::Text<4>> name{zx::Text<4>()};
  std::vector<float> xyz{0.0f};
  std::vector<std::array<float, 7>> par{{}};
  std::vector<std::vector<int>> bonded{{}};
  std::vector<bool> driving{false};
  // Flat lists as the records hold them.
  std::vector<int> start12, n12, list12{0}, startS, nS, listS{0};

  int add(const char* nm, float x, float y, float z, std::array<float, 7> p, bool drive = true) {
    ++natom;
    name.emplace_back(nm);
    xyz.insert(xyz.end(), {x, y, z});
    par.push_back(p);
    bonded.emplace_back();
    driving.push_back(drive);
    return natom;
  }
  void bond(int i, int j) {
    bonded[size_t(i)].push_back(j);
    bonded[size_t(j)].push_back(i);
  }
  void buildLists() {
    start12.assign(size_t(natom) + 1, 0);
    n12.assign(size_t(natom) + 1, 0);
    startS.assign(size_t(natom) + 1, 0);
    nS.assign(size_t(natom) + 1, 0);
    list12 = {0};
    listS = {0};
    for (int i = 1; i <= natom; ++i) {
      start12[size_t(i)] = int(list12.size());
      for (int j : bonded[size_t(i)]) list12.push_back(j);
      n12[size_t(i)] = int(bonded[size_t(i)].size());
      if (!driving[size_t(i)]) continue;
      startS[size_t(i)] = int(listS.size());
      for (int j = 1; j <= natom; ++j) {
        if (j == i) continue;
        double d2 = 0.0;
        for (int c = 1; c <= 3; ++c) {
          const double d = double(at3(xyz.data(), i)[c]) - double(at3(xyz.data(), j)[c]);
          d2 += d * d;
        }
        if (d2 < 100.0) listS.push_back(j);
      }
      nS[size_t(i)] = int(listS.size()) - startS[size_t(i)];
    }
  }
  // The term at coordinates x; per-atom energies into sEn, forces into f.
  float energy(const std::vector<float>& x, std::vector<float>& sEn, std::vector<float>& f) const {
    std::vector<float> solv(7 * (size_t(natom) + 1));
    for (int i = 1; i <= natom; ++i)
      for (int k = 1; k <= 6; ++k) solv[7 * size_t(i) + size_t(k)] = par[size_t(i)][size_t(k)];
    sEn.assign(size_t(natom) + 1, 0.0f);
    f.assign(3 * size_t(natom) + 1, 0.0f);
    float e = 0.0f;
    zx::solventEnForces(natom, x.data(), name.data(), start12.data(), n12.data(), list12.data(),
                        listS.data(), startS.data(), nS.data(),
                        reinterpret_cast<const float(*)[7]>(solv.data()), e, sEn.data(), f.data());
    return e;
  }
  float energy(const std::vector<float>& x) const {
    std::vector<float> sEn, f;
    return energy(x, sEn, f);
  }
};

// Parameter rows (1 dV, 2 dGref, 3 λ, 4 α = 0.0898·dGfree/λ, 5 Ra, 6 q) of a CH2E-like and
// a charged-oxygen-like atom.
const std::array<float, 7> pCH2{0.0f, 22.4f, 0.372f, 3.5f, 0.52f * 0.0898f / 3.5f, 2.235f, 0.0f};
const std::array<float, 7> pOC{0.0f, 10.8f, -10.0f, 6.0f, -10.0f * 0.0898f / 6.0f, 1.6f, -0.5f};
const std::array<float, 7> pNH1{0.0f, 4.4f, -5.95f, 3.5f, -8.9f * 0.0898f / 3.5f, 1.6f, -0.4f};
const std::array<float, 7> pNone{};

// Reference of the formula in double: E and dE/dr of an isolated pair listed from both ends.
struct PairRef {
  const char* what;
  float rGeom;   // |x1 − x2|, Å
  double e, dEdr;  // hand values (kcal/mol, kcal/(mol·Å)) of pCH2 (atom 1) and pOC (atom 2)
};

TEST(SolventEnForces, TwoHeavyAtomsAgainstHandValues) {
  // Hand values of dGref1 + dGref2 − dV2·f12 − dV1·f21 with r = sqrt(d² + 0.01), f from the
  // formula; the force on atom 1 is −(dE/dr)·d/r.
  const PairRef cases[] = {
      {"outside both radii", 3.0f, -9.425749080327439, -0.15007585485862263},
      {"inside both radii: Gaussian factors 1", 1.5f, -8.776201021491783, -1.1332165043105604},
      {"below 1 A: softened inverse square", 0.6f, -6.194746416951156, -3.8501313828571426},
      {"same position: r = 0.1, P = 2.8, no force", 0.0f, -4.237816064, 0.0},
  };
  for (const PairRef& c : cases) {
    SCOPED_TRACE(c.what);
    const double u[4] = {0.0, 2.0 / 7.0, -3.0 / 7.0, 6.0 / 7.0};
    GSMolecule m;
    m.add("CB  ", 0.3f, -0.2f, 0.1f, pCH2);
    const double rg = c.rGeom;
    m.add("OD1 ", float(0.3 - rg * u[1]), float(-0.2 - rg * u[2]), float(0.1 - rg * u[3]), pOC);
    m.buildLists();
    std::vector<float> sEn, f;
    const float e = m.energy(m.xyz, sEn, f);
    EXPECT_NEAR(e, c.e, 1e-5 * std::fabs(c.e));
    EXPECT_NEAR(double(sEn[1]) + double(sEn[2]), c.e, 1e-5 * std::fabs(c.e));
    const double r = std::sqrt(double(c.rGeom) * double(c.rGeom) + 0.01);
    for (int k = 1; k <= 3; ++k) {
      const double f1 = -c.dEdr * double(c.rGeom) / r * u[k];
      EXPECT_NEAR(f[size_t(k)], f1, 1e-4 * std::fabs(c.dEdr) + 1e-7) << k;
      EXPECT_NEAR(f[size_t(3 + k)], -f1, 1e-4 * std::fabs(c.dEdr) + 1e-7) << k;
    }
    if (c.rGeom > 0.0f)
      zxtest::expectForceIsMinusGradient([&](const std::vector<float>& x) { return m.energy(x); },
                                         m.xyz, f, 1e-3, 2e-3);
  }
}

// Across the cross-over radius of the softened inverse square the energy and its force
// are continuous: central differences straddling r = 1 Å match the force.
TEST(SolventEnForces, ForceIsTheGradientAcrossTheSoftenedRadius) {
  for (float rGeom : {0.9945f, 0.995f, 0.9955f}) {  // r = sqrt(rGeom² + 0.01) about 1.0
    SCOPED_TRACE(rGeom);
    GSMolecule m;
    m.add("CB  ", 0.0f, 0.0f, 0.0f, pCH2);
    m.add("N   ", rGeom, 0.0f, 0.0f, pNH1);
    m.buildLists();
    std::vector<float> sEn, f;
    m.energy(m.xyz, sEn, f);
    zxtest::expectForceIsMinusGradient([&](const std::vector<float>& x) { return m.energy(x); },
                                       m.xyz, f, 2e-3, 2e-3);
  }
  EXPECT_EQ(zx::r2inv(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  EXPECT_EQ(zx::dr2inv(1.0f, 1.0f), 1.0f);
  EXPECT_EQ(zx::r2inv(2.0f, 4.0f, 2.0f, 4.0f), 0.25f);
  EXPECT_EQ(zx::dr2inv(2.0f, 2.0f), 0.5f);
}

// A fragment with hydrogens, an atom without parameters and an atom that drives no list.
struct Fragment {
  GSMolecule m;
  int c, o, n, x, fixedC;
  std::vector<int> hOfC, hOfO;
  Fragment() {
    c = m.add("CB  ", 0.1f, 0.2f, -0.1f, pCH2);
    for (const auto& h : {std::array<float, 3>{1.1f, 0.3f, 0.0f}, {-0.3f, 1.1f, 0.2f},
                          {-0.2f, -0.4f, 0.8f}}) {
      hOfC.push_back(m.add("HB2 ", h[0], h[1], h[2], pNone));
      m.bond(c, hOfC.back());
    }
    o = m.add("OG  ", -1.2f, -0.5f, -0.9f, pOC);
    m.bond(c, o);
    hOfO.push_back(m.add("HG  ", -1.9f, 0.1f, -1.1f, pNone));
    m.bond(o, hOfO.back());
    n = m.add("N   ", 2.4f, -1.6f, 1.3f, pNH1);
    x = m.add("XX  ", 0.9f, 2.6f, -2.2f, pNone);  // heavy, unmatched: λ = 0
    fixedC = m.add("CG  ", -3.1f, 2.2f, 1.7f, pCH2, false);  // in the lists, drives none
    m.buildLists();
  }
};

TEST(SolventEnForces, FragmentEnergyIsTheFormulaSum) {
  Fragment fr;
  const GSMolecule& m = fr.m;
  std::vector<float> sEn, f;
  const double e = m.energy(m.xyz, sEn, f);
  // The formula over the listed pairs, in double.
  double eRef = 0.0;
  for (int i = 1; i <= m.natom; ++i) {
    const auto& pi = m.par[size_t(i)];
    double ei = double(pi[2]);
    const bool counts = m.name[size_t(i)].at(1) != 'H' && pi[3] != 0.0f && m.nS[size_t(i)] > 0;
    for (int k = m.startS[size_t(i)]; counts && k < m.startS[size_t(i)] + m.nS[size_t(i)]; ++k) {
      const int j = m.listS[size_t(k)];
      const auto& pj = m.par[size_t(j)];
      if (m.name[size_t(j)].at(1) == 'H' || pj[3] == 0.0f) continue;
      double d2 = 0.01;
      for (int c = 1; c <= 3; ++c) {
        const double d = double(at3(m.xyz.data(), i)[c]) - double(at3(m.xyz.data(), j)[c]);
        d2 += d * d;
      }
      const double r = std::sqrt(d2), X = std::max(0.0, (r - double(pi[5])) / double(pi[3]));
      const double P = r >= 1.0 ? 1.0 / d2 : 3.0 - 2.0 * r;
      ei -= double(pj[1]) * 0.6 * double(pi[4]) * std::exp(-X * X) * P;
    }
    if (counts) eRef += ei;
    EXPECT_NEAR(sEn[size_t(i)], ei, 1e-5 * std::fabs(ei) + 1e-6) << i;
  }
  EXPECT_NEAR(e, eRef, 1e-5 * std::fabs(eRef));
  // The unmatched atom and the atom that drives no list keep dGref and add nothing; the
  // unmatched atom gets no force.
  EXPECT_EQ(sEn[size_t(fr.x)], 0.0f);
  EXPECT_EQ(sEn[size_t(fr.fixedC)], pCH2[2]);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(at3(f.data(), fr.x)[c], 0.0f);
}

TEST(SolventEnForces, HeavyAtomAndItsHydrogensCarryTheGradient) {
  Fragment fr;
  GSMolecule& m = fr.m;
  std::vector<float> sEn, f;
  m.energy(m.xyz, sEn, f);
  // Shares: 14/17 kept by the methyl carbon, 1/17 to each hydrogen, i.e. F_H = F_C/14.
  for (int h : fr.hOfC)
    for (int c = 1; c <= 3; ++c) EXPECT_FLOAT_EQ(at3(f.data(), h)[c] * 14.0f, at3(f.data(), fr.c)[c]);
  for (int c = 1; c <= 3; ++c)
    EXPECT_FLOAT_EQ(at3(f.data(), fr.hOfO[0])[c] * 14.0f, at3(f.data(), fr.o)[c]);
  // The energy does not move with the whole fragment: the forces sum to 0.
  for (int c = 1; c <= 3; ++c) {
    double sum = 0.0, scale = 0.0;
    for (int i = 1; i <= m.natom; ++i) {
      sum += double(at3(f.data(), i)[c]);
      scale += std::fabs(double(at3(f.data(), i)[c]));
    }
    EXPECT_NEAR(sum, 0.0, 1e-6 * scale) << c;
  }
  // Group force against the central difference with respect to the heavy atom.
  struct Group {
    int heavy;
    std::vector<int> h;
  };
  const Group groups[] = {{fr.c, fr.hOfC}, {fr.o, fr.hOfO}, {fr.n, {}}, {fr.fixedC, {}}};
  // Steps of 0.01 Å: the float energy (about 10 kcal/mol) rounds at 1e-6, 5e-5 in the slope.
  const double h = 1e-2;
  for (const Group& g : groups) {
    SCOPED_TRACE(std::string(m.name[size_t(g.heavy)].view()));
    for (int c = 1; c <= 3; ++c) {
      double fGroup = double(at3(f.data(), g.heavy)[c]);
      for (int a : g.h) fGroup += double(at3(f.data(), a)[c]);
      std::vector<float> xp = m.xyz, xm = m.xyz;
      const size_t k = size_t(3 * g.heavy - 3 + c);
      xp[k] = float(double(m.xyz[k]) + h);
      xm[k] = float(double(m.xyz[k]) - h);
      const double fd = -(double(m.energy(xp)) - double(m.energy(xm))) / (double(xp[k]) - double(xm[k]));
      EXPECT_NEAR(fGroup, fd, 2e-3 * std::fabs(fd) + 1e-4) << c;
    }
  }
}

}  // namespace
