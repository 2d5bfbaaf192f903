"""The two data files of the Gaussian-shell solvation model, what the generator
(tools/gen_solvgs_data.py) and the checker (tools/check_solvgs_data.py) both need:

  dat/solvGSPar.dat          the parameter rows, from the effective-energy solvation
                             table of 1999 in Debian's libball1.5-data
                             (CHARMM/EEF1/param19_eef1.ini, section [EEF1Solvation]);
  dat/solvGSPar_all_amb.dat  the type table: every heavy atom of every entry of the
                             residue library (dat/qz_*_all94.dat) mapped to a row.

The type table is derived from the committed library and the committed parameter
file only, so the checker can rerun that step without the source package. The
typing is by chemistry, from the bond graph of each entry (no residue list):
united-atom carbons by hydrogen count, aromatic carbons and nitrogens by ring,
amide, ammonium and guanidinium nitrogens, carbonyl, carboxylate, hydroxyl and water
oxygens, thioether and thiol sulfurs. The typing fails when a heavy atom other than
an isolated ion is left without a type.
"""
import os
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import model_files as mf  # noqa: E402
from check_model_data import bonds_of  # noqa: E402

SOURCE = "/usr/share/BALL-1.5/CHARMM/EEF1/param19_eef1.ini"
SECTION = "[EEF1Solvation]"
PARAM_FILE = "solvGSPar.dat"
TYPE_FILE = "solvGSPar_all_amb.dat"
ROWS_MAX = 30          # rows the program reads
TYPE_LINES_MAX = 2047  # type lines the program reads
LEFT_OUT = {"CAL": "calcium"}
TAGS = {"int": "    ", "one": "NT  ", "fin": "CT  "}

PARAM_HEADER = """\
# Gaussian-shell solvation parameters, one row per united-atom type, layout (a4,6x,5f8.3):
# type name, dV (atomic volume, A^3), dGref (reference solvation free energy, kcal/mol),
# dGfree (solvation free energy of the free group, kcal/mol), lambda (correlation length,
# A), Ra (atom radius, A). Rows are numbered from 1 in file order; the type table
# solvGSPar_all_amb.dat refers to them by that number.
# Source: the effective-energy solvation table of 1999 for the united-atom force field of
# param19, as shipped in Debian's libball1.5-data:
#   /usr/share/BALL-1.5/CHARMM/EEF1/param19_eef1.ini, section [EEF1Solvation],
#   columns V, dG_ref, dG_free, sig_w (= lambda), R_min (= Ra); dH_ref and Cp_ref unused.
# Left out: the CAL (calcium) row, used by no residue of the library (the table holds at
# most 30 rows; the source has 31).
# Written by tools/gen_solvgs_data.py; do not edit by hand.
"""

TYPE_HEADER = """\
# Gaussian-shell solvation type table: the parameter row (solvGSPar.dat) of every heavy
# atom of the residue library (dat/qz_int_all94.dat, qz_one_all94.dat, qz_fin_all94.dat;
# inner, first and last forms), layout (a4,2x,a4,a4,1x,a1,3x,i2): atom name (1-4),
# terminal tag (7-10: "NT  " first residue, "CT  " last residue, blank any residue),
# residue name (11-14), a one-character part (16, blank), the row number (20-21); the
# row's type name follows in columns 24-27 for the reader of this file only.
# An atom's key is its name, tag and residue in that column order; the lookup tries
# (atom, tag, residue), then (atom, residue), then (atom, tag), then the atom alone, and
# the first key found wins. Atoms whose type changes at a terminus have an atom-only and
# an (atom, tag) line and no (atom, residue) line, so that the terminal line applies.
# Hydrogens have no line (they carry no solvation parameters). The sodium ion of the
# library (NA+ of ION) has no row in the source table: its atom stays unmatched (the
# program reports it and gives it zero parameters).
# Types by chemistry, from the bond graph of each library entry: carbons with four
# partners CH1E/CH2E/CH3E by hydrogen count; other carbons in an aromatic ring CR (no
# hydrogen) or CR1E (one), else C; nitrogens with four partners (ammonium, the charged
# N-terminus) NH3; else with two hydrogens NC2 on a guanidinium carbon, else NH2; with
# one hydrogen NH1; with none NR in an aromatic ring, else N; oxygens with two hydrogens
# (water) OT, with one OH1, carboxylate oxygens OC, else O; sulfurs SH1E (thiol) or S.
# Written by tools/gen_solvgs_data.py from the committed library and parameter file;
# do not edit by hand.
"""


class GenError(Exception):
    pass


# ---------------------------------------------------------------- parameter rows

def read_source(path):
    """Rows (type, V, dG_ref, dG_free, sig_w, R_min) of the [EEF1Solvation] section."""
    rows, inside = [], False
    with open(path) as f:
        for line in f:
            s = line.strip()
            if s.startswith("["):
                inside = s == SECTION
                continue
            if not inside or not s or s[0] in ";@" or s.startswith("value:"):
                continue
            w = s.split()
            if len(w) != 9:
                raise GenError("%s: unexpected row in %s: %r" % (path, SECTION, s))
            ver, name, v, dg_ref, dg_free, _dh, _cp, sig_w, r_min = w
            rows.append((name, float(v), float(dg_ref), float(dg_free), float(sig_w), float(r_min)))
    if not rows:
        raise GenError("%s: no section %s" % (path, SECTION))
    return rows


def param_rows_from_source(path):
    rows = read_source(path)
    names = [r[0] for r in rows]
    for left in LEFT_OUT:
        if left not in names:
            raise GenError("%s: no %s row to leave out" % (path, left))
    rows = [r for r in rows if r[0] not in LEFT_OUT]
    if len(rows) != ROWS_MAX:
        raise GenError("%d parameter rows, the program reads %d" % (len(rows), ROWS_MAX))
    if len(set(r[0] for r in rows)) != len(rows):
        raise GenError("repeated type name in the source rows")
    for r in rows:
        if len(r[0]) > 4:
            raise GenError("type name %r longer than 4 characters" % r[0])
    return rows


def param_text(rows):
    out = [PARAM_HEADER]
    for name, v, dg_ref, dg_free, lam, ra in rows:
        out.append("%-4s      %8.3f%8.3f%8.3f%8.3f%8.3f\n" % (name, v, dg_ref, dg_free, lam, ra))
    return "".join(out)


def table_lines(path, width):
    """The entry lines of a table as the program reads them, blank-padded to width:
    comments ("!", "#") and blank lines skipped, up to a line beginning "end"/"END"."""
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n").ljust(width)
            if line[:1] in ("!", "#") or not line.strip():
                continue
            if line[:3] in ("end", "END"):
                return
            yield line


def read_param_file(path):
    """Rows of a parameter file, read by the columns the program reads."""
    rows = []
    for line in table_lines(path, 46):
        try:
            vals = [mf._real(line[10 + 8 * k:18 + 8 * k]) for k in range(5)]
        except ValueError:
            raise GenError("%s: row %r cannot be read in its columns" % (path, line.rstrip()))
        rows.append((line[:4].rstrip(),) + tuple(vals))
    return rows


# ---------------------------------------------------------------- typing by chemistry

ION = None  # type of an isolated ion atom: none


def element(a):
    """Element of a library atom from its force-field type (C, N, O, S, H), else None."""
    e = a["ftype"][:1]
    return e if e in "CNOSH" else None


def entry_graph(e):
    """Neighbour sets of the entry's atoms (library numbering) and its ring closures."""
    tree, loops, n = bonds_of(e)
    nb = {a["num"]: set() for a in e["atoms"][3:]}
    for i, j in tree + loops:
        nb[i].add(j)
        nb[j].add(i)
    parent = dict(tree)
    return nb, parent, loops


def aromatic_atoms(e, nb, parent, loops):
    """Atoms of rings (each ring closure with its tree path) whose carbons all have fewer
    than four partners."""
    atoms = {a["num"]: a for a in e["atoms"][3:]}

    def up(i):
        path = [i]
        while i in parent:
            i = parent[i]
            path.append(i)
        return path

    out = set()
    for i, j in loops:
        pi, pj = up(i), up(j)
        common = set(pi) & set(pj)
        ring = [k for k in pi if k not in common] + [k for k in pj if k not in common]
        ring += [k for k in pi if k in common][:1]
        heavy = [k for k in ring if element(atoms[k]) != "H"]
        carbons = [k for k in heavy if element(atoms[k]) == "C"]
        if len(heavy) >= 5 and carbons and all(len(nb[k]) < 4 for k in carbons):
            out.update(heavy)
    return out


def atom_type(e, num, nb, aromatic):
    """United-atom type of atom num of entry e; None when the chemistry has no type."""
    atoms = {a["num"]: a for a in e["atoms"][3:]}
    el = element(atoms[num])
    hyd = [k for k in nb[num] if element(atoms[k]) == "H"]
    nh = len(hyd)
    if el == "C":
        if len(nb[num]) == 4:
            return {1: "CH1E", 2: "CH2E", 3: "CH3E"}.get(nh)
        if num in aromatic:
            return {0: "CR", 1: "CR1E"}.get(nh)
        return "C" if nh == 0 else None
    if el == "N":
        if len(nb[num]) == 4:
            return "NH3"
        if nh == 2:
            guan = any(element(atoms[c]) == "C" and
                       sum(1 for k in nb[c] if element(atoms[k]) == "N") == 3 for c in nb[num])
            return "NC2" if guan else "NH2"
        if nh == 1:
            return "NH1"
        return "NR" if num in aromatic else "N"
    if el == "O":
        if nh == 2:
            return "OT"
        if nh == 1:
            return "OH1"
        for c in nb[num]:
            oxy = [k for k in nb[c] if element(atoms[k]) == "O"]
            if element(atoms[c]) == "C" and len(oxy) == 2 and all(
                    not any(element(atoms[h]) == "H" for h in nb[k]) for k in oxy):
                return "OC"
        return "O"
    if el == "S":
        return "SH1E" if nh == 1 else "S"
    return None


def library_types(dat_dir):
    """{(form, residue, atom): type name or None} for every heavy atom of the library;
    fails on a heavy atom without a type that is not an isolated ion."""
    types, problems = {}, []
    for form, fname in mf.LIB_FILES.items():
        for e in mf.read_library(os.path.join(dat_dir, fname)):
            nb, parent, loops = entry_graph(e)
            aromatic = aromatic_atoms(e, nb, parent, loops)
            res = e["name"].rstrip()
            for a in e["atoms"][3:]:
                name = a["name"].rstrip()
                if element(a) == "H":
                    continue
                if name.startswith("H"):  # the program takes such an atom for a hydrogen
                    problems.append("%s %s %s: heavy atom named H..." % (fname, res, name))
                t = atom_type(e, a["num"], nb, aromatic) if element(a) else ION
                if t is None and (element(a) is not None or nb[a["num"]]):
                    problems.append("%s %s %s (%s)" % (fname, res, name, a["ftype"].rstrip()))
                types[(form, res, name)] = t
    if problems:
        raise GenError("heavy atoms without a type: " + ", ".join(problems))
    return types


# ---------------------------------------------------------------- the type table

def lookup(table, atom, tag, res):
    """The program's key order: (atom, tag, res), (atom, res), (atom, tag), (atom)."""
    for key in ((atom, tag, res), (atom, "    ", res), (atom, tag, ""), (atom, "    ", "")):
        if key in table:
            return table[key]
    return None


def most_common(values, order):
    c = Counter(values)
    return min(c, key=lambda t: (-c[t], order.index(t)))


def type_entries(types, row_names):
    """Type-table entries [(atom, tag, res, type)] whose lookup gives every library atom
    its type: the most common type of an atom name (inner forms) on the atom alone, the
    most common terminal type on (atom, tag) where it differs, then (atom, res) and
    (atom, tag, res) where a residue still differs."""
    typed = {k: t for k, t in types.items() if t is not None}
    for t in set(typed.values()):
        if t not in row_names:
            raise GenError("type %s has no parameter row" % t)
    atoms = []
    for (_f, _r, a) in typed:
        if a not in atoms:
            atoms.append(a)
    residues = []
    for (_f, r, _a) in typed:
        if r not in residues:
            residues.append(r)
    table, entries = {}, []

    def add(atom, tag, res, t):
        table[(atom, tag, res)] = t
        entries.append((atom, tag, res, t))

    for a in atoms:
        inner = [t for (f, r, x), t in typed.items() if x == a and f == "int"]
        everyform = [t for (f, r, x), t in typed.items() if x == a]
        default = most_common(inner or everyform, row_names)
        add(a, "    ", "", default)
        for form in ("one", "fin"):
            term = [t for (f, r, x), t in typed.items() if x == a and f == form]
            if term and most_common(term, row_names) != default:
                add(a, TAGS[form], "", most_common(term, row_names))
    for r in residues:
        for a in atoms:
            t = typed.get(("int", r, a))
            if t is not None and lookup(table, a, "    ", r) != t:
                add(a, "    ", r, t)
        for form in ("one", "fin"):
            for a in atoms:
                t = typed.get((form, r, a))
                if t is not None and lookup(table, a, TAGS[form], r) != t:
                    add(a, TAGS[form], r, t)
    for (f, r, a), t in types.items():
        got = lookup(table, a, TAGS[f], r)
        if got != t:
            raise GenError("lookup of %s %s %s gives %s, not %s" % (f, r, a, got, t))
    if len(entries) > TYPE_LINES_MAX:
        raise GenError("%d type lines, the program reads %d" % (len(entries), TYPE_LINES_MAX))
    return entries


def type_text(entries, row_names):
    out = [TYPE_HEADER]
    for atom, tag, res, t in entries:
        out.append("%-4s  %-4s%-4s %1s   %2d  %s\n" % (atom, tag, res, "", row_names.index(t) + 1, t))
    return "".join(out)


def type_text_from(dat_dir):
    """The type table as the generator writes it from the committed files of dat_dir."""
    row_names = [r[0] for r in read_param_file(os.path.join(dat_dir, PARAM_FILE))]
    return type_text(type_entries(library_types(dat_dir), row_names), row_names)


def read_type_table(path):
    """{(atom, tag, res): (row, type name)} by the program's columns, and the line count."""
    table, n = {}, 0
    for line in table_lines(path, 28):
        n += 1
        key = (line[0:4].rstrip(), line[6:10], line[10:14].rstrip())
        table[key] = (mf._int(line[19:21]), line[23:27].rstrip())
    return table, n


def check(dat_dir):
    errors = []
    param_path = os.path.join(dat_dir, PARAM_FILE)
    type_path = os.path.join(dat_dir, TYPE_FILE)
    try:
        rows = read_param_file(param_path)
    except GenError as err:
        return [str(err) + " (layout (a4,6x,5f8.3))"]
    names = [r[0] for r in rows]
    if len(rows) != ROWS_MAX:
        errors.append("%s: %d rows, expected %d" % (PARAM_FILE, len(rows), ROWS_MAX))
    if len(set(names)) != len(names):
        errors.append("%s: repeated type names" % PARAM_FILE)
    for name, v, dg_ref, dg_free, lam, ra in rows:
        if v < 0 or lam <= 0 or ra <= 0 or dg_ref > 2 or dg_free > 2:
            errors.append("%s: row %s out of range" % (PARAM_FILE, name))
    with open(param_path) as f:
        if f.read() != param_text(rows):
            errors.append("%s: not in the generator's layout (rewriting its rows differs)" %
                          PARAM_FILE)

    table, nlines = read_type_table(type_path)
    if nlines > TYPE_LINES_MAX:
        errors.append("%s: %d lines, the program reads %d" % (TYPE_FILE, nlines, TYPE_LINES_MAX))
    for key, (row, tname) in table.items():
        if not 1 <= row <= len(rows) or names[row - 1] != tname:
            errors.append("%s: %s row %d is not %s" % (TYPE_FILE, key, row, tname))
    try:
        types = library_types(dat_dir)
    except GenError as err:
        return errors + [str(err)]
    for (form, res, atom), t in sorted(types.items()):
        got = lookup(table, atom, TAGS[form], res)
        row = got[0] if got else 0
        if (t is None) != (got is None) or (t is not None and names[row - 1:row] != [t]):
            errors.append("%s: %s %s %s finds %s, its type is %s" % (TYPE_FILE, form, res, atom, got, t))

    try:
        with open(type_path) as f:
            if f.read() != type_text_from(dat_dir):
                errors.append("%s differs from what the generator writes from dat/" % TYPE_FILE)
    except GenError as err:
        errors.append(str(err))

    if os.path.exists(SOURCE):
        with open(param_path) as f:
            if f.read() != param_text(param_rows_from_source(SOURCE)):
                errors.append("%s differs from what the generator writes from %s" % (PARAM_FILE, SOURCE))
    else:
        print("check_solvgs_data: %s not installed; the parameter file is checked by content" % SOURCE)
    return errors


def report(dat_dir):
    """Checks the files of dat_dir, prints each fault (or that they are sound) and returns
    the exit status: 1 when a fault was found."""
    errors = check(dat_dir)
    for e in errors:
        print("check_solvgs_data: " + e)
    if not errors:
        print("check_solvgs_data: %s and %s are sound" % (PARAM_FILE, TYPE_FILE))
    return 1 if errors else 0
