#include "energy/nonBondClusters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "energy/hb128Triplets.h"
#include "energy/nonBondPairs.h"
#include "energy/nonBondTerms.h"
#include "math/simdPack.h"
#include "math/simdPack16.h"
#include "math/simdPack8.h"
#include "math/simdPackEmu16.h"
#include "math/simdSet.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/clusterPairs.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// What the kernels read of one cluster: its atoms' coordinates and charges, VDW types as
// columns (type) and rows (rowOff) of the pair tables, and as classes (cls: the types the
// molecule has, numbered 0, 1, .. in the order met), atom numbers (0: an empty lane).
struct ClusterLanes {
  float x[clusterSize], y[clusterSize], z[clusterSize], q[clusterSize];
  int type[clusterSize], rowOff[clusterSize], cls[clusterSize], atom[clusterSize];
};

struct ClusterForce {
  float x[clusterSize], y[clusterSize], z[clusterSize];
};

// The j-forces of a cluster summed lane by lane, pack k of W lanes in lanes k·W .. k·W + W − 1
// (the pair lanes of the cluster pair); folded into its ClusterForce at the end of a term.
// (Van der Waals forces, here and in ClusterForce, without their factor vdwForceFactor.)
struct ClusterSums {
  float x[16], y[16], z[16];
};

constexpr int nTypeRows = nVDWtypeMX + 1;  // VDW types 0 (no parameters) .. nVDWtypeMX
// Type classes the kernels pick from registers (Pack::pick) or read from the cluster columns;
// a molecule with more types reads the type tables (Pack::gather).
constexpr int nClassMX = 16;

// The van der Waals A and B of a cluster's four lanes against each class (the kernels of 4
// and 8 lanes read them with the cluster as j-cluster): ab[c][b] = A, ab[c][4 + b] = B of
// class c against lane b.
struct ClusterColumns {
  float ab[nClassMX][8];
};

struct ClusterSetting {
  const ClusterLanes* lanes;
  ClusterForce* forceV;
  ClusterForce* forceC;
  ClusterSums* sumsV;
  ClusterSums* sumsC;
  const ClusterColumns* columns;     // filled where byClass and the run's lanes are 4 or 8
  const float *aTab, *bTab, *rsTab;  // A, B and the soft-core radius of a type pair
  const float *aCls, *bCls, *rsCls;  // the same of a class pair (16 x 16, row-major)
  bool byClass;                      // the molecule's types fit the class tables
  float rsMax;                       // the largest soft-core radius of the table, Å
  float nearCore2;                   // Å², (rsMax² with a margin): no core lies beyond it
  float L1, L2;                      // zone borders, Å²
  float shA, shB, rc1rc2, invEps;  // the shift's −3/(2Rc), 1/(2Rc³); 1/Rc³; 1/epsConstR
  float rscR2;  // soft-core radius of the long-range term, Å
  nonbond::CoulombSetting pair;  // for the pair kernels of models 3 and 4
};

struct Work {
  ClusterLanes lanes[nClusterMAX + 1];
  ClusterForce forceV[nClusterMAX + 1], forceC[nClusterMAX + 1];
  ClusterSums sumsV[nClusterMAX + 1], sumsC[nClusterMAX + 1];
  ClusterColumns columns[nClusterMAX + 1];
  float aTab[nTypeRows * nTypeRows], bTab[nTypeRows * nTypeRows], rsTab[nTypeRows * nTypeRows];
  float aCls[nClassMX * nClassMX], bCls[nClassMX * nClassMX], rsCls[nClassMX * nClassMX];
  int nClass;                       // types met in the clusters (may exceed nClassMX)
  int typeOfClass[nClassMX];
  float rsMax;
  // What the columns were last filled from: the class tables (nColClass classes), the clusters'
  // classes (nColCluster clusters); nColCluster 0: not filled.
  int nColClass, nColCluster;
  float aColCls[nClassMX * nClassMX], bColCls[nClassMX * nClassMX];
  int colCls[nClusterMAX + 1][clusterSize];
};
Work work;

// The van der Waals forces of the short-range kernels are summed without this factor of their
// force coefficient g = −6·(2A/p⁶ − B)/p⁸; it is applied once to the summed forces.
constexpr float vdwForceFactor = -6.0f;

// Å, an empty lane: far from every atom and from every other empty lane, no extreme values.
inline float emptyLaneCoord(int cluster, int lane) { return 1000.0f + 4.0f * float(cluster) + float(lane); }

// The kernels compiled for each set (SSE2, AVX2 and FMA, AVX-512), each run only where the
// processor has it (math/simdSet.h).
#define ZX_LANE_KERNELS "energy/clusterKernels.inc"
#include "math/simdEachSet.inc"

// The 16-lane kernels once more on the portable pack, which tests choose.
#define ZX_LANE_KERNELS "energy/clusterKernels.inc"
#include "math/simdEmulated16.inc"

// Stops the run unless the cluster pairs are those of the last V build; names the lanes of
// the kernels on the run log at their first call of the run.
void requireCurrentClusters(int natom) {
  Clusterpairs& cp = clusterpairs;
  if (cp.nCluster > 0 && cp.natom == natom && cp.vBuild == pairlvdw.ncallNBPL) {
    if (cp.lanesLogged == 0) writeLog(simdKernelsLine(simdLanesOrEmulated()));
    cp.lanesLogged = 1;
    return;
  }
  writeLog("ERROR! non-bonded terms: the cluster pairs are not those of the last build of the moving-atom lists");
  writeErrorRecord(" non-bonded terms: cluster pairs not built for these lists");
  stopFatal();
}

// The lanes of every cluster at xyz, their type classes, and zero cluster forces (types
// outside 1..nVDWtype are type 0: no van der Waals term).
void fillLanes(const float* xyz, const float* charge, int nVDWtype, const int* vdwType) {
  const int n = std::clamp(nVDWtype, 0, nVDWtypeMX);
  const Clusterpairs& cp = clusterpairs;
  int classOf[nTypeRows];
  std::fill(classOf, classOf + nTypeRows, -1);
  work.nClass = 0;
  for (int c = 1; c <= cp.nCluster; ++c) {
    ClusterLanes& L = work.lanes[c];
    for (int l = 0; l < clusterSize; ++l) {
      const int a = cp.clusterAtom[c][l];
      L.atom[l] = a;
      if (a == 0) {
        L.x[l] = L.y[l] = L.z[l] = emptyLaneCoord(c, l);
        L.q[l] = 0.0f;
        L.type[l] = L.rowOff[l] = L.cls[l] = 0;
        continue;
      }
      const float* xa = at3(xyz, a);
      L.x[l] = xa[1], L.y[l] = xa[2], L.z[l] = xa[3];
      L.q[l] = charge[a];
      const int t = vdwType[a] >= 1 && vdwType[a] <= n ? vdwType[a] : 0;
      L.type[l] = t;
      L.rowOff[l] = t * nTypeRows;
      if (classOf[t] < 0) {
        classOf[t] = work.nClass++;
        if (classOf[t] < nClassMX) work.typeOfClass[classOf[t]] = t;
      }
      L.cls[l] = classOf[t] < nClassMX ? classOf[t] : 0;
    }
  }
  std::fill(&work.forceV[1].x[0], &work.forceV[cp.nCluster + 1].x[0], 0.0f);
  std::fill(&work.forceC[1].x[0], &work.forceC[cp.nCluster + 1].x[0], 0.0f);
  std::fill(&work.sumsV[1].x[0], &work.sumsV[cp.nCluster + 1].x[0], 0.0f);
  std::fill(&work.sumsC[1].x[0], &work.sumsC[cp.nCluster + 1].x[0], 0.0f);
}

// The lane-wide j-force sums folded into the cluster forces.
void foldSums(const ClusterSums* sums, ClusterForce* f) {
  for (int c = 1; c <= clusterpairs.nCluster; ++c)
    for (int g = 0; g < 16; g += clusterSize)
      for (int b = 0; b < clusterSize; ++b) {
        f[c].x[b] += sums[c].x[g + b];
        f[c].y[b] += sums[c].y[g + b];
        f[c].z[b] += sums[c].z[g + b];
      }
}

// Whether the cluster columns hold the class tables and the clusters' classes as they are now
// (nc classes).
bool columnsCurrent(int nc) {
  const int nCluster = clusterpairs.nCluster, nTab = nClassMX * nClassMX;
  if (work.nColCluster != nCluster || work.nColClass != nc || nCluster == 0) return false;
  if (!std::equal(work.aCls, work.aCls + nTab, work.aColCls) || !std::equal(work.bCls, work.bCls + nTab, work.bColCls))
    return false;
  for (int c = 1; c <= nCluster; ++c)
    if (!std::equal(work.lanes[c].cls, work.lanes[c].cls + clusterSize, work.colCls[c])) return false;
  return true;
}

// The A and B columns of every cluster against the nc classes, and what they were filled from.
void fillColumns(int nc) {
  const int nCluster = clusterpairs.nCluster, nTab = nClassMX * nClassMX;
  for (int c = 1; c <= nCluster; ++c) {
    const ClusterLanes& L = work.lanes[c];
    ClusterColumns& col = work.columns[c];
    for (int c1 = 0; c1 < nc; ++c1)
      for (int b = 0; b < clusterSize; ++b) {
        col.ab[c1][b] = work.aCls[c1 * nClassMX + L.cls[b]];
        col.ab[c1][clusterSize + b] = work.bCls[c1 * nClassMX + L.cls[b]];
      }
    std::copy(L.cls, L.cls + clusterSize, work.colCls[c]);
  }
  std::copy(work.aCls, work.aCls + nTab, work.aColCls);
  std::copy(work.bCls, work.bCls + nTab, work.bColCls);
  work.nColClass = nc;
  work.nColCluster = nCluster;
}

void fillVdwTables(int nVDWtype, const float (*vdwPar12)[4 + 1], float aSC) {
  const int n = std::clamp(nVDWtype, 0, nVDWtypeMX);
  work.rsMax = 0.0f;
  for (int t1 = 0; t1 <= n; ++t1)
    for (int t2 = 0; t2 <= n; ++t2) {
      const float* col = vdwPar12[t1 >= 1 && t2 >= 1 ? vdw12TablePos(n, t1, t2) : 0];
      const int k = t1 * nTypeRows + t2;
      work.aTab[k] = col[1];
      work.bTab[k] = col[2];
      work.rsTab[k] = softCoreRadius(aSC * col[3]);
      work.rsMax = std::max(work.rsMax, work.rsTab[k]);
    }
  const int nc = std::min(work.nClass, nClassMX);
  for (int c1 = 0; c1 < nc; ++c1)
    for (int c2 = 0; c2 < nc; ++c2) {
      const int k = work.typeOfClass[c1] * nTypeRows + work.typeOfClass[c2];
      work.aCls[c1 * nClassMX + c2] = work.aTab[k];
      work.bCls[c1 * nClassMX + c2] = work.bTab[k];
      work.rsCls[c1 * nClassMX + c2] = work.rsTab[k];
    }
  const int w = simdLanesOrEmulated();
  if (work.nClass > nClassMX || w == 16 || w == emulated16) {  // 16 lanes pick from registers
    work.nColCluster = 0;
    return;
  }
  if (!columnsCurrent(nc)) fillColumns(nc);
}

ClusterSetting setting(float rcutV, float rcutC) {
  ClusterSetting s{};
  s.lanes = work.lanes;
  s.forceV = work.forceV;
  s.forceC = work.forceC;
  s.sumsV = work.sumsV;
  s.sumsC = work.sumsC;
  s.columns = work.columns;
  s.aTab = work.aTab, s.bTab = work.bTab, s.rsTab = work.rsTab;
  s.aCls = work.aCls, s.bCls = work.bCls, s.rsCls = work.rsCls;
  s.byClass = work.nClass <= nClassMX;
  s.rsMax = work.rsMax;
  s.nearCore2 = 1.0001f * s.rsMax * s.rsMax;
  s.L1 = float(int(rcutV * rcutV));
  s.L2 = float(int(rcutC * rcutC));
  s.pair = nonbond::coulombSetting(rcutC);
  s.shA = -1.5f * s.pair.rc1;
  s.shB = s.pair.rc1 / 2.0f * s.pair.rc2;
  s.rc1rc2 = s.pair.rc1 * s.pair.rc2;
  s.invEps = 1.0f / coulpar01.epsConstR;
  s.rscR2 = coulpar01.coulEnVar == 4 ? nonbond::rscBornR2 : rscFixed;
  return s;
}

// The cluster forces times factor added to the atoms' force arrays (cleared first).
void scatter(int natom, const ClusterForce* f, float factor, float& e, float* force) {
  nonbond::clearSlot(natom, e, force);
  const Clusterpairs& cp = clusterpairs;
  for (int c = 1; c <= cp.nCluster; ++c)
    for (int l = 0; l < clusterSize; ++l) {
      const int a = cp.clusterAtom[c][l];
      if (a == 0) continue;
      float* fa = at3(force, a);
      fa[1] += factor * f[c].x[l], fa[2] += factor * f[c].y[l], fa[3] += factor * f[c].z[l];
    }
}

}  // namespace

void clusterVdwEForceR1sc(const float* xyz, const float* charge, int natom, int nVDWtype,
                          const int* vdwType, const float (*vdwPar12)[4 + 1], float aSC,
                          float rcutV, float rcutC, bool energies, float& engVDW,
                          float* vdwForce, float& engCoul, float* coulForce, float& engHb,
                          float* hbForce) {
  requireCurrentClusters(natom);
  fillLanes(xyz, charge, nVDWtype, vdwType);
  fillVdwTables(nVDWtype, vdwPar12, aSC);
  const ClusterSetting s = setting(rcutV, rcutC);
  float eV = 0.0f, eC = 0.0f;
  const int w = simdLanesOrEmulated();
  const auto forClass = [&](auto byClass, auto energies) {
    constexpr bool C = decltype(byClass)::value, E = decltype(energies)::value;
    nonbond::withCoulombModel(coulpar01.coulEnVar, [&](auto mdl) {
      constexpr int M = decltype(mdl)::value;
      if (w == emulated16) we16::shortRangeAll<M, C, E>(s, eV, eC);
      else if (w == 16) w16::shortRangeAll<M, C, E>(s, eV, eC);
      else if (w == 8) w8::shortRangeAll<M, C, E>(s, eV, eC);
      else w4::shortRangeAll<M, C, E>(s, eV, eC);
    });
  };
  using yes = std::true_type;
  using no = std::false_type;
  if (s.byClass) energies ? forClass(yes{}, yes{}) : forClass(yes{}, no{});
  else energies ? forClass(no{}, yes{}) : forClass(no{}, no{});
  foldSums(work.sumsV, work.forceV);
  foldSums(work.sumsC, work.forceC);
  scatter(natom, work.forceV, vdwForceFactor, engVDW, vdwForce);
  scatter(natom, work.forceC, 1.0f, engCoul, coulForce);
  engVDW = eV;
  engCoul = eC;
  nonbond::applyCoulFac(natom, engCoul, coulForce);
  hb128TripletsEforce(xyz, natom, true, engHb, hbForce);
}

void clusterVdwEForceR2(const float* xyz, const float* charge, int natom, float rcutV,
                        float rcutC, bool energies, float& engCoul, float* coulForce) {
  requireCurrentClusters(natom);
  const ClusterSetting s = setting(rcutV, rcutC);
  if (!(s.L1 < s.L2)) {  // an empty zone (rcutC as rcutV): no pair to take
    nonbond::clearSlot(natom, engCoul, coulForce);
    return;
  }
  fillLanes(xyz, charge, 0, pdbinfo3a.VDWtype);
  float eC = 0.0f;
  const int w = simdLanesOrEmulated();
  const auto withEnergies = [&](auto energies) {
    constexpr bool E = decltype(energies)::value;
    nonbond::withCoulombModel(coulpar01.coulEnVar, [&](auto mdl) {
      constexpr int M = decltype(mdl)::value;
      if constexpr (M != nonbond::noCoulomb) {
        if (w == emulated16) we16::longRangeAll<M, E>(s, eC);
        else if (w == 16) w16::longRangeAll<M, E>(s, eC);
        else if (w == 8) w8::longRangeAll<M, E>(s, eC);
        else w4::longRangeAll<M, E>(s, eC);
      }
    });
  };
  if (energies) withEnergies(std::true_type{});
  else withEnergies(std::false_type{});
  foldSums(work.sumsC, work.forceC);
  scatter(natom, work.forceC, 1.0f, engCoul, coulForce);
  engCoul = eC;
  nonbond::applyCoulFac(natom, engCoul, coulForce);
}

}  // namespace zx
