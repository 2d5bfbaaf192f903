// Placement on bonded partners from a library build of the atom's residue. The residue is
// built from its z-matrix rows along the bond-reference chains, the references outside it
// (the previous residue's C, CA, N, or a chain's three dummy atoms) on a fixed frame of the
// dummies' own geometry; the internal coordinates of the atom on its placed partners are read
// off that build, so that they hold whichever partners the structure has.
#include "model/completion/partnerPlace.h"

#include <cmath>

#include "model/library/internalPlace.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"

namespace zx {

namespace {

const double radToDeg = 180.0 / 3.141592653589793;

thread_local float lib[3 * (atomMAX + 1)];  // the library build of one residue, by model atom
thread_local int built[atomMAX + 1];

int refOf(int ref) { return ref >= 1 ? zmatrxi02.molZmatrx2[ref][2] : ref - 1; }

// Builds residue first..last into lib; built[a] = 1 for the atoms whose references it holds.
void buildResidue(int first, int last) {
  // the library's three dummies: N, CA, C of a residue before (N-CA 1.449 Å, CA-C 1.522 Å,
  // N-CA-C 111.1°), standing for the references of the residue's first atom
  const float th = 111.1f * 0.017453292f;
  const float frame[3 + 1][3 + 1] = {{}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.449f, 0.0f, 0.0f},
                                     {0.0f, 1.449f - 1.522f * std::cos(th), -1.522f * std::sin(th), 0.0f}};
  int frameId[3 + 1];
  frameId[3] = zmatrxi02.molZmatrx2[first][2];
  frameId[2] = refOf(frameId[3]);
  frameId[1] = refOf(frameId[2]);
  auto point = [&](int ref) -> const float* {
    if (ref >= first && ref <= last) return built[ref] != 0 ? at3(lib, ref) : nullptr;
    for (int k = 1; k <= 3; ++k)
      if (frameId[k] == ref) return frame[k];
    return nullptr;
  };
  for (int j = first; j <= last; ++j) built[j] = 0;
  for (int j = first; j <= last; ++j) {
    const int c = zmatrxi02.molZmatrx2[j][2], b = refOf(c), a = refOf(b);
    const float *xc = point(c), *xb = point(b), *xa = point(a);
    if (xc == nullptr || xb == nullptr || xa == nullptr) continue;
    const ZmGeometry& g = zmatrix03.molZmatrx3[j];
    built[j] = placeByInternal(xa, xb, xc, double(g[1]), double(g[2]), double(g[3]), at3(lib, j)) ? 1 : 0;
  }
}

// Angle P-Q-R in degrees; false when two points coincide.
bool angleDeg(const float* p, const float* q, const float* r, double& theta) {
  double u[4], v[4], uu = 0, vv = 0, uv = 0;
  for (int k = 1; k <= 3; ++k) {
    u[k] = double(p[k]) - double(q[k]);
    v[k] = double(r[k]) - double(q[k]);
    uu += u[k] * u[k];
    vv += v[k] * v[k];
    uv += u[k] * v[k];
  }
  if (!(uu > 0.0 && vv > 0.0)) return false;
  theta = std::acos(std::fmax(-1.0, std::fmin(1.0, uv / std::sqrt(uu * vv)))) * radToDeg;
  return true;
}

const float slotTaken2 = 0.8f * 0.8f;  // Å²: an atom this close to a place holds it

float distance2(const float* p, const float* q) {
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (p[k] - q[k]) * (p[k] - q[k]);
  return s;
}

bool isHeavy(int a) { return pdbinfo2.atomName[a].at(1) != 'H'; }

}  // namespace

bool modelBondedWithin13(int a, int b) {
  if (a == 0 || b == 0) return false;
  if (pdbinfo2.atomName[a] == "SG  " && pdbinfo2.atomName[b] == "SG  ") return true;
  const Pair1234& p = pair1234;
  auto bonded12 = [&](int u, int v) {
    for (int k = 0; k < p.nPairL12[u]; ++k)
      if (p.pair12List[p.startPairL12[u] + k] == v) return true;
    return false;
  };
  if (bonded12(a, b)) return true;
  for (int k = 0; k < p.nPairL12[a]; ++k)
    if (bonded12(p.pair12List[p.startPairL12[a] + k], b)) return true;
  return false;
}

bool placeOnPartners(int i, const int* placed, float* xyz) {
  const int ir = pdbinfo3a.resNumb[i];
  if (ir < 1 || ir > pdbinfo3b.nres) return false;
  const int first = pdbinfo3b.startAtInRes[ir], last = pdbinfo3b.stopAtInRes[ir];
  const int c = zmatrxi02.molZmatrx2[i][2];
  auto usable = [&](int a) { return a >= first && a <= last && placed[a] != 0; };
  if (!usable(c)) return false;
  buildResidue(first, last);
  if (built[i] == 0 || built[c] == 0) return false;
  auto usableBuilt = [&](int a) { return usable(a) && built[a] != 0; };
  const Pair1234& p = pair1234;
  auto partner = [&](int a, int k) { return p.pair12List[p.startPairL12[a] + k]; };
  const float* x = pdbinfo4.atomXYZ;
  for (int passB = 0; passB < 2; ++passB)
    for (int kb = 0; kb < p.nPairL12[c]; ++kb) {
      const int b = partner(c, kb);
      if (b == i || !usableBuilt(b) || (passB == 0 && !isHeavy(b))) continue;
      for (int passA = 0; passA < 2; ++passA)
        for (int ka = 0; ka < p.nPairL12[b]; ++ka) {
          const int a = partner(b, ka);
          if (a == c || a == i || !usableBuilt(a) || (passA == 0 && !isHeavy(a))) continue;
          double r = 0, theta = 0, phi = 0;
          const double dx = double(at3(lib, i)[1] - at3(lib, c)[1]), dy = double(at3(lib, i)[2] - at3(lib, c)[2]),
                       dz = double(at3(lib, i)[3] - at3(lib, c)[3]);
          r = std::sqrt(dx * dx + dy * dy + dz * dz);
          if (!angleDeg(at3(lib, b), at3(lib, c), at3(lib, i), theta) ||
              !dihedralDeg(at3(lib, a), at3(lib, b), at3(lib, c), at3(lib, i), phi))
            continue;
          // a placed sibling on C carries the group's rotation: keep the library offset to it
          double offset = 0;
          for (int ks = 0; ks < p.nPairL12[c]; ++ks) {
            const int s = partner(c, ks);
            double actual = 0, ref = 0;
            if (s == i || s == b || !usableBuilt(s)) continue;
            if (!dihedralDeg(at3(x, a), at3(x, b), at3(x, c), at3(x, s), actual) ||
                !dihedralDeg(at3(lib, a), at3(lib, b), at3(lib, c), at3(lib, s), ref))
              continue;
            offset = actual - ref;
            break;
          }
          // the place of the atom's own name first, then those of the other atoms on C: programs
          // name the hydrogens of a group in either sense, and a place a present atom holds is
          // not taken twice
          bool any = false;
          for (int kt = -1; kt < p.nPairL12[c]; ++kt) {
            const int t = kt < 0 ? i : partner(c, kt);
            double slot = phi;
            if (kt >= 0 && (t == i || t == b || built[t] == 0 ||
                            !dihedralDeg(at3(lib, a), at3(lib, b), at3(lib, c), at3(lib, t), slot)))
              continue;
            float cand[3 + 1];
            if (!placeByInternal(at3(x, a), at3(x, b), at3(x, c), r, theta, slot + offset, cand)) continue;
            if (!any) for (int k = 1; k <= 3; ++k) xyz[k] = cand[k];
            any = true;
            bool taken = false;
            for (int ko = 0; ko < p.nPairL12[c] && !taken; ++ko) {
              const int o = partner(c, ko);
              taken = o != i && usable(o) && distance2(at3(x, o), cand) < slotTaken2;
            }
            if (taken) continue;
            for (int k = 1; k <= 3; ++k) xyz[k] = cand[k];
            return true;
          }
          if (any) return true;
        }
    }
  return false;
}

}  // namespace zx
