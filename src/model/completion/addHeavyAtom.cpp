// Heavy-atom completion. Every residue of a chain whose heavy atoms differ from the library's
// keeps the atoms it was deposited with, at their input coordinates; an input atom that the
// library residue lacks is dropped with a warning, and only the atoms the input lacks are
// placed. A residue's library fragment (built in extended form) gives the internal
// coordinates: an atom whose bond-reference chain is present takes its library bond length and
// angle on it, its torsion relative to a present sibling on the same bond when there is one;
// an atom between present atoms (a missing CA), or at a chain start where the chain runs into
// the previous residue, takes the place of the fragment superposed on the three present atoms
// nearest to it. OXT lies on the outward bisector of CA-C-O.
#include "model/completion/addHeavyAtom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "math/frames.h"
#include "math/vector3.h"
#include "model/input/chainGaps.h"
#include "model/library/getXYZaaSeqFiPsi.h"
#include "model/library/internalPlace.h"
#include "model/completion/partnerPlace.h"
#include "model/input/pdbAtomName.h"
#include "model/input/readPDB05.h"
#include "model/library/zmcoord01.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtAtomRec = "(A6,1X,I4,1X,A4,1X,A4,A1,I4,4X,3F8.3,I2,20X,A2)";
const double minContact = 2.0;   // Å: a placed atom closer than this to another residue is reported
const float minNonCollinear = 0.01f;  // |u x v|² of the unit vectors below this (under 6°): three points on a line

enum class ChainPos { none, first, inner, last };

// The work set as read, by old atom number.
struct SavedWorkSet {
  Text<4> atomName[atomMAX + 1];
  Text<8> atomNameEx[atomMAX + 1];
  Text<4> resName[atomMAX + 1];
  Text<8> resNameEx[atomMAX + 1];
  float xyz[3 * (atomMAX + 1)];
};

// The library fragment of one residue, and its atoms in the frame of the input.
struct Fragment {
  int nat;
  float xyz[3 * (natzmcMAX + 1)];  // the fragment as built (extended)
  float charge[atomMAX + 1];
  Text<4> names[natzmcMAX + 1];
  Text<2> ffTypes[atomMAX + 1];
  int startAtInRes[2 + 1];
  Conn5 conn[natzmcMAX + 1];
  Text<4> wantName[natzmcMAX + 1];  // the name of a heavy atom of the completed residue, else blank
  int have[natzmcMAX + 1];          // 0 no coordinates, 1 from the input, 2 placed
  int inputOf[natzmcMAX + 1];       // the input atom (old number) that gave them
  float at[3 * (natzmcMAX + 1)];    // coordinates in the input frame
  int lead[3 + 1], cap[3 + 1];      // the dummies: previous residue's N, CA, C; next residue's N, CA, C
};

thread_local SavedWorkSet saved;
thread_local Fragment frag;
thread_local int placedAtom[atomMAX + 1];  // work set: 1 placed by the completion

bool startsWith(const Text<4>& name, std::string_view s) { return name.view().substr(0, s.size()) == s; }
bool isHydrogenName(const Text<4>& name) { return name.at(1) == 'H'; }

// pos(r): the residue's place in its chain; chainStart(r): it begins its chain.
void chainPositions(ChainPos* pos, bool* chainStart) {
  const Pdbinfo3e& e = pdbinfo3e;
  for (int r = 1; r <= addh02.nres_nh; ++r) pos[r] = ChainPos::none, chainStart[r] = false;
  for (int c = 1; c <= e.nCha; ++c)
    for (int r = e.startResInCha[c]; r <= e.stopResInCha[c]; ++r) {
      if (r < 1 || r > addh02.nres_nh) continue;
      chainStart[r] = r == e.startResInCha[c];
      pos[r] = r == e.stopResInCha[c] ? ChainPos::last
               : r == e.startResInCha[c] ? ChainPos::first
                                         : ChainPos::inner;
    }
}

void saveWorkSet() {
  for (int i = 1; i <= addh02.natom_nh; ++i) {
    saved.atomName[i] = addh01.atomName_nh[i];
    saved.atomNameEx[i] = addh01.atomNameEx_nh[i];
    saved.resName[i] = addh01.resName_nh[i];
    saved.resNameEx[i] = addh01.resNameEx_nh[i];
    for (int k = 1; k <= 3; ++k) at3(saved.xyz, i)[k] = float(at3(addh03.atomXYZ_nh, i)[k]);
  }
}

// "LYS 29 of chain A": the residue as the input file names it.
std::string residueLabel(int r) {
  const Text<6> id = pdbResidueId(r);
  if (id.isBlank()) return std::string(addh01.resNameRes_nh[r].trimmed()) + " " + std::to_string(r);
  return inputResidueLabel(r);
}
std::string residueLabelNumbered(int r) {
  return pdbResidueId(r).isBlank() ? residueLabel(r) : inputResidueLabelNumbered(r);
}

// Whether residue r needs completing: its heavy atoms differ from those of library residue r
// (by name when the library model holds the residue, else by count).
bool needsCompletion(int r) {
  const int first = addh02.startAtInRes_nh[r], last = addh02.stopAtInRes_nh[r];
  if (pdbinfo3b.atHvyNbInRes[r] != zmatrix05.nHvyAtinres[r]) return true;
  const Pdbinfo3b& b = pdbinfo3b;
  if (r > b.nres || b.startAtInRes[r] < 1 || b.stopAtInRes[r] < b.startAtInRes[r]) return false;
  for (int a = first; a <= last; ++a) {
    if (isHydrogenName(saved.atomName[a])) continue;
    bool found = false;
    for (int i = b.startAtInRes[r]; i <= b.stopAtInRes[r] && !found; ++i) found = pdbinfo2.atomName[i] == saved.atomName[a];
    if (!found) return true;
  }
  return false;
}

int bondRef(int a) { return a >= 1 && a <= frag.nat ? zmatrxi02tmp.molZmatrx2Tmp[a][2] : 0; }
bool has(int a) { return a >= 1 && a <= frag.nat && frag.have[a] != 0; }
bool inResidue(int a) { return a > frag.lead[3] && a < frag.cap[1]; }

void setAt(int a, const float* x, int how) {
  for (int k = 1; k <= 3; ++k) at3(frag.at, a)[k] = x[k];
  frag.have[a] = how;
}

// The fragment atom named `name` (blank: none) among first..last.
int fragmentAtom(const Text<4>& name, int first, int last) {
  for (int a = first; a <= last; ++a)
    if (frag.names[a] == name) return a;
  return 0;
}

// Builds the fragment of residue r and marks what the completed residue holds: the library's
// heavy atoms, and OXT (the cap's N) at a chain's end.
void buildFragment(int r, ChainPos pos) {
  Text<4> names[2 + 1] = {"", addh01.resNameRes_nh[r], ""};
  float fiPsi[6 + 1] = {0.0f, 0.0f, 180.0f, 180.0f, 180.0f, 180.0f, 180.0f};
  getXYZaaSeqFiPsi(1, names, fiPsi, frag.nat, frag.xyz, frag.charge, frag.names, frag.ffTypes,
                   frag.startAtInRes, frag.conn);
  int nDummy = 0;
  for (int a = 1; a <= frag.nat; ++a) {
    frag.have[a] = frag.inputOf[a] = 0;
    frag.wantName[a].blank();
    const Text<4>& nm = frag.names[a];
    if (startsWith(nm, "DU")) {
      ++nDummy;
      if (nDummy <= 3) frag.lead[nDummy] = a;
      else if (nDummy <= 6) frag.cap[nDummy - 3] = a;
      if (nDummy == 4 && pos == ChainPos::last) frag.wantName[a] = "OXT ";
      continue;
    }
    if (!isHydrogenName(nm)) frag.wantName[a] = nm;
  }
}

// The input atoms of residue r onto the fragment (by name; a hydrogen only as a reference),
// and the neighbours' backbone onto the dummies. keep(1..nKeep): the input atoms kept, in
// input order.
void mapInput(int r, ChainPos pos, bool chainStart, int* keep, int& nKeep) {
  const int first = addh02.startAtInRes_nh[r], last = addh02.stopAtInRes_nh[r];
  nKeep = 0;
  for (int j = first; j <= last; ++j) {
    const Text<4>& nm = saved.atomName[j];
    if (isHydrogenName(nm)) {  // kept as read; a hydrogen never serves as a reference
      keep[++nKeep] = j;
      continue;
    }
    int hit = 0;
    for (int a = 1; a <= frag.nat && hit == 0; ++a)
      if (inResidue(a) || frag.wantName[a] == "OXT ") {
        const Text<4>& want = frag.wantName[a].isBlank() ? frag.names[a] : frag.wantName[a];
        if (want == nm && frag.have[a] == 0) hit = a;
      }
    if (hit != 0) {
      setAt(hit, at3(saved.xyz, j), 1);
      frag.inputOf[hit] = j;
    }
    if (hit != 0) {
      keep[++nKeep] = j;
      continue;
    }
    writeLog("WARNING! addHeavyAtom: atom ", nm.trimmed(), " of ", residueLabel(r),
             " is not an atom of the library residue ", addh01.resNameRes_nh[r].trimmed(), ": it is dropped");
  }
  // the previous residue (already completed, new numbering) and the next one (as read)
  const Text<4> backbone[3 + 1] = {"", "N   ", "CA  ", "C   "};
  if (!chainStart)
    for (int k = 1; k <= 3; ++k)
      for (int j = addh02.startAtInRes_nh[r - 1]; j <= addh02.stopAtInRes_nh[r - 1]; ++j)
        if (addh01.atomName_nh[j] == backbone[k]) {
          float x[4];
          for (int c = 1; c <= 3; ++c) x[c] = float(at3(addh03.atomXYZ_nh, j)[c]);
          setAt(frag.lead[k], x, 1);
          break;
        }
  if (pos == ChainPos::first || pos == ChainPos::inner)
    for (int k = 1; k <= 3; ++k)
      for (int j = addh02.startAtInRes_nh[r + 1]; j <= addh02.stopAtInRes_nh[r + 1]; ++j)
        if (saved.atomName[j] == backbone[k]) {
          setAt(frag.cap[k], at3(saved.xyz, j), 1);
          break;
        }
}

float dist2(const float* a, const float* b) {
  float s = 0.0f;
  for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

// Normalises a in place; false (a untouched) when it is zero.
bool unit3(float* a) {
  const float n = std::sqrt(dot3(a, a));
  if (!(n > 0.0f)) return false;
  for (int k = 1; k <= 3; ++k) a[k] /= n;
  return true;
}

bool collinear(const float* p, const float* q, const float* s) {
  float u[4], v[4], w[4];
  for (int k = 1; k <= 3; ++k) {
    u[k] = q[k] - p[k];
    v[k] = s[k] - p[k];
  }
  if (!unit3(u) || !unit3(v)) return true;
  cross3(u, v, w);
  return dot3(w, w) < minNonCollinear;
}

// Three atoms of the residue with coordinates, not on a line, nearest (in the fragment) to
// fragment atom a; false when there are none.
bool nearestFrame(int a, int* p) {
  thread_local int order[natzmcMAX + 1];
  int n = 0;
  for (int b = 1; b <= frag.nat; ++b)
    if (b != a && has(b) && (inResidue(b) || !frag.wantName[b].isBlank())) order[++n] = b;
  const float* xa = at3(frag.xyz, a);
  std::sort(order + 1, order + n + 1, [&](int u, int v) {
    const float du = dist2(at3(frag.xyz, u), xa), dv = dist2(at3(frag.xyz, v), xa);
    return du < dv || (du == dv && u < v);
  });
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k)
        if (!collinear(at3(frag.at, order[i]), at3(frag.at, order[j]), at3(frag.at, order[k]))) {
          p[1] = order[i], p[2] = order[j], p[3] = order[k];
          return true;
        }
  return false;
}

// Fragment atom a from the fragment superposed on its three nearest atoms with coordinates.
bool placeBySuperposition(int a) {
  int p[3 + 1];
  if (!nearestFrame(a, p)) return false;
  float x[4];
  rotmolby3p(at3(frag.xyz, p[2]), at3(frag.xyz, p[1]), at3(frag.xyz, p[3]), at3(frag.xyz, p[1]), 1, at3(frag.xyz, a),
             at3(frag.at, p[2]), at3(frag.at, p[1]), at3(frag.at, p[3]), at3(frag.at, p[1]), x);
  setAt(a, x, 2);
  return true;
}

// Fragment atom a from its library internal coordinates on its bond-reference chain C, B, A,
// the torsion taken relative to a sibling with coordinates on the same bond when there is one.
bool placeByChain(int a) {
  const int c = bondRef(a), b = bondRef(c), aa = bondRef(b);
  if (!has(c) || !has(b) || !has(aa)) return false;
  const ZmGeometry* geo = zmatrix03tmp.molZmatrx3Tmp;
  double phi = double(geo[a][3]);
  for (int s = 1; s <= frag.nat; ++s) {
    double actual = 0.0;
    if (s == a || !has(s) || bondRef(s) != c) continue;
    if (!dihedralDeg(at3(frag.at, aa), at3(frag.at, b), at3(frag.at, c), at3(frag.at, s), actual)) continue;
    phi = actual + (double(geo[a][3]) - double(geo[s][3]));
    break;
  }
  float x[4];
  if (!placeByInternal(at3(frag.at, aa), at3(frag.at, b), at3(frag.at, c), double(geo[a][1]), double(geo[a][2]), phi, x))
    return false;
  setAt(a, x, 2);
  return true;
}

// An atom with coordinates whose bond reference is a: a lies between atoms that are there.
bool hasPresentDependent(int a) {
  for (int b = 1; b <= frag.nat; ++b)
    if (frag.have[b] == 1 && bondRef(b) == a) return true;
  return false;
}

// The second carboxyl oxygen: in the CA-C-O plane, on the outward bisector of CA-C-O, at
// the library C-O length. (The fragment's next-residue N lies where the input O may already
// be, whatever the input psi.)
bool placeOxt(int oxt) {
  const int o = fragmentAtom("O   ", frag.lead[3] + 1, frag.cap[1] - 1), c = bondRef(o), ca = bondRef(c);
  if (!has(o) || !has(c) || !has(ca)) return false;
  const float len = std::sqrt(dist2(at3(frag.xyz, c), at3(frag.xyz, o)));
  float u[4], w[4], e[4], x[4];
  for (int k = 1; k <= 3; ++k) {
    u[k] = at3(frag.at, ca)[k] - at3(frag.at, c)[k];
    w[k] = at3(frag.at, o)[k] - at3(frag.at, c)[k];
  }
  if (!unit3(u) || !unit3(w)) return false;
  for (int k = 1; k <= 3; ++k) e[k] = u[k] + w[k];
  if (!unit3(e)) return false;
  for (int k = 1; k <= 3; ++k) x[k] = at3(frag.at, c)[k] - len * e[k];
  setAt(oxt, x, 2);
  return true;
}

// A residue with fewer than three present library atoms off one line cannot be placed.
[[noreturn]] void stopIncomplete(int r) {
  std::string lacks;
  for (int a = 1; a <= frag.nat; ++a)
    if (!frag.wantName[a].isBlank() && frag.have[a] != 1) {
      lacks += ' ';
      lacks += frag.wantName[a].trimmed();
    }
  const std::string what = residueLabel(r) + " has too few of its library atoms to complete it (at least three, " +
                           "not on one line); it lacks" + lacks;
  writeLog("ERROR!: addHeavyAtom: ", what);
  writeErrorRecord(" (-c file): ", what);
  stopFatal();
}

// Whether three atoms of the completed residue are present in the input, not on one line.
bool hasPresentFrame() {
  thread_local int present[natzmcMAX + 1];
  int n = 0;
  for (int a = 1; a <= frag.nat; ++a)
    if (!frag.wantName[a].isBlank() && frag.have[a] == 1) present[++n] = a;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k)
        if (!collinear(at3(frag.at, present[i]), at3(frag.at, present[j]), at3(frag.at, present[k]))) return true;
  return false;
}

// Places the library heavy atoms that the input of residue r lacks, in fragment order, OXT last.
void placeMissing(int r) {
  if (!hasPresentFrame()) stopIncomplete(r);
  int oxt = 0;
  for (int a = 1; a <= frag.nat; ++a) {
    if (frag.wantName[a].isBlank() || has(a)) continue;
    if (frag.wantName[a] == "OXT ") {
      oxt = a;
      continue;
    }
    const bool placed = (!hasPresentDependent(a) && placeByChain(a)) || placeBySuperposition(a);
    if (!placed) stopIncomplete(r);
  }
  if (oxt != 0 && !placeOxt(oxt) && !placeBySuperposition(oxt)) stopIncomplete(r);
}

void checkAtomRoom(int n, int r) {
  if (n <= atomMAX) return;
  const std::string what = "the completed heavy atoms exceed the capacity of " + std::to_string(atomMAX) +
                           " atoms at residue " + residueLabel(r) + " (" + std::to_string(r) + " of the " +
                           std::to_string(addh02.nres_nh) + " residues read, " + std::to_string(addh02.natom_nh) +
                           " atoms read in " + std::to_string(pdbinfo3e.nCha) + " chains)";
  writeLog("ERROR!: addHeavyAtom: ", what);
  writeErrorRecord(" (-c file): ", what);
  stopFatal();
}

// The atom of the chain-built model named `name` in residue r, 0 when it has none.
int modelAtom(int r, const Text<4>& name) {
  if (r < 1 || r > pdbinfo3b.nres) return 0;
  for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i)
    if (pdbinfo2.atomName[i] == name) return i;
  return 0;
}

// A placed atom closer than minContact to a heavy atom that is not its 1-2 or 1-3 partner (in
// its own residue or another): one warning per pair, so that the user knows to minimise.
void warnPlacedContacts() {
  const Addh01& n1 = addh01;
  const Addh02& n2 = addh02;
  for (int j = 1; j <= n2.natom_nh; ++j) {
    if (placedAtom[j] == 0) continue;
    const double* xj = at3(addh03.atomXYZ_nh, j);
    const int mj = modelAtom(n2.resNumb_nh[j], n1.atomName_nh[j]);
    for (int k = 1; k <= n2.natom_nh; ++k) {
      if (k == j || isHydrogenName(n1.atomName_nh[k]) || (placedAtom[k] == 1 && k < j)) continue;
      const double* xk = at3(addh03.atomXYZ_nh, k);
      double s = 0.0;
      for (int c = 1; c <= 3; ++c) s += (xk[c] - xj[c]) * (xk[c] - xj[c]);
      if (!(s < minContact * minContact)) continue;
      if (modelBondedWithin13(mj, modelAtom(n2.resNumb_nh[k], n1.atomName_nh[k]))) continue;
      writeLog("WARNING! addHeavyAtom: rebuilt atom ", n1.atomName_nh[j].trimmed(), " of ",
               residueLabelNumbered(n2.resNumb_nh[j]), " lies ", formatRec("(f4.2)", std::sqrt(s)), " A from atom ",
               n1.atomName_nh[k].trimmed(), " of ", residueLabelNumbered(n2.resNumb_nh[k]), ": minimise the structure");
    }
  }
}

// "molAddHvyAt.pdb": the chains in order, each closed by a TER record; columns 55-56 hold 1
// for an atom as read and 0 for one the completion placed.
void writeMolAddHvyAt() {
  const Pdbinfo3e& e = pdbinfo3e;
  const Addh02& n2 = addh02;
  openFinalUnit(molFileUnit, "molAddHvyAt.pdb");
  writeFmt(molFileUnit, "(a36)", "REMARK: molec.pdb + added HeavyAtoms");
  int next = 1;
  auto writeAtom = [](int i) {
    const double* x = at3(addh03.atomXYZ_nh, i);
    writeFmt(molFileUnit, fmtAtomRec, "ATOM  ", i, pdbNameColumns(addh01.atomName_nh[i]), addh01.resName_nh[i],
             addh01.atomChain_nh[i], addh02.resNumb_nh[i], x[1], x[2], x[3], 1 - placedAtom[i],
             pdbElementSymbol(addh01.atomName_nh[i], addh01.resName_nh[i]));
  };
  for (int c = 1; c <= e.nCha; ++c) {
    const int r0 = e.startResInCha[c], r1 = e.stopResInCha[c];
    if (r1 < r0 || r0 < 1 || r1 > n2.nres_nh) continue;
    const int last = n2.stopAtInRes_nh[r1];
    for (int i = std::max(next, n2.startAtInRes_nh[r0]); i <= last; ++i) writeAtom(i);
    writePdbTerRecord(molFileUnit, last, addh01.resName_nh[last], addh01.atomChain_nh[last], addh02.resNumb_nh[last]);
    next = last + 1;
  }
  for (int i = next; i <= n2.natom_nh; ++i) writeAtom(i);  // atoms in no chain
  writeFmt(molFileUnit, "(a6)", "ENDMOL");
  closeUnit(molFileUnit);
}

// One atom of residue r into the work set at j: from the input (old number) or placed.
void storeAtom(int j, int r, int old, const float* x, bool placed, const Text<4>& name, const std::string& tag) {
  Addh01& n1 = addh01;
  if (old > 0) {
    n1.atomName_nh[j] = saved.atomName[old];
    n1.atomNameEx_nh[j] = saved.atomNameEx[old];
    n1.resNameEx_nh[j] = saved.resNameEx[old];
  } else {
    n1.atomName_nh[j] = name;
    n1.atomNameEx_nh[j] = Text<8>(std::string(name.view()) + tag);
    n1.resNameEx_nh[j] = Text<8>(std::string(n1.resNameRes_nh[r].view()) + tag);
  }
  for (int c = 1; c <= 3; ++c) at3(addh03.atomXYZ_nh, j)[c] = double(x[c]);
  placedAtom[j] = placed ? 1 : 0;
  n1.resName_nh[j] = n1.resNameRes_nh[r];
  addh02.resNumb_nh[j] = r;
  n1.atomChain_nh[j] = n1.resChain_nh[r];
  addh02.realAtomFlag_nh[j] = 1;
}

}  // namespace

bool heavyAtomPlaced(int j) { return j >= 1 && j <= addh02.natom_nh && placedAtom[j] == 1; }

void addHeavyAtom() {
  Addh02& n2 = addh02;
  saveWorkSet();
  const int natOld = n2.natom_nh;
  thread_local ChainPos pos[nresMAX + 1];
  thread_local bool chainStart[nresMAX + 1];
  thread_local int keep[atomMAX + 1];
  chainPositions(pos, chainStart);
  int s = 0, nPlaced = 0;
  for (int r = 1; r <= n2.nres_nh; ++r) {
    const int first = n2.startAtInRes_nh[r], last = n2.stopAtInRes_nh[r];
    const std::string tag(saved.resNameEx[first].view().substr(4, 4));
    const int newFirst = first + s;
    if (pos[r] == ChainPos::none || !needsCompletion(r)) {
      checkAtomRoom(last + s, r);
      for (int old = first; old <= last; ++old) storeAtom(old + s, r, old, at3(saved.xyz, old), false, "", tag);
      n2.startAtInRes_nh[r] = newFirst;
      n2.stopAtInRes_nh[r] = last + s;
      continue;
    }
    writeLog("WARNING! addHeavyAtom: Miss heavy At in ", residueLabelNumbered(r), ": atPDB, atZMlib:",
             pdbinfo3b.atHvyNbInRes[r], zmatrix05.nHvyAtinres[r]);
    writeLog("addHeavyAtom: res,startAtInRes_nh(ir),stopAtInRes_nh(ir):", r, first, last);
    buildFragment(r, pos[r]);
    int nKeep = 0;
    mapInput(r, pos[r], chainStart[r], keep, nKeep);
    placeMissing(r);
    int nNew = nKeep;
    for (int a = 1; a <= frag.nat; ++a) nNew += frag.have[a] == 2 && !frag.wantName[a].isBlank();
    const int newLast = newFirst + nNew - 1;
    checkAtomRoom(newLast, r);
    int j = newFirst;
    for (int k = 1; k <= nKeep; ++k, ++j) storeAtom(j, r, keep[k], at3(saved.xyz, keep[k]), false, "", tag);
    auto storePlaced = [&](int a) {
      storeAtom(j++, r, 0, at3(frag.at, a), true, frag.wantName[a], tag);
      ++nPlaced;
      writeLog("addHeavyAtom: atom ", frag.wantName[a].trimmed(), " of ", residueLabel(r),
               " placed from the library geometry");
    };
    for (int a = 1; a <= frag.nat; ++a)
      if (frag.have[a] == 2 && !frag.wantName[a].isBlank() && !(frag.wantName[a] == "OXT ")) storePlaced(a);
    for (int a = 1; a <= frag.nat; ++a)
      if (frag.have[a] == 2 && frag.wantName[a] == "OXT ") storePlaced(a);
    n2.startAtInRes_nh[r] = newFirst;
    n2.stopAtInRes_nh[r] = newLast;
    s = newLast - last;
  }
  n2.natom_nh = natOld + s;
  n2.startAtInRes_nh[n2.nres_nh + 1] = n2.natom_nh + 1;
  warnPlacedContacts();
  writeLog("addHeavyAtom: heavy atoms placed from the library geometry:", nPlaced);
  writeLog(" Finish addHeavyAtom !");
  writeMolAddHvyAt();
}

}  // namespace zx
