// Proper torsion: kernel, term loop and ligand twin.
#pragma once

namespace zx {

// Torsion 1-2-3-4 with nTerm Fourier terms. par is a 1-based view of the 16 values of the
// torsion, term t at par[4t−3..4t]: [4t−2] = V (kcal/mol), [4t−1] = d (cosine of the phase,
// ±1), [4t] = multiplicity n as a real (truncated after adding 0.1); [4t−3] is not read.
// With dij = x1 − x2, dkj = x3 − x2, dkl = x3 − x4, p = (dij·dkj)/|dkj|²,
// q = (dkl·dkj)/|dkj|², m = dij − p·dkj, n = q·dkj − dkl: c = cos φ = m̂·n̂ (trans: −1) and
// E = Σ V·(1 + d·Tn(c)) with the Chebyshev polynomials T1..T4; a term with V = 0 or n outside
// 1..4 adds nothing. dEdc = Σ V·d·Tn′(c); f1 = −dEdc·(n̂ − c·m̂)/|m|,
// f4 = −dEdc·(m̂ − c·n̂)/|n|, f2 = (p − 1)·f1 − q·f4, f3 = −f1 − f2 − f4.
// Degenerate geometry (|dkj|² <= 0.1 Å², or |m| or |n| <= 0.1 Å) is warned about on the run
// log and gives E = 0, zero forces and errFlag = 1; otherwise errFlag = 0.
void torsanglenf(const float* x1, const float* x2, const float* x3, const float* x4, int nTerm,
                 const float* par, float& e, float* f1, float* f2, float* f3, float* f4,
                 int& errFlag);

// Sum over the torsions of defgeom1234: quar1234List holds torsion t at [4t−3..4t],
// torsPar its 16 values at [16t−15..16t], nTorsHarm[t] its number of terms. A degenerate
// torsion is reported with its atoms and coordinates on the run log. Overwrites e and
// forces 1..natom.
void allAtTorsEforce(const float* xyz, int natom, const int* quar1234List, int nQuar1234,
                     const float* torsPar, const int* nTorsHarm, float& e, float* f);

// The same over the torsions of the ligand pass (quar1234LigFlag is
// ligflag01.quar1234LigFlag); its report goes to standard output.
void allAtTorsEforceLig(const float* xyz, int ligSelFlag, const int* quar1234LigFlag, int natom,
                        const int* quar1234List, int nQuar1234, const float* torsPar,
                        const int* nTorsHarm, float& e, float* f);

}  // namespace zx
