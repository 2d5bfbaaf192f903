// The completed list of hydrogen placement: every work-set atom followed by its hydrogens.
#include <cmath>
#include <limits>
#include <string>

#include "model/completion/addHatom.h"
#include "model/completion/hatmGeom.h"
#include "model/input/readPDB05.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

const char* const fmtAtomRec = "(A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3)";
const char* const fmtAtomLink = "(a25,3i5,1x,a9,3a5,a7,3a5)";

// in: the list the hydrogens are added to (its size, for the message).
void checkRoom(int natm, const AtomListView& out, const AtomListView& in) {
  // There is room when one more atom still fits, natm + 1 <= capacity.
  if (natm + 1 <= out.capacity) return;
  writeLog("ERROR!: add_hatom: too many atoms with hydrogens: natm_h >", out.capacity);
  writeErrorRecord(" (-c file) with its hydrogens the molecule has more than the capacity of ", std::to_string(out.capacity),
                   " atoms (", std::to_string(*in.natm), " atoms in ", std::to_string(*in.nres),
                   " residues before the hydrogens): leave out waters or chains");
  stopFatal();
}

// Appends one atom to the completed list.
void append(const AtomListView& in, const AtomListView& out, const Text<6>& head, const Text<4>& atName,
            const Text<4>& resName, int resNumb, const Text<1>& chain, const double* x) {
  checkRoom(*out.natm, out, in);
  // The count is raised before the store, so the atom lands at the new count (1-based).
  const int k = ++*out.natm;
  out.head[k] = head;
  out.atName[k] = atName;
  out.resName[k] = resName;
  out.resNumb[k] = resNumb;
  out.chain[k] = chain;
  for (int c = 1; c <= 3; ++c) at3(out.xyz, k)[c] = x[c];
}

// Two of the atom i and its reference atoms at the same point: the hydrogens cannot be placed.
void checkCoincident(const AtomListView& in, int i, const Text<4>* refs, int nRef, double ref[3 + 1][3 + 1]) {
  // Slot 0 is a dummy so the arrays match the 1-based reference numbering; slot 1 is the atom
  // itself.
  const double* p[3 + 2] = {nullptr, at3(in.xyz, i), ref[1], ref[2], ref[3]};
  Text<4> names[3 + 2] = {"", in.atName[i], refs[1], refs[2], refs[3]};
  // Tests every pair among the atom and its first nRef references. Only exactly equal coordinates
  // count; nearby points pass.
  for (int a = 1; a <= nRef + 1; ++a)
    for (int b = a + 1; b <= nRef + 1; ++b) {
      if (p[a][1] != p[b][1] || p[a][2] != p[b][2] || p[a][3] != p[b][3]) continue;
      auto label = [](const Text<4>& n) {
        // "C-1" is the previous residue's C, which is named that way in the table.
        return n == "C-1" ? std::string("C of the residue before") : std::string(n.trimmed());
      };
      const std::string where = hatmResidueText(in.resName[i], in.resNumb[i], in.chain[i]);
      writeLog("ERROR!: add_hatom: atoms ", label(names[a]), " and ", label(names[b]), " of ", where,
               " have the same coordinates");
      writeErrorRecord(" (-c file) atoms ", label(names[a]), " and ", label(names[b]), " of ", where,
                       " have the same coordinates:", " the hydrogens of ", in.atName[i].trimmed(), " cannot be placed");
      stopFatal();
    }
}

void writeAtom(const char* tag, const AtomListView& l, int k) {
  const double* x = at3(l.xyz, k);
  writeFmt(kanal00.kanalRunOut, fmtAtomRec, tag, k, l.atName[k], l.resName[k], l.chain[k],
           l.resNumb[k], x[1], x[2], x[3]);
}

}  // namespace

// Both views share the capacity atomMAX, which checkRoom compares against.
AtomListView workSetView() {
  return AtomListView{&addh02.natom_nh,      addh01.head_nh,        addh01.atomName_nh,
                      addh01.resName_nh,     addh02.resNumb_nh,     addh01.atomChain_nh,
                      addh03.atomXYZ_nh,     &addh02.nres_nh,       addh02.startAtInRes_nh,
                      addh02.stopAtInRes_nh, addh01.resNameRes_nh,  atomMAX};
}

AtomListView completedListView() {
  Addhat01& h = addhat01;
  return AtomListView{&h.natm_h,       h.head_h,         h.atomName_h, h.resName_h,
                      h.resNumb_h,     h.atomChain_h,    h.atomXYZ_h,  &h.nres_h,
                      h.startAtInRes_h, h.stopAtInRes_h, h.resNameRes_h, atomMAX};
}

void def_atmJKLxyz(int i, int rec, const AtomListView& list, const Text<4>* refNames, int& nJKL,
                   double refXYZ[3 + 1][3 + 1], int refFound[3 + 1]) {
  (void)rec;
  writeLog("start def_atmJKL :");
  nJKL = 0;
  const int ir = list.resNumb[i];
  for (int k = 1; k <= 3; ++k) {
    refFound[k] = 0;
    // A reference that is not found keeps NaN coordinates, so any use of it shows up as NaN.
    for (int c = 1; c <= 3; ++c) refXYZ[k][c] = std::numeric_limits<double>::quiet_NaN();
    if (refNames[k].isBlank()) continue;
    const bool prevC = refNames[k] == "C-1 ";
    // The residue number is used directly as the index of startA/stopA. In the first residue, "C-1
    // " is looked up in the atom's own residue.
    const int irs = prevC && ir > 1 ? ir - 1 : ir;
    writeLog("In def_atmJKLxyz:addHtabAt(lookFor):k,atmJKLai(k):", k, refNames[k]);
    for (int a = list.startA[irs]; a <= list.stopA[irs]; ++a) {
      Text<4> name = list.atName[a];
      // The previous residue's C is renamed locally so that the plain name comparison matches "C-1
      // ".
      if (prevC && name == "C   ") name = "C-1 ";
      writeLog("In def_atmJKLxyz: PDBati;", a, name);
      if (!(name == refNames[k])) continue;
      // nJKL counts every match, duplicates included; a later match overwrites the earlier
      // coordinates.
      ++nJKL;
      refFound[k] = 1;
      for (int c = 1; c <= 3; ++c) refXYZ[k][c] = at3(list.xyz, a)[c];
      writeLog("In def_atmJKLxyz:");
      writeFmt(kanal00.kanalRunOut, "(a22,i6,2a6)", "i,atnamloc,atmnam0(i):", a, name,
               list.atName[a]);
      writeFmt(kanal00.kanalRunOut, "(a15,i6, a6)", "k, atmJKLai(k):", k, refNames[k]);
    }
  }
  writeLog("In def_atmJKLxyz: END:", "nJKL:", nJKL, "END def_atmJKL :");
  writeLog("");
}

namespace {
// Whether residue ir of the list holds an atom named `name`.
bool residueHas(const AtomListView& list, int ir, const Text<4>& name) {
  // A residue number outside 1..nres has no atoms.
  if (ir < 1 || ir > *list.nres) return false;
  for (int a = list.startA[ir]; a <= list.stopA[ir]; ++a)
    if (list.atName[a] == name) return true;
  return false;
}
}  // namespace

int add_hatom(const AtomListView& in, const AtomListView& out, bool keepInputHydrogens) {
  const Htg_tbl1& t = htg_tbl1;
  // The table record of each input atom, indexed by input atom number; 0 means no hydrogens.
  const int* link = htg_atmlink.nlineHtag_tb;
  const int nres = *in.nres;
  writeLog("add_hatom : start: natm0:", *in.natm, "nres0:", nres);
  writeLog("          i,resnam_r0(i), startA0(i),stopA0(i):");
  for (int r = 1; r <= nres; ++r) writeLog(r, in.resNameRes[r], in.startA[r], in.stopA[r]);
  for (int i = 1; i <= *in.natm; ++i) {
    const int rec = link[i];
    if (rec == 0) continue;
    writeFmt(kanal00.kanalRunOut, fmtAtomLink, "in addhat:atN,resN,atrec:", i, in.resNumb[i], rec,
             "hname_tb:", t.hname_tb[rec][1], t.hname_tb[rec][2], t.hname_tb[rec][3], "atmJKL:",
             t.atmJKL_tb[rec][1], t.atmJKL_tb[rec][2], t.atmJKL_tb[rec][3]);
  }

  *out.natm = 0;
  *out.nres = nres;
  // Output residues keep the input names; their ranges are rebuilt below from the atom counts.
  for (int r = 1; r <= nres; ++r) {
    out.resNameRes[r] = in.resNameRes[r];
    out.startA[r] = 0;
    out.stopA[r] = 0;
  }
  // Running total over the whole list: every hydrogen shifts all later atoms by one.
  int nAdded = 0;
  for (int i = 1; i <= *in.natm; ++i) {
    const int ir = in.resNumb[i];
    const double* xi = at3(in.xyz, i);
    // The heavy atom is stored before its hydrogens, so iOut is its own position in the output.
    append(in, out, in.head[i], in.atName[i], in.resName[i], ir, in.chain[i], xi);
    const int iOut = *out.natm;
    const int rec = link[i];
    writeLog("");
    int nH = 0;
    // hxyz is read only for h <= nH, and nH stays 0 unless a placement routine sets it.
    double hxyz[3 + 1][3 + 1];
    if (rec == 0) {
      writeLog("in addhatom:AtN,resN,nline:", i, ir, 0);
    } else {
      const int type = htg_tbl2.hvar[rec];
      const Text<4>* hnames = t.hname_tb[rec];
      const Text<4>* refs = t.atmJKL_tb[rec];
      writeLog("in addhatom:AtN,resN,nline:", i, ir, rec, " hnameloc:", hnames[1], hnames[2],
               hnames[3], "atmJKL:", refs[1], refs[2], refs[3]);
      // Types 1..7 need reference atoms, type 8 is water and needs none; any other type places no
      // hydrogens.
      if (type >= 1 && type <= 7) {
        int nJKL = 0, found[3 + 1];
        double ref[3 + 1][3 + 1];
        def_atmJKLxyz(i, rec, in, refs, nJKL, ref, found);
        writeLog("add_hatom:", "hvar:", type, " hnameloc:", hnames[1], hnames[2], hnames[3]);
        writeLog("PDBfile OrigiN atom:");
        writeAtom("ATOM  ", out, iOut);
        bool complete = true;
        // Only the references that this type uses must be found; unused slots may stay missing.
        for (int k = 1; k <= hatmRefCount(type); ++k) complete = complete && found[k] == 1;
        if (complete) {
          // Runs only once every needed reference was found, so no NaN coordinates reach it.
          checkCoincident(in, i, refs, hatmRefCount(type), ref);
          hatm_xyz(type, in.atName[i], in.resName[i], ir, in.chain[i], xi, ref[1], ref[2], ref[3],
                   hnames, nH, hxyz);
        } else {
          writeLog("WARNING! add_hatom: reference atoms missing: no hydrogen on atom:", i, in.atName[i].trimmed(),
                   "of", inputResidueLabelNumbered(ir), " atmJKL:", refs[1], refs[2], refs[3]);
        }
      } else if (type == 8) {
        hatmWat_xyz(in.atName[i], in.resName[i], ir, in.chain[i], xi, hnames, nH, hxyz);
      }
    }
    // With the input's hydrogens kept, a group is placed only when the input has none of it: a
    // group the input has in part keeps its own, and the rest are placed next to them later.
    int nPresent = 0;
    // This never runs without keepInputHydrogens. With rec 0, nH is 0, so the table is not read.
    for (int h = 1; h <= nH && keepInputHydrogens; ++h) nPresent += residueHas(in, ir, t.hname_tb[rec][h]) ? 1 : 0;
    // All or none: a group with any hydrogen already present in the residue adds none of its own.
    if (nPresent > 0) nH = 0;
    for (int h = 1; h <= nH; ++h) {
      ++nAdded;
      append(in, out, in.head[i], t.hname_tb[rec][h], in.resName[i], ir, in.chain[i], hxyz[h]);
      writeLog("Atom i:", i, " Added Hatom:", nH, nAdded);
      writeAtom("ATOMh:", out, *out.natm);
    }
    // Set after every atom, so the residue's last atom leaves the final value. Example: residue 1
    // holds atoms 1..5 and gains 3 hydrogens, giving stopA 8. Residue 2 holds atoms 6..10 and
    // gains 2 more, giving 10 + 5 = 15.
    if (ir >= 1 && ir <= nres) {
      out.stopA[ir] = in.stopA[ir] + nAdded;
      writeLog("addhatom: iat:", i, " stopA1(resnumb1(natm1)):", out.stopA[ir]);
    }
  }
  if (nres >= 1) out.startA[1] = in.startA[1];
  // Each start follows the previous stop, including the sentinel at nres + 1. This relies on the
  // input's residues lying in atom order.
  for (int r = 2; r <= nres + 1; ++r) out.startA[r] = out.stopA[r - 1] + 1;

  writeLog("add_hatom : finish: TotAtom natm_h:", *out.natm);
  for (int k = 1; k <= *out.natm; ++k) writeAtom("ATOM  ", out, k);
  writeLog("add_hatom: nres1:", nres);
  writeLog("  i, resnam_r1(i),startA1(i),stopA1(i) startA0(i),stopA0(i):");
  for (int r = 1; r <= nres; ++r)
    writeLog(r, out.resNameRes[r], out.startA[r], out.stopA[r], in.startA[r], in.stopA[r]);
  // Only hydrogens are counted; the copied input atoms are not.
  return nAdded;
}

}  // namespace zx
