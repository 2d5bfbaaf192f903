// Bond stretching: kernel, term loop and ligand twin.
#pragma once

namespace zx {

// E = K/4·(r² − b0²)² kcal/mol with K in kcal/(mol·Å⁴), b0 in Å (par[1] = K, par[2] = b0);
// no square root. s = |d|² − b0², d = x1 − x2; f1 = −∂E/∂x1 = −K·s·d, f2 = −f1.
// x1, x2, f1, f2 and par are 1-based views.
void vbonddefenf(const float* x1, const float* x2, const float* par, float& e, float* f1,
                 float* f2);

// Sum over the bonds of defgeom12. bond12List12: atoms of bond b at [2b−1], [2b];
// bPar: (K, b0) of bond b at [2b−1], [2b]. shake is shake01.shake: above 1 all bonds are
// constrained (energy 0, zero forces); 1 constrains the bonds with hydrogen, so only bonds
// 1..nbond12nH (defgeom12.nbond12nH, the bonds without hydrogen) count; otherwise all
// nbond12 bonds. Overwrites e (kcal/mol) and forces 1..natom (kcal/(mol·Å)).
void allAtVbondEforce(const float* xyz, int natom, const int* bond12List12, int nbond12,
                      int nbond12nH, int shake, const float* bPar, float& e, float* f);

// The same over the bonds that enter the ligand pass: all while ligSelFlag
// (ligflag01.ligSelFlag) is 0, those with bond12LigFlag[b] = 1 (ligflag01.bond12LigFlag)
// while it is 1. Same SHAKE rules.
void allAtVbondEforceLig(const float* xyz, int ligSelFlag, const int* bond12LigFlag, int natom,
                         const int* bond12List12, int nbond12, int nbond12nH, int shake,
                         const float* bPar, float& e, float* f);

}  // namespace zx
