// Energy and forces of one hb128 triplet: acceptor Y, hydrogen H, donor X (bonded to H).
// E = Er(d)·f(c): a 12-6 radial term in the H...Y distance d with a flat bottom below Rmin,
// times an angular factor that peaks when Y...H-X is straight. Pure functions, except that
// a triplet with a zero-length arm is warned about on the run log. All vectors are 1-based
// views.
#pragma once

namespace zx {

// Radial part. rYH = rY − rH (Å), d2 = |rYH|², d = |rYH|. For d > Rmin:
// Er = A/d¹² − B/d⁶ kcal/mol, formed as (A/d⁶ − B)/d⁶, and gr = (6B/d⁸ − 12A/d¹⁴)·rYH, the
// gradient of Er with respect to rY (kcal/(mol·Å)). For d <= Rmin: Er = −Em and gr = 0.
void getHb128Efij00(float d2, float d, const float* rYH, float rMin, float eMin, float A,
                    float B, float& e, float* gr);

// Angular factor f = exp(−c²/w) and df = ∂f/∂c = −2c/w·f, with c = cos θ − cos θ0.
void eHb128AngleDep(float c, float w, float& f, float& df);

// One triplet. par[1..6] = (A, B, Rmin, Em, cos θ0, w); θ is the angle Y-H-X at H.
// E = Er·f (unweighted); FY = −f·gr − Er·df·∂cos/∂rY, FX = −Er·df·∂cos/∂rX, FH = −FY − FX,
// with ∂cos/∂rY = (uX − cos θ·uY)/d and ∂cos/∂rX = (uY − cos θ·uX)/|rX − rH|.
// A zero-length arm gives a warning, E = 0 and zero forces.
void getHb128angEforce(const float* xY, const float* xH, const float* xX, const float* par,
                       float& e, float* fY, float* fH, float* fX);

}  // namespace zx
