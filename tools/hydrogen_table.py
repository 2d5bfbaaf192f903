"""Derives the hydrogen table from the residue library: for every heavy atom
that carries hydrogens, its geometry type, reference atoms and the names of
its hydrogens in placement order (each placed hydrogen matched to the nearest
library hydrogen)."""
import itertools
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zmgeom as g  # noqa: E402
import residue_tables as rt  # noqa: E402
import model_files as mf  # noqa: E402
import prep_source  # noqa: E402

PREV_C = "C-1"
# hydrogen-adding types of the other engine's database -> ours
GMX_TYPE = {1: 5, 2: 4, 3: 6, 4: 3, 5: 1, 6: 2, 7: 8}
GENERIC = [("N", "", 5, ("CA", PREV_C)), ("N", "NT", 3, ("CA", "C")), ("CA", "", 1, ("N", "C", "CB"))]


def atom_view(atoms, bonds, first_links_prev):
    """name -> (xyz, heavy neighbour names, hydrogen names), plus C-1 for a linked N."""
    nb = {i: [] for i in range(len(atoms))}
    for i, j in bonds:
        nb[i].append(j)
        nb[j].append(i)
    view = {}
    for i, (name, ftype, xyz) in enumerate(atoms):
        if i < 3:
            continue
        heavy = [atoms[j][0] for j in nb[i] if j >= 3 and atoms[j][0][0] != "H"]
        hyd = [atoms[j][0] for j in nb[i] if atoms[j][0][0] == "H"]
        if i == 3 and first_links_prev:
            heavy.append(PREV_C)
        view[name] = (xyz, heavy, hyd, ftype)
    if first_links_prev:
        view[PREV_C] = (atoms[2][2], [], [], "C")
    return view


def match(view, name, htype, refs):
    """(hydrogen names in placement order, largest distance) or None."""
    xi, _, hyd, _ = view[name]
    if any(r not in view for r in refs):
        return None
    placed = g.place_hydrogens(htype, xi, *[view[r][0] for r in refs])
    if len(placed) != len(hyd):
        return None
    if htype == 8:
        return list(hyd), 0.0
    best = None
    for perm in itertools.permutations(hyd):
        dmax = max(g.direction_miss(xi, p, view[h][0]) for p, h in zip(placed, perm))
        if best is None or dmax < best[1]:
            best = (list(perm), dmax)
    return best


def candidates(view, name, any_k=False):
    """(type, reference names) that fit the atom's hydrogen count, heavy
    neighbours and hybridisation. References are heavy atoms only (the
    hydrogens do not exist yet when they are placed); K is a neighbour of J
    unless any_k, then any heavy atom of the residue."""
    _, heavy, hyd, ftype = view[name]
    nh, nb = len(hyd), len(heavy)
    sp3 = ftype[:2] in rt.SP3_TYPES
    out = []
    if ftype[:2] == "OW":
        return [(8, ())]
    if nh == 1 and nb == 3:
        out.append((1, tuple(heavy)))
    elif nh == 1 and nb == 2:
        out.append((5, tuple(heavy)) if not sp3 else (1, tuple(heavy)))
    elif nh == 2 and nb == 2:
        out.append((2, tuple(heavy)))
    elif nb == 1:
        j = heavy[0]
        if any_k:
            ks = [k for k, v in view.items() if k not in (name, j) and k[0] != "H" and k != PREV_C]
        else:
            ks = [k for k in view[j][1] if k != name]
        types = {1: [4], 2: [6] if not sp3 else [7, 6], 3: [3]}[nh]
        out = [(t, (j, k)) for t in types for k in ks]
    return out


def best_record(view, name):
    for any_k in (False, True):
        best = None
        for htype, refs in candidates(view, name, any_k):
            m = match(view, name, htype, refs)
            if m and m[1] <= g.match_tol(htype) and (best is None or m[1] < best[2] - 1e-6):
                best = (htype, refs, m[1], m[0])
        if best:
            return best
    return None


def write(lib, path, hdb_path):
    log = []
    recs = [(a, tag, "", t, None, refs) for a, tag, t, refs in GENERIC]
    specific = {}
    for form in ("int", "one", "fin"):
        for e in lib[form]:
            if e.name == "ION":
                continue
            atoms = [(a.name, a.ftype, a.xyz) for a in e.atoms]
            bonds = [(i, e.parent[i]) for i in range(3, len(e.atoms)) if e.parent[i] >= 3] + list(e.loops)
            view = atom_view(atoms, bonds, form != "one" and e.name != "HOH")
            tag = {"one": "NT", "fin": "CT", "int": ""}[form]
            for name, (xyz, heavy, hyd, ftype) in view.items():
                if name == PREV_C or name[0] == "H":
                    continue
                generic = [r for r in GENERIC if r[0] == name and r[1] in ("", tag)]
                generic = sorted(generic, key=lambda r: r[1] != tag)[:1]
                if not hyd:
                    if generic or (e.name, name) == ("CYX", "SG"):
                        specific.setdefault((name, "", e.name), (0, [], ()))
                    continue
                if generic:
                    _, gtag, gtype, grefs = generic[0]
                    m = match(view, name, gtype, grefs)
                    if m and m[1] <= g.match_tol(gtype):
                        gkey = (name, gtag)
                        known = [r for r in recs if (r[0], r[1]) == gkey][0]
                        if known[4] is None or known[4] == m[0]:
                            recs[recs.index(known)] = (name, gtag, "", gtype, m[0], grefs)
                            continue
                b = best_record(view, name)
                if b is None:
                    raise SystemExit("hydrogen table: no geometry fits %s %s %s (%s)" % (form, e.name, name, b))
                # one record per residue serves all three files unless a
                # terminal form needs its own (keyed by its tag)
                rec = (b[0], b[3], b[1])
                key = (name, "", e.name)
                if specific.get(key, rec) != rec:
                    key = (name, tag, e.name)
                    log.append("hydrogen table: %s %s %s gets a record of its own" % (form, e.name, name))
                specific.setdefault(key, rec)
    lines = ["# ZephALIX hydrogen table: atom, tag, residue, number, chain, geometry type,",
             "# hydrogen names in placement order, reference atoms J K L (C-1: C of the previous residue).",
             "# Written by tools/gen_model_data.py; do not edit by hand."]
    for a, tag, res, t, names, refs in recs:
        lines.append(mf.fmt_htable(a, tag, res, t, names or [], refs))
    for (a, tag, res), (t, names, refs) in specific.items():
        lines.append(mf.fmt_htable(a, tag, res, t, names, refs))
    lines.append("end")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    log += cross_check_hdb(specific, recs, hdb_path)
    return log


def cross_check_hdb(specific, recs, hdb_path):
    """Compare geometry types and hydrogen counts with the other engine's database."""
    hdb = prep_source.read_hdb(hdb_path)
    log, agree, total = [], 0, 0
    generic = {a: t for a, tag, res, t, names, refs in recs if tag == ""}
    for res in rt.AMINO:
        if res not in hdb:
            continue
        ours = {a: t for (a, tag, r), (t, names, refs) in specific.items() if r == res and tag == ""}
        for nh, gt, hname, iname, refs in hdb[res]:
            iname = "CD1" if (res, iname) == ("ILE", "CD") else iname
            t = ours.get(iname, generic.get(iname))
            total += 1
            if t == GMX_TYPE.get(gt):
                agree += 1
            else:
                log.append("hdb cross-check: %s %s type %s, other database %d (mapped %s)" %
                           (res, iname, t, gt, GMX_TYPE.get(gt)))
    log.append("hdb cross-check: %d of %d hydrogen groups agree in geometry type" % (agree, total))
    return log
