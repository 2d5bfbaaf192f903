// Improper torsion: kernel, term loop and ligand twin.
#pragma once

namespace zx {

// Improper over atoms 1-2-3-4, centre atom second. E = K/2·(ξ − ξ0)² kcal/mol with K in
// kcal/(mol·rad²), ξ0 in radians (par[1] = K, par[2] = ξ0). With dij = x1 − x2,
// dkj = x3 − x2, dkl = x3 − x4, m = dij × dkj, n = dkj × dkl, s = sign(dij·n) (+1 at 0):
// ξ = s·arccos(−cos(m, n)), cosine clamped to [−1, 1]; f1 = K·Δ·(|dkj|/|m|²)·m,
// f4 = −K·Δ·(|dkj|/|n|²)·n, f2 = (p − 1)·f1 − q·f4, f3 = −f1 − f2 − f4.
// Degenerate geometry (|dkj|² <= 0.1 Å², or |m|·|n|, |m|², |n|² <= 0.1) is warned about on
// the run log and gives E = 0, zero forces and errFlag = 1; otherwise errFlag = 0.
void imprtorsanglenf(const float* x1, const float* x2, const float* x3, const float* x4,
                     const float* par, float& e, float* f1, float* f2, float* f3, float* f4,
                     int& errFlag);

// Sum over the impropers of defgeomimp1234: quarImp1234L holds improper m at [4m−3..4m],
// impPar its (K, ξ0) at [2m−1], [2m]. A degenerate improper is reported with its atoms on
// the run log. Overwrites e and forces 1..natom.
void allAtImpTEforce(const float* xyz, int natom, const int* quarImp1234L, int nImp1234,
                     const float* impPar, float& e, float* f);

// The same over the impropers of the ligand pass (qImp1234LigFlag is
// ligflag01.qImp1234LigFlag); its report goes to standard output.
void allAtImpTEforceLig(const float* xyz, int ligSelFlag, const int* qImp1234LigFlag, int natom,
                        const int* quarImp1234L, int nImp1234, const float* impPar, float& e,
                        float* f);

}  // namespace zx
