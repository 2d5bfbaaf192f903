// Conjugate-gradient (Polak-Ribiere) minimisation of the potential energy over the packed
// coordinates of the moving atoms, with an exact line search along each direction.
// Packed vectors: variable j at index j (slot 0 unused), the layout of moveatom2.moveAtomXYZ.
#pragma once
#include <string>
#include <string_view>

namespace zx {

// Iterations the minimiser runs at most, whatever the parameter file asks.
inline constexpr int optIterCap = 100;

// The warning of a $nOptStep above the cap, with how to go on from the energy file
// energyFile: copied under a name of its own (name_start.pdb), read with $Hread.
std::string iterationCapAdvice(int nIterMax, std::string_view energyFile);

// The objective: energy f (kcal/mol) and gradient g (kcal/(mol*A), minus the weighted forces)
// at the packed coordinates x[1..n]; reportFlag 1 asks for the energy report on the run log,
// writeFlag 1 for the energy result file. x and g hold the caller's n values.
using OptObjective = void (*)(const float* x, float& f, float* g, int reportFlag, int writeFlag);

// The objective that the minimiser calls (engOptFunct until a caller sets another);
// returns the previous one.
OptObjective setOptObjective(OptObjective fn);
OptObjective optObjective();

// Minimises from p[1..n] (n <= NMAX) in at most min(nIterMax, 100) iterations; p ends
// at the minimum found and fret holds the energy there. optTol is not read.
void flatcher_Optim(int n, float* p, float optTol, int nIterMax, float& fret);

// Moves p to the minimum of the energy along xi; xi then holds the displacement made and
// fret the energy at the new p.
void linmin(float* p, float* xi, int n, float& fret);

// Line search pieces, over t along the line of f1com_min.
// From two abscissae ax, bx, finds ax, bx, cx with fb <= fa and fb < fc.
void mnbrak_min(float& ax, float& bx, float& cx, float& fa, float& fb, float& fc);
// Brent's minimisation of f inside the bracket (ax, bx, cx); sets xmin, returns f(xmin).
float brent(float ax, float bx, float cx, float (*f)(float), float tol, float& xmin);
// The energy at lineOrgXYZ + t*lineDirXYZ; a non-finite energy is returned as +infinity.
float f1dim_min(float t);

// Bracketing steps before mnbrak_min gives up and returns the lowest point it has seen.
constexpr int mnbrakStepMax = 50;

}  // namespace zx
