#!/usr/bin/python3
"""Checks the model data files of dat/ against the rules the library readers,
the chain and fragment builders, hydrogen placement and the bonded lists
rely on. Needs only the files themselves.

    /usr/bin/python3 tools/check_model_data.py [DAT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zmgeom as g  # noqa: E402
import residue_tables as rt  # noqa: E402
import model_files as mf  # noqa: E402

TYPES_OF = {"int": ("INT", "ISO"), "one": ("BEG", "ISO"), "fin": ("FIN", "ISO")}
PLANAR6 = {"CA", "C ", "CB", "CN"}


class Report:
    def __init__(self):
        self.errors, self.checks = [], 0

    def need(self, cond, what):
        self.checks += 1
        if not cond:
            self.errors.append(what)
        return cond


def entry_geometry(e):
    """Coordinates from the z-matrix, placed along the bond-reference chain."""
    rows = [(a["rb"], a["ra"], a["rt"], a["bond"], a["angle"], a["torsion"]) for a in e["atoms"]]
    return g.build_zmatrix(rows)


def bonds_of(e):
    n = len(e["atoms"])
    tree = [(a["num"], a["rb"]) for a in e["atoms"][3:] if a["rb"] > 3]
    return tree, [tuple(p) for p in e["loops"]], n


def check_entry(rep, form, e):
    nm = e["name"].strip()
    tag = "%s %s" % (form, nm)
    atoms = e["atoms"]
    rep.need(e["type"][:3] in TYPES_OF[form], "%s: type %r not allowed in this file" % (tag, e["type"]))
    iso = e["type"][:3] == "ISO"
    rep.need(iso or e["type"][5:7] == "AA", "%s: linkage kind is not AA" % tag)
    rep.need(e["type"][7:9] == "  " and e["nlines5"] == e["nlines"], "%s: header not readable with 7-character type" % tag)
    rep.need(e["qcol"] == 0, "%s: charge column must be 0" % tag)
    rep.need(not e.get("no_done") and not e.get("loop_not_first"), "%s: trailer must be LOOP then DONE" % tag)
    for k, a in enumerate(atoms, start=1):
        raw = e["raw"][k - 1]
        rep.need(a["num"] == k, "%s: atom %d numbered %d" % (tag, k, a["num"]))
        rep.need(raw[20] == " ", "%s %s: column 21 must be blank (two-character block)" % (tag, a["name"]))
        if k <= 3:
            rep.need(a["name"] == "DUMM" and a["ftype"][:2] == "DU" and
                     (a["rb"], a["ra"], a["rt"]) == (k - 1, k - 2, k - 3),
                     "%s: line %d is not the dummy atom %d" % (tag, k, k))
            continue
        rep.need(3 <= a["rb"] < k, "%s %s: bond reference %d is not an earlier atom" % (tag, a["name"], a["rb"]))
        if not 3 <= a["rb"] < k:
            continue
        p = atoms[a["rb"] - 1]
        rep.need(a["ra"] == p["rb"] and a["rt"] == p["ra"],
                 "%s %s: angle/torsion references do not follow the bond chain" % (tag, a["name"]))
        name = a["name"].strip()
        rep.need(name[0] == "H" if a["ftype"][0] == "H" else name[0] != "H",
                 "%s %s: hydrogen names start with H, heavy-atom names do not" % (tag, name))
        rep.need(a["name"][3] not in "AB", "%s %s: fourth character A or B" % (tag, name))
        rep.need(a["block"][0] not in "PB" and a["block"][0] != " ", "%s %s: block %r" % (tag, name, a["block"]))
        rep.need(a["ftype"][0] != " " and a["ftype"][2:] == "  ", "%s %s: type field %r" % (tag, name, a["ftype"]))
    n = len(atoms)
    for i, j in e["loops"]:
        rep.need(3 < i <= n and 3 < j <= n and i != j, "%s: LOOP pair %d-%d outside the entry" % (tag, i, j))
    if rep.errors and any(x.startswith(tag) for x in rep.errors):
        return None
    xyz = entry_geometry(e)
    names = [a["name"].strip() for a in atoms]
    tree, loops, _ = bonds_of(e)
    for i, j in loops:
        d = g.dist(xyz[i - 1], xyz[j - 1])
        rep.need(1.0 < d < 1.9 and (i, j) not in tree and (j, i) not in tree,
                 "%s: LOOP %s-%s is no ring-closing bond (%.2f A)" % (tag, names[i - 1], names[j - 1], d))
    q = sum(a["charge"] for a in atoms)
    rep.need(abs(q - round(q)) < 5e-5 and abs(e["qnet"] - round(q)) < 5e-5,
             "%s: net charge %.5f (header %.4f) not an integer" % (tag, q, e["qnet"]))
    if nm in rt.SOLVENT:
        check_solvent(rep, tag, nm, e, names)
    else:
        check_amino(rep, form, tag, nm, e, names, xyz, round(q))
    return xyz


def check_solvent(rep, tag, nm, e, names):
    at = e["atoms"]
    if nm == "HOH":
        rep.need(names[3:] == ["O", "H1", "H2"] and [a["ftype"][:2] for a in at[3:]] == ["OW", "HW", "HW"]
                 and [a["charge"] for a in at[3:]] == [-0.834, 0.417, 0.417] and e["loops"] == [(5, 6)]
                 and at[4]["rb"] == 4 and at[5]["rb"] == 4 and all(a["block"] == "WS  " for a in at[3:]),
                 "%s: water must be O (OW -0.834), H1, H2 (HW +0.417) bonded to O, LOOP H1-H2, block WS" % tag)
    else:
        rep.need(names[3:] == ["NA+"] and at[3]["ftype"][:2] == "IB" and at[3]["charge"] == 1.0,
                 "%s: ion must be one atom NA+ of type IB, charge +1" % tag)


def check_amino(rep, form, tag, nm, e, names, xyz, q):
    at = e["atoms"]
    rep.need(q == rt.net_charge(nm, form), "%s: net charge %d, expected %d" % (tag, q, rt.net_charge(nm, form)))
    heavy, hyd = rt.expected_names(nm, form)
    got_h = {n for n in names[3:] if n[0] == "H"}
    got_x = {n for n in names[3:] if n[0] != "H"}
    rep.need(got_x == heavy and got_h == hyd, "%s: names differ from the PDB v3 set: %s" % (tag, (got_x ^ heavy) | (got_h ^ hyd)))
    idx = {n: k for k, n in enumerate(names) if k >= 3}
    ref = lambda n: names[at[idx[n]]["rb"] - 1] if n in idx else None  # noqa: E731
    rep.need(at[3]["name"].strip() == "N" and at[3]["rb"] == 3, "%s: N must be the first atom, bonded to dummy 3" % tag)
    for child, parent in (("CA", "N"), ("C", "CA"), ("HA", "CA"), ("CB", "CA"), ("O", "C"), ("OXT", "C")):
        if child in idx:
            rep.need(ref(child) == parent, "%s: %s must be bonded to %s" % (tag, child, parent))
    if nm == "GLY" and form == "int":
        rep.need(names[3:6] == ["N", "H", "CA"] and ref("C") == "CA", "%s: cap order N, H, CA, ..., C" % tag)
    if nm == "PRO":
        rep.need(ref("CG") == "CB" and ref("CD") == "CG" and
                 tuple(sorted((idx["CD"] + 1, idx["N"] + 1))) in [tuple(sorted(p)) for p in e["loops"]],
                 "%s: ring must be treed N, CA, CB, CG, CD with LOOP CD-N" % tag)
    # the fragment builder's torsions for an extended chain leave these values in place
    if form == "int":
        for n, want in (("C", 180.0), ("HA", 300.0), ("CB", 60.0), ("O", 0.0), ("N", 180.0)):
            if n in idx and nm != "PRO":
                d = (at[idx[n]]["torsion"] - want + 180.0) % 360.0 - 180.0
                rep.need(abs(d) < 0.05, "%s %s: torsion %.2f, builder sets %.1f" % (tag, n, at[idx[n]]["torsion"], want))
    label, chi_atoms, chis = rt.rotamer(nm)
    for four, want in zip(chi_atoms, chis):
        got = g.dihedral(*[xyz[idx[n]] for n in four])
        rep.need(abs((got - want + 180.0) % 360.0 - 180.0) < 0.05,
                 "%s: chi %s is %.1f, rotamer %s wants %.1f" % (tag, "-".join(four), got, label, want))
    check_blocks(rep, tag, e, names)


def check_blocks(rep, tag, e, names):
    at = e["atoms"]
    tree, loops, n = bonds_of(e)
    nb = {k: set() for k in range(4, n + 1)}
    for i, j in tree + loops:
        nb[i].add(j)
        nb[j].add(i)
    rings = set()

    def walk(path):
        if len(path) == 6:
            if path[0] in nb[path[-1]]:
                rings.add(frozenset(path))
            return
        for j in nb[path[-1]]:
            if j not in path and names[j - 1][0] != "H":
                walk(path + [j])
    for k in range(4, n + 1):
        if names[k - 1][0] != "H":
            walk([k])
    shared = set()
    for r in rings:
        if all(at[k - 1]["ftype"][:2] in PLANAR6 for k in r):
            blocks = {at[k - 1]["block"] for k in r}
            rep.need(len(blocks) == 1, "%s: six-ring atoms do not share one block" % tag)
            shared |= r
    seen = {}
    for k in range(4, n + 1):
        seen.setdefault(at[k - 1]["block"], set()).add(k)
    for b, members in seen.items():
        rep.need(len(members) == 1 or members <= shared and len(members) == 6,
                 "%s: block %r shared by %s" % (tag, b, [names[k - 1] for k in members]))


# Torsions that the fragment builder sets by name for backbone angles phi, psi
# (an extended chain: phi = psi = 180 for the residue and the one before).
def builder_torsion(name, phi=180.0, psi=180.0, psi_prev=180.0):
    return {"C": phi, "HA": phi + 120.0, "CB": phi - 120.0, "O": psi + 180.0, "N": psi_prev}.get(name)


def check_fragment(rep, e, cap):
    """Build the residue as heavy-atom completion does (its own dummies as the
    start frame, builder torsions, the GLY cap linked by N, CA, C) and check
    that its rings close and that no two heavy atoms clash."""
    tag = "int %s fragment" % e["name"].strip()
    rows = []
    for a in e["atoms"]:
        t = builder_torsion(a["name"].strip()) if len(rows) >= 3 else None
        rows.append([a["rb"], a["ra"], a["rt"], a["bond"], a["angle"], a["torsion"] if t is None else t])
    m = len(rows)
    names = [a["name"].strip() for a in e["atoms"]]
    link = {1: max(k for k in range(3, m) if names[k] == "N") + 1,
            2: max(k for k in range(3, m) if names[k] == "CA") + 1,
            3: max(k for k in range(3, m) if names[k] == "C") + 1}
    for a in cap["atoms"][3:]:
        if a["name"].strip() not in ("N", "CA", "C"):
            continue
        rb = link.get(a["rb"], a["rb"] + m - 3)
        if a["name"].strip() == "C":
            rb -= 1  # CA moves up one place once the cap's H is dropped
        t = builder_torsion(a["name"].strip())
        rows.append([rb, 0, 0, a["bond"], a["angle"], a["torsion"] if t is None else t])
    # placement follows the bond references only
    for r in rows[3:]:
        r[1] = rows[r[0] - 1][0]
        r[2] = rows[r[1] - 1][0]
    xyz = g.build_zmatrix([tuple(r) for r in rows])
    for i, j in e["loops"]:
        d = g.dist(xyz[i - 1], xyz[j - 1])
        rep.need(1.0 < d < 1.9, "%s: ring %s-%s opens to %.2f A" % (tag, names[i - 1], names[j - 1], d))
    bonded = {(k + 1, r[0]) for k, r in enumerate(rows)} | set(e["loops"])
    nb = {}
    for i, j in bonded:
        nb.setdefault(i, set()).add(j)
        nb.setdefault(j, set()).add(i)
    heavy = [k for k in range(4, m + 4) if k <= m and names[k - 1][0] != "H"] + [m + 1, m + 2, m + 3]
    for x in heavy:
        near = {x} | nb.get(x, set())
        near |= {z for y in list(near) for z in nb.get(y, set())}
        for y in heavy:
            if y > x and y not in near:
                d = g.dist(xyz[x - 1], xyz[y - 1])
                rep.need(d > 2.4, "%s: heavy atoms %d and %d %.2f A apart" % (tag, x, y, d))
    oxt = g.dist(xyz[m], xyz[link[3] - 1])
    rep.need(1.2 < oxt < 1.45, "%s: OXT site %.2f A from C" % (tag, oxt))


def lookup(recs, atom, tag, res):
    """Linear lookup with the fallback keys that a record without residue
    number or chain can meet (atom+tag+res, atom+res, atom+tag, atom)."""
    def key(a, t, r, num="", ch=""):
        return (a.ljust(4) + t.ljust(4) + r.ljust(4) + num.ljust(4) + ch).rstrip(" *")
    keys = [key(atom, tag, res), key(atom, "", res), key(atom, tag, ""), key(atom, "", "")]
    table = [key(r["atom"].strip(), r["tag"].strip(), r["res"].strip(), r["rnum"].strip(), r["chain"].strip())
             for r in recs]
    for k in keys:
        if k in table:
            return recs[table.index(k)]
    return None


def check_htable(rep, lib, recs):
    rep.need(len(recs) <= 1007, "h table: %d records, capacity 1007" % len(recs))
    keys = [(r["atom"], r["tag"], r["res"], r["rnum"], r["chain"]) for r in recs]
    rep.need(len(keys) == len(set(keys)), "h table: duplicate keys")
    for r in recs:
        t = r["htype"]
        rep.need(0 <= t <= 8, "h table: %s %s type %d" % (r["atom"], r["res"], t))
    for form, entries in lib.items():
        tag = {"int": "", "one": "NT", "fin": "CT"}[form]
        for e, xyz in entries:
            nm = e["name"].strip()
            names = [a["name"].strip() for a in e["atoms"]]
            pos = {n: xyz[k] for k, n in enumerate(names) if k >= 3}
            if e["type"][:3] in ("INT", "FIN"):
                pos["C-1"] = xyz[2]
            hs = {}
            for a in e["atoms"][3:]:
                if a["name"][0] == "H":
                    hs.setdefault(names[a["rb"] - 1], []).append(a["name"].strip())
            for k, a in enumerate(e["atoms"][3:], start=3):
                heavy = names[k]
                if heavy[0] == "H":
                    continue
                rec = lookup(recs, heavy, tag, nm)
                want = sorted(hs.get(heavy, []))
                if rec is None or not 1 <= rec["htype"] <= 8:
                    rep.need(not want, "h table: %s %s %s has hydrogens %s but no record" % (form, nm, heavy, want))
                    continue
                got = [h.strip() for h in rec["hnames"][:g.HTYPE_NH[rec["htype"]]]]
                if not rep.need(sorted(got) == want, "h table: %s %s %s places %s, library has %s" %
                                (form, nm, heavy, got, want)):
                    continue
                refs = [r.strip() for r in rec["refs"][:g.HTYPE_NREF[rec["htype"]]]]
                if not rep.need(all(r in pos for r in refs), "h table: %s %s %s refs %s missing" % (form, nm, heavy, refs)):
                    continue
                if rec["htype"] == 8:
                    continue
                placed = g.place_hydrogens(rec["htype"], pos[heavy], *[pos[r] for r in refs])
                for h, p in zip(got, placed):
                    d = g.direction_miss(pos[heavy], p, pos[h])
                    rep.need(d < g.match_tol(rec["htype"]), "h table: %s %s %s: %s placed %.2f A from the library" % (form, nm, heavy, h, d))
    cyx = lookup(recs, "SG", "", "CYX")
    pro = lookup(recs, "N", "", "PRO")
    rep.need(cyx is not None and cyx["htype"] == 0 and pro is not None and pro["htype"] == 0,
             "h table: PRO N and CYX SG need explicit type-0 records")


def check_conversion(rep, lib, resi, atoms):
    rep.need(len(resi) <= 2047 and len(atoms) <= 2047, "conversion: more than 2047 records of a kind")
    names = {f: {e["name"].strip(): {a["name"].strip() for a in e["atoms"]} for e, _ in lib[f]} for f in lib}
    rmap = {o.strip(): n.strip() for o, n in resi}
    for old, new in (("HIS", "HIE"), ("HSD", "HID"), ("HSE", "HIE"), ("HSP", "HIP")):
        rep.need(rmap.get(old) == new, "conversion: %s must become %s" % (old, new))
    for new in rmap.values():
        rep.need(new in names["int"], "conversion: residue %s not in the library" % new)
    form_of = {"CT  ": "fin", "NT  ": "one", "    ": "int"}
    for old, tag, res, new in atoms:
        res_new = rmap.get(res.strip(), res.strip())
        f = form_of.get(tag)
        rep.need(f is not None and new.strip() in names[f].get(res_new, set()),
                 "conversion: %s %s %s -> %s not a library atom" % (old, tag, res, new))
    for res in names["fin"]:
        if res in rt.SOLVENT:
            continue
        for old, new in (("OT1", "O"), ("OT2", "OXT"), ("OC1", "O"), ("OC2", "OXT"), ("O1", "O"), ("O2", "OXT")):
            rep.need((old.ljust(4), "CT  ", res.ljust(4), new.ljust(4)) in atoms,
                     "conversion: %s %s -> %s missing" % (res, old, new))


def main(argv):
    dat = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dat")
    rep = Report()
    lib = {}
    for form, fname in mf.LIB_FILES.items():
        entries = mf.read_library(os.path.join(dat, fname))
        lib[form] = []
        got = [e["name"].strip() for e in entries]
        rep.need(sorted(got) == sorted(rt.AMINO + rt.SOLVENT), "%s: entries %s" % (fname, sorted(got)))
        for e in entries:
            xyz = check_entry(rep, form, e)
            if xyz is not None:
                lib[form].append((e, xyz))
    heavy = {f: {e["name"]: sum(1 for a in e["atoms"] if a["name"][:2] != "DU" and a["name"][0] != "H")
                 for e, _ in lib[f]} for f in lib}
    for res, n in heavy["int"].items():
        plus = 0 if res.strip() in rt.SOLVENT else 1
        rep.need(heavy["one"].get(res) == n and heavy["fin"].get(res) == n + plus,
                 "%s: heavy atoms int %d, first %s, last %s" % (res, n, heavy["one"].get(res), heavy["fin"].get(res)))
    cap = [e for e, _ in lib["int"] if e["name"] == "GLY "][0]
    for e, _ in lib["int"]:
        if e["name"].strip() not in rt.SOLVENT:
            check_fragment(rep, e, cap)
    check_htable(rep, lib, mf.read_htable(os.path.join(dat, mf.HTABLE_FILE)))
    check_conversion(rep, lib, *mf.read_conversion(os.path.join(dat, mf.CONV_FILE)))
    for err in rep.errors:
        print("check_model_data: FAIL " + err)
    print("check_model_data: %d checks, %d failed" % (rep.checks, len(rep.errors)))
    return 1 if rep.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
