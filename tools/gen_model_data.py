#!/usr/bin/python3
"""Writes the model data files of dat/ (residue library, hydrogen table,
atom-name conversion table) from the public 1995 all-atom force-field
residue libraries (the other names of the hydrogens from OpenMM's name table),
then runs the checker on what it wrote.

    /usr/bin/python3 tools/gen_model_data.py [--src DIR] [--gmx DIR] [--names FILE] [--out DIR]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zmgeom as g  # noqa: E402
import prep_source  # noqa: E402
import residue_tables as rt  # noqa: E402
import model_files as mf  # noqa: E402
import hydrogen_table  # noqa: E402
import check_model_data  # noqa: E402
import pdb_names  # noqa: E402

SRC_FILES = {"int": "all_amino94.in", "one": "all_aminont94.in", "fin": "all_aminoct94.in"}
RTYPE = {"int": "INT  AA  ", "one": "BEG  AA  ", "fin": "FIN  AA  "}
# Source names that the PDB (v3) spells otherwise.
RENAME = {"HSG": "HG"}
# Variants missing from the terminal source files: built from the inner entry
# with the terminal changes of their parent residue.
TERM_PARENT = {"ASH": "ASP", "GLH": "GLU", "LYN": "LYS"}
PRO_ORDER = ["N", "H1", "H2", "H3", "CA", "HA", "CB", "HB2", "HB3", "CG", "HG2", "HG3",
             "CD", "HD2", "HD3", "C", "O", "OXT"]
DUMMY_GEOM = [(0.0, 0.0, 0.0), (1.449, 0.0, 0.0), (1.522, 111.1, 0.0)]

log = []


class Atom:
    def __init__(self, name, ftype, charge, xyz):
        self.name, self.ftype, self.charge, self.xyz = name, ftype, charge, xyz
        self.block = ""


class Entry:
    """One residue: atoms in building order (3 dummies first), tree parents
    (0-based indices, -1 for none), ring-closure pairs."""

    def __init__(self, name, rtype, atoms, bonds, dummy_geom=DUMMY_GEOM):
        self.name, self.rtype, self.atoms, self.bonds = name, rtype, atoms, set(bonds)
        self.parent, self.loops = [], []
        self.dummy_geom = dummy_geom

    def index(self, name):
        for i, a in enumerate(self.atoms):
            if a.name == name and i >= 3:
                return i
        raise KeyError(name)

    def neighbours(self, i):
        return [j for b in self.bonds if i in b for j in b if j != i]


def from_prep(res, src):
    """Entry with coordinates built from a source entry (names translated)."""
    atoms, rows = [], []
    byname = {}
    for k, a in enumerate(src["atoms"], start=1):
        rb, ra, rtor = a.refs
        if k > 3 and rb >= k:  # a source row whose bond reference is itself
            fixed = byname["C"] if a.name == "O" else None
            log.append("%s %s: bond reference %d repaired to %s" % (res, a.name, rb, fixed + 1))
            rb = fixed + 1
            ra, rtor = src["atoms"][rb - 1].refs[0], src["atoms"][rb - 1].refs[1]
        rows.append((rb, ra, rtor, a.geom[0], a.geom[1], a.geom[2]))
        name = RENAME.get(a.name, a.name)
        byname[name] = k - 1
        atoms.append((name, a.type, a.charge))
    xyz = g.build_zmatrix(rows)
    out = [Atom(n, t, q, x) for (n, t, q), x in zip(atoms, xyz)]
    bonds = [(k, rows[k][0] - 1) for k in range(3, len(rows)) if rows[k][0] > 3]
    for a, b in src["loops"]:
        bonds.append((byname[RENAME.get(a, a)], byname[RENAME.get(b, b)]))
    return Entry(res, None, out, bonds)


def downstream(e, b, c):
    """Atoms reached from c without passing b (None when a ring is met)."""
    seen, todo = {c}, [c]
    while todo:
        i = todo.pop()
        for j in e.neighbours(i):
            if (i == c and j == b) or j in seen:
                continue
            if j == b:
                return None
            seen.add(j)
            todo.append(j)
    seen.discard(c)
    return seen


def set_rotamer(e):
    label, chi_atoms, chis = rt.rotamer(e.name)
    for names, target in zip(chi_atoms, chis):
        ia, ib, ic, id_ = [e.index(n) for n in names]
        x = [e.atoms[k].xyz for k in (ia, ib, ic, id_)]
        delta = target - g.dihedral(*x)
        moved = downstream(e, ib, ic)
        assert moved is not None and ia not in moved, (e.name, names)
        axis = g.sub(e.atoms[ic].xyz, e.atoms[ib].xyz)
        for k in moved:
            e.atoms[k].xyz = g.rotate_about(e.atoms[k].xyz, e.atoms[ic].xyz, axis, delta)
    return label


def stagger_lyn(e):
    """Neutral lysine: the two amine hydrogens staggered with the lone pair
    anti to CD (torsions 60/300), the pair the table's type 7 places."""
    icd, ice, inz, ih = (e.index(n) for n in ("CD", "CE", "NZ", "HZ2"))
    x = [e.atoms[k].xyz for k in (icd, ice, inz, ih)]
    delta = 60.0 - g.dihedral(*x)
    e.atoms[ih].xyz = g.rotate_about(x[3], x[2], g.sub(x[2], x[1]), delta)
    log.append("LYN: HZ2 turned to torsion CD-CE-NZ-HZ2 = 60 (HZ3 stays at 300)")


def stagger_ammonium(e):
    """N-terminal NH3+: the source has it eclipsed with non-tetrahedral angles;
    put it staggered, H1 anti to C, H2 at -60, H3 at +60 (C-CA-N-H)."""
    xc, xca, xn = (e.atoms[e.index(n)].xyz for n in ("C", "CA", "N"))
    for name, tor in (("H1", 180.0), ("H2", -60.0), ("H3", 60.0)):
        e.atoms[e.index(name)].xyz = g.place(xc, xca, xn, 1.01, 109.47, tor)


def reorder_pro(e):
    old = e.atoms[3:]
    order = sorted(range(len(old)), key=lambda k: PRO_ORDER.index(old[k].name))
    remap = {k + 3: n + 3 for n, k in enumerate(order)}
    remap.update({0: 0, 1: 1, 2: 2})
    e.atoms = e.atoms[:3] + [old[k] for k in order]
    e.bonds = {(remap[a], remap[b]) for a, b in e.bonds}


def make_tree(e):
    """Tree parents and ring closures: each atom binds the latest earlier atom
    it is bonded to (the source tree, and PRO treed N, CA, CB, CG, CD); the
    first real atom binds dummy 3; the other bonds close rings."""
    e.parent = [-1, 0, 1]
    used = set()
    for i in range(3, len(e.atoms)):
        earlier = [j for j in e.neighbours(i) if j < i]
        p = max(earlier) if earlier else 2
        e.parent.append(p)
        if p >= 3:
            used.add(frozenset((i, p)))
    e.loops = sorted(tuple(sorted(b)) for b in {frozenset(b) for b in e.bonds} if b not in used)


def zrows(e):
    """Z-matrix rows (refs 1-based, chain references) with values from the coordinates."""
    rows = []
    for i, a in enumerate(e.atoms):
        if i < 3:
            b, an, t = e.dummy_geom[i]
            rows.append((i + 1, i, i - 1, i - 2, b, an, t))
            continue
        p = e.parent[i]
        q = e.parent[p]
        r = e.parent[q]
        x = [a.xyz, e.atoms[p].xyz, e.atoms[q].xyz, e.atoms[r].xyz]
        tor = g.dihedral(*x) % 360.0
        if tor > 359.99995:
            tor = 0.0
        rows.append((i + 1, p + 1, q + 1, r + 1, g.dist(x[0], x[1]), g.angle(x[0], x[1], x[2]), tor))
    return rows


RING6_TYPES = {"CA", "C", "CB", "CN"}


def assign_blocks(e):
    ring = set()
    heavy = [i for i in range(3, len(e.atoms)) if not e.atoms[i].name.startswith("H")]
    # six-membered rings of planar carbons (phenyl, phenol, the benzene ring of indole)
    for i in heavy:
        for cyc in rings_through(e, i, 6):
            if all(e.atoms[k].ftype in RING6_TYPES for k in cyc):
                ring |= set(cyc)
    n = 0
    for i, a in enumerate(e.atoms):
        if i < 3:
            a.block = "DU"
        elif i in ring:
            a.block = "R6"
        else:
            n += 1
            a.block = "%02d" % n


def rings_through(e, start, size):
    out = []

    def walk(path):
        if len(path) == size:
            if start in e.neighbours(path[-1]):
                out.append(tuple(sorted(path)))
            return
        for j in e.neighbours(path[-1]):
            if j >= 3 and j not in path and not e.atoms[j].name.startswith("H"):
                walk(path + [j])
    walk([start])
    return set(out)


def finish(e, form):
    e.rtype = RTYPE[form]
    if e.name == "PRO":
        reorder_pro(e)
    make_tree(e)
    assign_blocks(e)
    return e


def fix_charges(e, target):
    """Round charges to the 4 decimals written; put the rounding residue on CA."""
    for a in e.atoms:
        a.charge = round(a.charge, 4)
    s = sum(a.charge for a in e.atoms)
    res = round(target - s, 4)
    if abs(res) > 0.0:
        ca = e.atoms[e.index("CA")] if e.name not in rt.SOLVENT else e.atoms[3]
        ca.charge = round(ca.charge + res, 4)
        log.append("%s %s: charge residue %+.4f put on CA" % (e.rtype[:3], e.name, res))


def terminal_variant(res, form, inner_src, parent_inner, parent_term):
    """Terminal form of a variant from its inner entry and its parent's
    terminal changes (types, added atoms, charge differences)."""
    e = from_prep(res, inner_src)
    pin = {a.name: a for a in parent_inner.atoms[3:]}
    pterm = {a.name: a for a in parent_term.atoms[3:]}
    atoms = e.atoms
    if form == "one":
        k = e.index("H")
        hq = atoms[k].charge - pin["H"].charge
        new = []
        for hn in ("H1", "H2", "H3"):
            h = pterm[hn]
            new.append(Atom(hn, h.ftype, h.charge + hq / 3.0, h.xyz))
        e.atoms = atoms[:k] + new + atoms[k + 1:]
        e.bonds = {(a + (2 if a > k else 0), b + (2 if b > k else 0)) for a, b in e.bonds if k not in (a, b)}
        nidx = e.index("N")
        e.bonds |= {(k + j, nidx) for j in range(3)}
    else:
        o = e.index("O")
        x = pterm["OXT"]
        e.atoms = atoms[:o + 1] + [Atom("OXT", x.ftype, x.charge, x.xyz)] + atoms[o + 1:]
        e.bonds = {(a + (1 if a > o else 0), b + (1 if b > o else 0)) for a, b in e.bonds}
        e.bonds.add((o + 1, e.index("C")))
    for a in e.atoms[3:]:
        if a.name in pin and a.name in pterm and a.name not in ("H1", "H2", "H3", "OXT"):
            a.charge += pterm[a.name].charge - pin[a.name].charge
            if pterm[a.name].ftype != pin[a.name].ftype:  # a terminal change, not the parent's side chain
                a.ftype = pterm[a.name].ftype
    log.append("%s %s: built from the inner entry and the terminal changes of %s" % (form, res, parent_term.name))
    return e


def solvent_entries():
    """ISO entries: the water as the water shell adds it, and the counter-ion."""
    d = g.build_zmatrix([(0, -1, -2, 0, 0, 0), (1, 0, -1, 1.449, 0, 0), (2, 1, 0, 1.522, 111.1, 0)])
    xo = g.place(d[0], d[1], d[2], 2.8, 109.5, 180.0)
    xh1 = g.place(d[1], d[2], xo, 0.9572, 109.5, 180.0)
    # H2 in the plane making H1-O-H2 = 104.52 (TIP3P)
    xh2 = g.place(d[1], d[2], xo, 0.9572, 109.5, 180.0)
    xh2 = g.rotate_about(xh2, xo, g.cross(g.sub(xh1, xo), g.sub(d[2], xo)), -104.52)
    water = Entry("HOH", "ISO      ", [Atom("DUMM", "DU", 0.0, d[0]), Atom("DUMM", "DU", 0.0, d[1]),
                                     Atom("DUMM", "DU", 0.0, d[2]), Atom("O", "OW", -0.834, xo),
                                     Atom("H1", "HW", 0.417, xh1), Atom("H2", "HW", 0.417, xh2)],
                  [(4, 3), (5, 3), (5, 4)])
    water.parent = [-1, 0, 1, 2, 3, 3]
    water.loops = [(4, 5)]
    for a in water.atoms:
        a.block = "DU" if a.ftype == "DU" else "WS"
    xi = g.place(d[0], d[1], d[2], 3.0, 109.5, 180.0)
    ion = Entry("ION", "ISO      ", [Atom("DUMM", "DU", 0.0, d[0]), Atom("DUMM", "DU", 0.0, d[1]),
                                     Atom("DUMM", "DU", 0.0, d[2]), Atom("NA+", "IB", 1.0, xi)], [])
    ion.parent = [-1, 0, 1, 2]
    for a in ion.atoms:
        a.block = "DU" if a.ftype == "DU" else "IO"
    return [water, ion]


# Source rows whose names are swapped against the PDB (v3) prochirality that
# the inner and last-residue files (and the fragment database) follow.
SWAP = {("one", "ILE"): ("HG12", "HG13")}


def check_rotamer_table(path):
    """The rotamer table must hold the most populated row of the rotamer library."""
    best = {}
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) > 11 and len(p[0]) == 3 and p[0].isalpha() and p[0].isupper() and p[1].isdigit():
                prob = float(p[7])
                if p[0] not in best or prob > best[p[0]][0]:
                    chis = [float(v) for v in p[11::2]]
                    best[p[0]] = (prob, "".join(q for q in p[1:5] if q != "0"), chis)
    for res, (label, chis) in rt.ROTAMER.items():
        _, blabel, bchis = best[res]
        if blabel != label or [round(c, 1) for c in bchis[:len(chis)]] != chis:
            sys.exit("gen_model_data: rotamer of %s is %s %s in %s" % (res, blabel, bchis, path))


def build_all(src_dir):
    src = {f: prep_source.read_prep(os.path.join(src_dir, n)) for f, n in SRC_FILES.items()}
    lib = {"int": [], "one": [], "fin": []}
    rotamers = {}
    for form in ("int", "one", "fin"):
        for res in rt.AMINO:
            if res in src[form]:
                e = from_prep(res, src[form][res])
            else:
                p = TERM_PARENT[res]
                e = terminal_variant(res, form, src["int"][res], from_prep(p, src["int"][p]),
                                     from_prep(p, src[form][p]))
            if (form, res) in SWAP:
                a, b = (e.atoms[e.index(n)] for n in SWAP[(form, res)])
                a.name, b.name = b.name, a.name
                log.append("%s %s: source names %s/%s swapped" % (form, res, a.name, b.name))
            if res != "PRO":
                rotamers[res] = set_rotamer(e)
            if form == "one" and res != "PRO":
                stagger_ammonium(e)
            if res == "LYN":
                stagger_lyn(e)
            finish(e, form)
            fix_charges(e, float(rt.net_charge(res, form)))
            lib[form].append(e)
        lib[form] += solvent_entries()
    return lib, rotamers


def write_library(e_list, path, form):
    with open(path, "w") as f:
        f.write("# ZephALIX residue library (%s residues), all-atom force field of 1995 (all94).\n" %
                {"int": "inner", "one": "first", "fin": "last"}[form])
        f.write("# Written by tools/gen_model_data.py; do not edit by hand.\n")
        for e in e_list:
            rows = zrows(e)
            q = sum(a.charge for a in e.atoms)
            f.write("$MTRES %s\n" % e.name)
            f.write(mf.fmt_header(e.name, e.rtype, len(e.atoms), q) + "\n")
            for (num, rb, ra, rtor, b, an, t), a in zip(rows, e.atoms):
                f.write(mf.fmt_atom(num, a.name, a.ftype, a.block, rb, ra, rtor, b, an, t, a.charge) + "\n")
            if e.loops:
                f.write("LOOP%4d\n" % len(e.loops))
                for i, j in e.loops:
                    f.write("  %4d%4d\n" % (i + 1, j + 1))
            f.write("DONE\n")


def write_bond_list(lib, path):
    with open(path, "w") as f:
        f.write("# Bonds of every residue-library entry: file residue atom atom\n")
        f.write("# (\"-C\" is the C atom of the previous residue). Written by tools/gen_model_data.py.\n")
        for form in ("int", "one", "fin"):
            for e in lib[form]:
                pairs = []
                for i in range(3, len(e.atoms)):
                    p = e.parent[i]
                    if p >= 3:
                        pairs.append((e.atoms[p].name, e.atoms[i].name))
                    elif form != "one" and e.name not in rt.SOLVENT:
                        pairs.append(("-C", e.atoms[i].name))
                pairs += [(e.atoms[i].name, e.atoms[j].name) for i, j in e.loops]
                for a, b in pairs:
                    f.write("%-3s %-4s %-4s %-4s\n" % (form, e.name, a, b))


def write_conversion(lib, path, names_file):
    lines = ["# ZephALIX atom-name conversion table: RESI old new / ATOM old tag residue new.",
             "# Written by tools/gen_model_data.py; do not edit by hand."]
    for old, new in (("HIS", "HIE"), ("HSD", "HID"), ("HSE", "HIE"), ("HSP", "HIP")):
        lines.append(mf.fmt_resi(old, new))
    names = [e.name for e in lib["fin"] if e.name not in rt.SOLVENT] + ["HIS", "HSD", "HSE", "HSP"]
    for res in names:
        for old, new in (("OT1", "O"), ("OT2", "OXT"), ("OC1", "O"), ("OC2", "OXT"), ("O1", "O"), ("O2", "OXT")):
            lines.append(mf.fmt_conv_atom(old, "CT", res, new))
    for tag in ("", "NT", "CT"):
        lines.append(mf.fmt_conv_atom("CD", tag, "ILE", "CD1"))
    # hydrogens under other names (older PDB files, other programs), for reading them with
    # the input structure
    terminal, side = pdb_names.read(names_file)
    renamed = {"HIS": "HIE", "HSD": "HID", "HSE": "HIE", "HSP": "HIP"}
    for form, tag in (("int", ""), ("one", "NT"), ("fin", "CT")):
        entries = {e.name: e for e in lib[form]}
        for res in names:
            e = entries[renamed.get(res, res)]
            own = {a.name for a in e.atoms[3:]}
            for old, new in pdb_names.hydrogen_records(terminal, side, res, form, own):
                lines.append(mf.fmt_conv_atom(old, tag, res, new))
    lines.append("END")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def cross_check(lib, gmx_dir):
    """Compare bonds, hydrogen counts and charges with the other engine's topology."""
    rtp = prep_source.read_rtp(os.path.join(gmx_dir, "aminoacids.rtp"))
    prefix = {"int": "", "one": "N", "fin": "C"}
    for form in ("int", "one", "fin"):
        for e in lib[form]:
            key = prefix[form] + e.name
            if e.name in rt.SOLVENT:
                continue
            if key not in rtp:
                log.append("cross-check: %s has no entry in the other topology" % key)
                continue
            r = rtp[key]
            ren = {"CD": "CD1"} if e.name == "ILE" else {}
            ren.update({"OC1": "O", "OC2": "OXT"})
            heavy_r = {ren.get(n, n) for n in r["atoms"] if not n[0].isdigit() and n[0] != "H"}
            heavy_l = {a.name for a in e.atoms[3:] if a.name[0] != "H"}
            hb_r = {frozenset(ren.get(x, x) for x in b) for b in r["bonds"]
                    if all(x[0] != "H" and x[0] not in "-+" for x in b)}
            hb_l = {frozenset((e.atoms[i].name, e.atoms[j].name)) for i, j in
                    [(i, e.parent[i]) for i in range(3, len(e.atoms)) if e.parent[i] >= 3] + e.loops
                    if e.atoms[i].name[0] != "H" and e.atoms[j].name[0] != "H"}
            if heavy_r != heavy_l or hb_r != hb_l:
                log.append("cross-check MISMATCH %s: atoms %s bonds %s" % (key, heavy_r ^ heavy_l, hb_r ^ hb_l))
            nh_r = sum(1 for n in r["atoms"] if n[0] == "H")
            nh_l = sum(1 for a in e.atoms[3:] if a.name[0] == "H")
            q_r = sum(q for _, q in r["atoms"].values())
            q_l = sum(a.charge for a in e.atoms)
            if nh_r != nh_l or abs(q_r - q_l) > 2e-3:
                log.append("cross-check MISMATCH %s: H %d/%d charge %.4f/%.4f" % (key, nh_l, nh_r, q_l, q_r))


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--src", default="/usr/share/BALL-1.5/Amber")
    ap.add_argument("--gmx", default="/usr/share/gromacs/top/amber94.ff")
    ap.add_argument("--names", default=pdb_names.PDB_NAMES)
    ap.add_argument("--out", default=os.path.join(here, "..", "dat"))
    ap.add_argument("--bonds", default=os.path.join(here, "..", "tests", "data", "model", "library_bonds.txt"))
    args = ap.parse_args()
    for d in (args.src, args.gmx, args.names):
        if not os.path.exists(d):
            sys.exit("gen_model_data: %s missing: run tools/install-data-deps.sh" % d)
    check_rotamer_table(os.path.join(args.src, "..", "rotamers", "bbind02.May.lib"))
    lib, rotamers = build_all(args.src)
    os.makedirs(args.out, exist_ok=True)
    for form, fname in mf.LIB_FILES.items():
        write_library(lib[form], os.path.join(args.out, fname), form)
    write_conversion(lib, os.path.join(args.out, mf.CONV_FILE), args.names)
    hlog = hydrogen_table.write(lib, os.path.join(args.out, mf.HTABLE_FILE),
                                os.path.join(args.gmx, "aminoacids.hdb"))
    log.extend(hlog)
    os.makedirs(os.path.dirname(args.bonds), exist_ok=True)
    write_bond_list(lib, args.bonds)
    cross_check(lib, args.gmx)
    log.append("rotamers: " + " ".join("%s=%s" % kv for kv in sorted(rotamers.items())))
    for line in log:
        print("gen_model_data: " + line)
    return check_model_data.main([args.out])


if __name__ == "__main__":
    sys.exit(main())
