#!/usr/bin/python3
"""Writes dat/qzparBATV.dat, the force-field parameter file, from public data.

Source: parm94.dat of the 1995 all-atom force field (Debian package libball1.5-data,
/usr/share/BALL-1.5/Amber/), already in the units this file expects: bond constants in
kcal/mol/A^2 for E = K(r - r0)^2, angle constants in kcal/mol/rad^2, torsions as divisor,
half barrier, phase and periodicity, masses, Lennard-Jones R* and epsilon.

The type combinations come from the residue files of the same force field
(all_amino94.in, all_aminont94.in, all_aminoct94.in): every bond, angle, torsion and
three-partner centre of every residue, of every dipeptide link, of the disulfide bridge,
of the water triangle and the ion. The values are cross-checked against the same force
field in gromacs-data (/usr/share/gromacs/top/amber94.ff/).

Run: /usr/bin/python3 tools/gen_ffparam.py   (from the source tree; writes dat/qzparBATV.dat)
"""
import itertools
import os
import re
import sys

AMBER = os.environ.get("FFPARAM_AMBER_DIR", "/usr/share/BALL-1.5/Amber")
GMX = os.environ.get("FFPARAM_GMX_DIR", "/usr/share/gromacs/top/amber94.ff")
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "dat", "qzparBATV.dat")

INNER = ("ALA ARG ASN ASP CYS GLN GLU GLY ILE LEU LYS MET PHE PRO SER THR TRP TYR VAL "
         "HID HIE HIP CYX ASH GLH LYN").split()
PYRAMIDAL = {"N3"}          # three-partner centres that are not planar (neutral amine N)
WATER = ("OW", "HW")
ION_TYPE, ION_LIKE = "IB", "IP"   # the shell's ion takes the mass and LJ of sodium (IP)
IMP_FACTOR = 4.0            # harmonic K of E = K/2 xi^2 from E = PK (1 + cos(2 phi - 180))


def die(msg):
    sys.exit("gen_ffparam: " + msg)


def pad(t):
    return (t + "  ")[:2]


# ---------------------------------------------------------------- parm94.dat
def read_parm(path):
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    p = {"mass": {}, "bond": {}, "angle": {}, "tors": {}, "imp": {}, "lj": {}}
    pos = [1]

    def block(skip=0):
        """The lines up to the next blank line (after `skip` lines), the position past it."""
        i = pos[0] + skip
        out = []
        while lines[i].strip() and not lines[i].startswith("END"):
            out.append(lines[i])
            i += 1
        pos[0] = i + 1
        return out

    for l in block():                               # masses
        p["mass"][pad(l[0:2].strip()).upper()] = float(l[2:].split()[0])
    for l in block(1):                              # bonds "t1-t2  K  r0" (after the
        k, r0 = l[5:].split()[0:2]                  # hydrophilic list)
        p["bond"][l[0:5]] = (float(k), float(r0))
    for l in block():                               # angles "t1-t2-t3  K  theta0"
        k, a0 = l[8:].split()[0:2]
        p["angle"][l[0:8]] = (float(k), float(a0))
    for l in block():                               # torsions "key  idivf pk phase pn"
        f = l[11:].split()
        p["tors"].setdefault(l[0:11], []).append((int(f[0]), f[1], f[2], float(f[3])))
    for l in block():                               # impropers "key  pk phase pn"
        f = l[11:].split()
        p["imp"][l[0:11]] = (float(f[0]), float(f[1]), float(f[2]))
    block()                                         # 10-12 hydrogen bonds (unused)
    equiv = [l.split() for l in block()]            # LJ equivalences
    if not lines[pos[0]].startswith("MOD4"):
        die("parm94.dat: no MOD4 RE line where expected")
    for l in block(1):
        f = l.split()
        p["lj"][pad(f[0]).upper()] = (f[1], f[2])
    for eq in equiv:
        for t in eq[1:]:
            if pad(t) not in p["lj"] and pad(eq[0]) in p["lj"]:
                p["lj"][pad(t)] = p["lj"][pad(eq[0])]
    return p


# ---------------------------------------------------------------- residue files
def read_residues(path):
    """Entries as {name: (atoms, bonds)}; atoms = [(name, type)], bonds = set of index pairs."""
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    res = {}
    i = 0
    while i < len(lines):
        m = re.match(r"^\s*([A-Z0-9]{3})\s+INT\s+\d", lines[i])
        if not m:
            i += 1
            continue
        name = m.group(1)
        i += 3                                    # CORR line, cut-off line
        atoms, bonds, num = [], set(), {}
        while lines[i].strip():
            f = lines[i].split()
            k, an, at, na = int(f[0]), f[1], f[2], int(f[4])
            if at != "DU":
                if na >= k and an == "O":
                    # LYN of all_amino94.in refers its O to itself: it belongs to C
                    na = [n for n, a in num.items() if atoms[a][0] == "C"][0]
                if na >= k:
                    die("%s %s: atom %s refers to a later atom" % (path, name, an))
                num[k] = len(atoms)
                atoms.append((an, pad(at)))
                if na in num:
                    bonds.add((num[na], num[k]))
            i += 1
        names = {a[0]: n for n, a in enumerate(atoms)}
        section = None
        while not lines[i].startswith("DONE"):
            s = lines[i].strip()
            if s in ("LOOP", "IMPROPER", "CHARGE"):
                section = s
            elif s and section == "LOOP":
                a, b = s.split()[0:2]
                bonds.add((names[a], names[b]))
            i += 1
        res[name] = (atoms, bonds)
        i += 1
    return res


def derive_terminal(inner, kind):
    """N-terminal (NH3+) or C-terminal (COO-) form of an inner entry by type substitution."""
    atoms, bonds = list(inner[0]), set(inner[1])
    idx = {a[0]: n for n, a in enumerate(atoms)}
    if kind == "nt":
        n = idx["N"]
        atoms[n] = ("N", "N3")
        for b in neighbours(bonds, n):
            if atoms[b][1] == "H1":
                atoms[b] = (atoms[b][0], "HP")
        for j in range(4 - len(neighbours(bonds, n))):
            atoms.append(("HN%d" % j, "H "))
            bonds.add((n, len(atoms) - 1))
        for b in neighbours(bonds, idx["CA"]):
            if atoms[b][1] == "H1":
                atoms[b] = (atoms[b][0], "HP")
    else:
        c = idx["C"]
        atoms[idx["O"]] = ("O", "O2")
        atoms.append(("OXT", "O2"))
        bonds.add((c, len(atoms) - 1))
    return atoms, bonds


def neighbours(bonds, a):
    return [y if x == a else x for (x, y) in bonds if a in (x, y)]


def types_signature(entry):
    atoms, bonds = entry
    return sorted(tuple(sorted((atoms[x][1], atoms[y][1]))) for x, y in bonds)


# ---------------------------------------------------------------- topology terms
class Terms:
    def __init__(self):
        self.bonds, self.angles, self.tors, self.centres = set(), set(), set(), set()

    def add_graph(self, types, bonds):
        nb = {k: [] for k in range(len(types))}
        for x, y in bonds:
            nb[x].append(y)
            nb[y].append(x)
        for x, y in bonds:
            self.bonds.add(canon((types[x], types[y])))
        for j in nb:
            for i, k in itertools.combinations(nb[j], 2):
                self.angles.add(canon((types[i], types[j], types[k])))
            if len(nb[j]) == 3:
                self.centres.add((types[j], tuple(sorted(types[p] for p in nb[j]))))
        for j, k in bonds:
            for i in nb[j]:
                for m in nb[k]:
                    if i not in (j, k) and m not in (j, k) and i != m:
                        self.tors.add(canon((types[i], types[j], types[k], types[m])))


def canon(t):
    return min(tuple(t), tuple(reversed(t)))


def join(t):
    return "-".join(pad(x) for x in t)


def link(a, b, atom_a, atom_b):
    """Joins two entries by a bond between the named atoms: (types, bonds)."""
    ta = [t for _, t in a[0]]
    tb = [t for _, t in b[0]]
    na = len(ta)
    bonds = set(a[1]) | {(x + na, y + na) for x, y in b[1]}
    ia = [n for n, at in enumerate(a[0]) if at[0] == atom_a][0]
    ib = [n for n, at in enumerate(b[0]) if at[0] == atom_b][0]
    bonds.add((ia, ib + na))
    return ta + tb, bonds


def collect_terms(inner, nt, ct):
    terms = Terms()
    heads = list(inner.values()) + list(nt.values())
    tails = list(inner.values()) + list(ct.values())
    for a in heads:
        for b in tails:
            terms.add_graph(*link(a, b, "C", "N"))
    for e in list(nt.values()) + list(ct.values()):
        terms.add_graph([t for _, t in e[0]], e[1])
    cyx = [d["CYX"] for d in (inner, nt, ct)]
    for a in cyx:
        for b in cyx:
            terms.add_graph(*link(a, b, "SG", "SG"))
    # the water triangle: the shell makes H1-H2 a 1-2 pair
    terms.add_graph(["HW", "OW", "HW"], {(0, 1), (1, 2), (0, 2)})
    return terms


# ---------------------------------------------------------------- parameter choice
def find_bond(p, t):
    for key in (join(t), join(t[::-1])):
        if key in p["bond"]:
            return key
    return None


def find_angle(p, t):
    for key in (join(t), join(t[::-1])):
        if key in p["angle"]:
            return key
    return None


def find_tors(p, t):
    a, b, c, d = t
    for k in ((a, b, c, d), (d, c, b, a), ("X", b, c, "X"), ("X", c, b, "X"),
              ("X", b, c, d), ("X", c, b, a), ("X", "X", c, d), ("X", "X", b, a)):
        key = join(k)
        if key in p["tors"]:
            return key
    return None


def find_improper(p, centre, partners):
    """Barrier of the source's periodic improper (centre third in the source) that fits."""
    best = None
    for key, val in p["imp"].items():
        t = [pad(x.strip()) for x in key.split("-")]
        if t[2] != centre:
            continue
        outer = [t[0], t[1], t[3]]
        nx = sum(1 for x in outer if x == "X ")
        need = sorted(x for x in outer if x != "X ")
        pool = list(partners)
        ok = True
        for x in need:
            if x in pool:
                pool.remove(x)
            else:
                ok = False
        if ok and (best is None or nx < best[0]):
            best = (nx, key, val)
    return best


# ---------------------------------------------------------------- cross-check
def gmx_check(p, bonds, angles, tors_keys, imps, lj_types):
    bt, at, dt, it, nb = {}, {}, {}, {}, {}
    section = None
    with open(os.path.join(GMX, "ffbonded.itp")) as f:
        for l in f:
            l = l.split(";")[0].strip()
            if not l:
                continue
            if l.startswith("["):
                section = l
                continue
            w = l.split()
            if section == "[ bondtypes ]":
                bt[tuple(w[0:2])] = (float(w[3]), float(w[4]))
            elif section == "[ angletypes ]":
                at[tuple(w[0:3])] = (float(w[4]), float(w[5]))
            elif section == "[ dihedraltypes ]" and w[4] == "4":
                it[tuple(w[0:4])] = (float(w[5]), float(w[6]), int(w[7]))
            elif section == "[ dihedraltypes ]" and w[4] == "9":
                dt.setdefault(tuple(w[0:4]), []).append((float(w[5]), float(w[6]), int(w[7])))
    with open(os.path.join(GMX, "ffnonbonded.itp")) as f:
        for l in f:
            w = l.split(";")[0].split()
            if len(w) >= 7 and w[0] != "[":
                try:
                    nb[w[0]] = (float(w[2]), float(w[5]), float(w[6]))
                except ValueError:
                    pass
    n = 0

    def near(a, b, tol):
        return abs(a - b) <= tol * max(1.0, abs(b))

    def gkey(t):
        return tuple(x.strip() for x in t.split("-"))

    for key in bonds:
        g = bt.get(gkey(key)) or bt.get(gkey(key)[::-1])
        if g is None:
            die("cross-check: no gromacs bond " + key)
        k, r0 = p["bond"][key]
        if not (near(g[1], k * 836.8, 2e-3) and near(g[0], r0 / 10.0, 1e-4)):
            die("cross-check: bond %s %s vs %s" % (key, (k, r0), g))
        n += 1
    for key in angles:
        g = at.get(gkey(key)) or at.get(gkey(key)[::-1])
        if g is None:
            die("cross-check: no gromacs angle " + key)
        k, a0 = p["angle"][key]
        if not (near(g[1], k * 8.368, 2e-3) and near(g[0], a0, 1e-4)):
            die("cross-check: angle %s %s vs %s" % (key, (k, a0), g))
        n += 1
    for key in tors_keys:
        g = dt.get(gkey(key)) or dt.get(gkey(key)[::-1])
        if g is None:
            die("cross-check: no gromacs torsion " + key)
        mine = sorted((float(ph), round(float(pk) / d * 4.184, 4), abs(int(pn)))
                      for d, pk, ph, pn in p["tors"][key])
        theirs = sorted((ph, round(k, 4), m) for ph, k, m in g)
        for a, b in zip(mine, theirs):
            if a[0] != b[0] or a[2] != b[2] or not near(a[1], b[1], 2e-3):
                die("cross-check: torsion %s %s vs %s" % (key, mine, theirs))
        if len(mine) != len(theirs):
            die("cross-check: torsion %s term count %s vs %s" % (key, mine, theirs))
        n += 1
    for key, pk in imps:
        g = [v for k, v in it.items() if "-".join(pad(x) for x in k) == key]
        if not g:
            die("cross-check: no gromacs improper " + key)
        if not near(g[0][1], pk * 4.184, 2e-3):
            die("cross-check: improper %s %s vs %s" % (key, pk, g[0]))
        n += 1
    for t in lj_types:
        g = nb.get(t.strip())
        if g is None:
            die("cross-check: no gromacs atom type " + t)
        r, e = (float(x) for x in p["lj"][t])
        sigma = 2.0 * r * 2.0 ** (-1.0 / 6.0) / 10.0
        if not (near(g[1], sigma, 2e-4) and near(g[2], e * 4.184, 2e-3) and
                near(g[0], p["mass"][t], 1e-4)):
            die("cross-check: LJ/mass %s %s vs %s" % (t, (r, e, p["mass"][t]), g))
        n += 1
    return n


# ---------------------------------------------------------------- hb128 values
HB_DONORS = [("H ", "hydrogen on N (backbone, side-chain amides, Arg, His, Trp, Lys)"),
             ("HO", "hydroxyl hydrogen (Ser, Thr, Tyr, Ash, Glh)"),
             ("HS", "thiol hydrogen (Cys)")]
HB_ACCEPTORS = [("O ", "carbonyl O"), ("O2", "carboxylate O"), ("OH", "hydroxyl O"),
                ("NB", "unprotonated histidine N"), ("S ", "thioether / disulfide S"),
                ("SH", "thiol S")]
# Rmin (H...Y, A) and Em (kcal/mol) of an N-H donor per acceptor; the donor scales them.
HB_ACC_VAL = {"O ": (1.90, 2.00), "O2": (1.85, 2.50), "OH": (1.95, 1.50),
              "NB": (2.00, 2.00), "S ": (2.45, 1.00), "SH": (2.45, 1.00)}
HB_DON_VAL = {"H ": (0.00, 1.00), "HO": (-0.05, 0.75), "HS": (0.10, 0.50)}


def hb_pair(h, y):
    dr, f = HB_DON_VAL[h]
    r, e = HB_ACC_VAL[y]
    return r + dr, e * f


# ---------------------------------------------------------------- writer
def fnum(x, w, d):
    s = "%.*f" % (d, x)
    if len(s) > w:
        die("value %s does not fit F%d.%d" % (s, w, d))
    return s.rjust(w)


def fsrc(s, w):
    """A source number as written there, with a decimal point, right-justified in w."""
    if "." not in s:
        s += "."
    if len(s) > w:
        die("value %s does not fit %d columns" % (s, w))
    return s.rjust(w)


def main():
    p = read_parm(os.path.join(AMBER, "parm94.dat"))
    inner_all = read_residues(os.path.join(AMBER, "all_amino94.in"))
    nt_all = read_residues(os.path.join(AMBER, "all_aminont94.in"))
    ct_all = read_residues(os.path.join(AMBER, "all_aminoct94.in"))
    inner = {r: inner_all[r] for r in INNER}
    nt, ct = {}, {}
    for r in INNER:
        for kind, src, dst in (("nt", nt_all, nt), ("ct", ct_all, ct)):
            derived = derive_terminal(inner[r], kind)
            if r in src:
                dst[r] = src[r]
                if r not in ("PRO",) and types_signature(derived) != types_signature(src[r]):
                    die("terminal derivation differs from the source for %s %s" % (kind, r))
            else:
                dst[r] = derived
    terms = collect_terms(inner, nt, ct)

    bond_keys, angle_keys, tors_keys = set(), set(), set()
    for t in terms.bonds:
        k = find_bond(p, t)
        if not k:
            die("no bond parameter for " + join(t))
        bond_keys.add(k)
    for t in terms.angles:
        k = find_angle(p, t)
        if not k:
            die("no angle parameter for " + join(t))
        angle_keys.add(k)
    for t in terms.tors:
        k = find_tors(p, t)
        if not k:
            die("no torsion parameter for " + join(t))
        tors_keys.add(k)
    imp_recs, imp_check = [], []
    for centre, partners in sorted(terms.centres):
        key = "-".join([partners[0], centre, partners[1], partners[2]])
        if centre in PYRAMIDAL:
            imp_recs.append((key, 0.0, "pyramidal centre"))
            continue
        hit = find_improper(p, centre, partners)
        if hit is None:
            imp_recs.append((key, 0.0, "ring junction: none in source"))
        else:
            imp_recs.append((key, IMP_FACTOR * hit[2][0], "source " + hit[1].strip()))
            imp_check.append((hit[1], hit[2][0]))

    types = sorted({x for t in terms.bonds for x in t} | set(WATER) |
                   {t for e in list(inner.values()) + list(nt.values()) + list(ct.values())
                    for _, t in e[0]})
    mass = {t: p["mass"][t] for t in types}
    lj = {t: p["lj"][t] for t in types}
    mass[ION_TYPE] = p["mass"][ION_LIKE]
    lj[ION_TYPE] = p["lj"][ION_LIKE]
    ncheck = gmx_check(p, bond_keys, angle_keys, tors_keys, imp_check,
                       [t for t in types])

    out = []
    w = out.append
    w("# qzparBATV.dat: parameters of the 1995 all-atom protein force field (parm94, all atoms).")
    w("# Written by tools/gen_ffparam.py from parm94.dat; do not edit by hand.")
    w("# Every real carries a decimal point (a field without one reads in thousandths).")
    w("# The constants are parm94's, given for its forms; the program computes:")
    w("#   bond      E = Kb (b^2 - b0^2)^2 / (4 b0^2)   (Kb (b - b0)^2 near b0, no square root)")
    w("#   angle     E = Kc/2 (cos A - cos A0)^2, Kc fitted to Kang (A - A0)^2 at kT(300 K)")
    w("#   torsion   E = sum of (Vt/2)/nPass (1 + cos(nFi phi - delt)), delt 0 or 180 deg, as parm94")
    w("#   improper  E = Kdef/2 (xi - A0)^2")
    w("# amber96 (parm96) is parm94 with other backbone phi/psi torsion terms (C-N-CT-C,")
    w("# N-CT-C-N); this file holds parm94's.")
    w("$BONDPAR   key    Kb(kcal/mol/A2)  b0(A)      E = Kb (b^2 - b0^2)^2 / (4 b0^2)")
    for k in sorted(bond_keys):
        kb, r0 = p["bond"][k]
        w("%-5s  %s%s" % (k, fnum(kb, 8, 2), fnum(r0, 8, 5)))
    w("$END")
    w("$ANGLPAR   key       Kang(kcal/mol/rad2)  A0(deg)")
    for k in sorted(angle_keys):
        ka, a0 = p["angle"][k]
        w("%-8s   %s%s" % (k, fnum(ka, 9, 3), fnum(a0, 9, 3)))
    w("$END")
    w("$TORSPAR   key        nPass  Vt/2        delt            nFi")
    for k in sorted(tors_keys):
        for d, pk, ph, pn in p["tors"][k]:
            w("%-11s  %3d  %s      %s        %s" % (k, d, fsrc(pk, 6), fnum(float(ph), 8, 1),
                                                   fnum(pn, 8, 1)))
    w("$END")
    w("$IMPROPER  key (centre 2nd)  Kdef(kcal/mol/rad2)  A0(rad)  E = Kdef/2 (xi-A0)^2")
    for key, kd, why in imp_recs:
        w("%-11s   %s%s   ! %s" % (key, fnum(kd, 9, 3), fnum(0.0, 9, 3), why))
    w("$END")
    w("$ATOMMASS  type mass(amu)")
    for t in sorted(mass):
        w("%-2s %s" % (t, fnum(mass[t], 7, 3)))
    w("$END")
    w("$VDWPAR    n  type          R*(A)   eps(kcal/mol)")
    ljsets = sorted({lj[t] for t in lj}, key=lambda v: (float(v[0]), float(v[1])))
    num = {v: n + 1 for n, v in enumerate(ljsets)}
    if len(num) > 60:
        die("more than 60 VDW types")
    for t in sorted(lj, key=lambda t: (num[lj[t]], t)):
        r, e = lj[t]
        w("%2d  %-2s          %s%s" % (num[lj[t]], t, fsrc(r, 8), fsrc(e, 8)))
    w("$END")
    w("$HBOND128")
    w("! donor-hydrogen types, acceptor types, then Rmin(A) and Em(kcal/mol) per pair")
    w("ATHX_N%4d" % len(HB_DONORS))
    w("ATYY_N%4d" % len(HB_ACCEPTORS))
    w("ATHX_L" + "".join("  %-2s" % t for t, _ in HB_DONORS))
    w("ATYY_L" + "".join("  %-2s" % t for t, _ in HB_ACCEPTORS))
    for hn, (h, _) in enumerate(HB_DONORS, 1):
        for ym, (y, _) in enumerate(HB_ACCEPTORS, 1):
            r, e = hb_pair(h, y)
            w("HBPAR %4d%4d%10.6f%10.6f   ! %s...%s" % (hn, ym, r, e, h.strip(), y.strip()))
    w("$END")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("gen_ffparam: %d bonds, %d angles, %d torsion keys (%d records), %d impropers, "
          "%d types, %d VDW types, %d values cross-checked against gromacs-data"
          % (len(bond_keys), len(angle_keys), len(tors_keys),
             sum(len(p["tors"][k]) for k in tors_keys), len(imp_recs), len(mass), len(num),
             ncheck))
    print("gen_ffparam: wrote " + os.path.normpath(OUT))


if __name__ == "__main__":
    main()
