"""Fixed-column layouts of the model data files in dat/: the residue library
(three files), the hydrogen table and the atom-name conversion table.
Writers used by the generator, column readers used by the checker."""
import os

LIB_FILES = {"int": "qz_int_all94.dat", "one": "qz_one_all94.dat", "fin": "qz_fin_all94.dat"}
HTABLE_FILE = "h_add.dat"
CONV_FILE = "pdbAtName_ambZm.dat"


def fmt_header(name, rtype, nlines, qnet, qcol=0):
    return "%-4s %-9s %3d%8.4f %2d" % (name, rtype, nlines, qnet, qcol)


def fmt_atom(num, name, ftype, block, rb, ra, rt, bond, ang, tor, q):
    assert len(block) <= 2 and len(name) <= 4 and len(ftype) <= 4
    return "%4d  %-4s  %-4s  %-2s%4d%4d%4d    %9.4f%9.4f%9.4f%9.4f" % (
        num, name, ftype, block, rb, ra, rt, bond, ang, tor, q)


def fmt_htable(atom, tag, res, htype, hnames, refs, rnum="", chain=" "):
    h = (list(hnames) + ["", "", ""])[:3]
    r = (list(refs) + ["", "", ""])[:3]
    return "%-4s  %-4s%-4s%-4s%1s%2d    %-4s  %-4s  %-4s  %-4s  %-4s  %-4s" % (
        atom, tag, res, rnum, chain, htype, h[0], h[1], h[2], r[0], r[1], r[2])


def fmt_resi(old, new):
    return "RESI      %-4s %-4s" % (old, new)


def fmt_conv_atom(old, tag, res, new):
    return "ATOM      %-4s%-4s%-4s %-4s" % (old, tag, res, new)


def pdb_atom_name(line):
    """The atom name of an ATOM record as the program reads it: columns 13-16 when column 13
    is not blank (the PDB layout, which the program writes), else columns 14-17 (its older
    files), an alternate-location letter in column 17 dropped."""
    line = line.rstrip("\n").ljust(17)
    if line[12] != " ":
        return line[12:16].strip()
    name = line[13:17]
    return (name[:3] if name[3].isalpha() else name).strip()


def _col(line, a, b):
    """Columns a..b (1-based, inclusive) of a line padded with blanks."""
    return line.ljust(b)[a - 1:b]


def _int(text):
    t = text.replace(" ", "")
    return int(t) if t else 0


def _real(text):
    t = text.replace(" ", "")
    return float(t) if t else 0.0


def _data_lines(path, width):
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n").rstrip("\r")
            if line[:1] in ("!", "#"):
                continue
            yield line.ljust(width)[:width]


def read_library(path):
    """Entries of a library file, read by the columns the program reads."""
    entries = []
    it = _data_lines(path, 88)
    for line in it:
        if not line.startswith("$MTRES"):
            continue
        head = next(it)
        e = {"name": _col(head, 1, 4), "type": _col(head, 6, 14), "nlines": _int(_col(head, 16, 18)),
             "qnet": _real(_col(head, 19, 26)), "qcol": _int(_col(head, 28, 29)),
             "type7": _col(head, 6, 12), "nlines5": _int(_col(head, 14, 18)),
             "atoms": [], "loops": [], "raw": []}
        for _ in range(e["nlines"]):
            a = next(it)
            e["raw"].append(a)
            e["atoms"].append({
                "name": _col(a, 7, 10), "ftype": _col(a, 13, 16), "block": _col(a, 19, 21) + " ",
                "num": _int(_col(a, 1, 4)), "rb": _int(_col(a, 21, 24)), "ra": _int(_col(a, 25, 28)),
                "rt": _int(_col(a, 29, 32)), "bond": _real(_col(a, 37, 45)), "angle": _real(_col(a, 46, 54)),
                "torsion": _real(_col(a, 55, 63)), "charge": _real(_col(a, 64, 72))})
        # trailer: LOOP must follow the atom lines directly (older reader), DONE ends it
        first = True
        for t in it:
            if t.startswith("DONE"):
                break
            if t.startswith("LOOP"):
                if not first:
                    e["loop_not_first"] = True
                for _ in range(_int(_col(t, 5, 8))):
                    p = next(it)
                    e["loops"].append((_int(_col(p, 3, 6)), _int(_col(p, 7, 10))))
            first = False
        else:
            e["no_done"] = True
        entries.append(e)
    return entries


def read_htable(path):
    recs = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n").ljust(80)[:80]
            if line[:3] == "   " or line[:1] in ("#", "!"):
                continue
            if line.startswith("end"):
                break
            recs.append({"atom": _col(line, 1, 4), "tag": _col(line, 7, 10), "res": _col(line, 11, 14),
                         "rnum": _col(line, 15, 18), "chain": _col(line, 19, 19),
                         "htype": _int(_col(line, 20, 21)),
                         "hnames": [_col(line, 26, 29), _col(line, 32, 35), _col(line, 38, 41)],
                         "refs": [_col(line, 44, 47), _col(line, 50, 53), _col(line, 56, 59)]})
    return recs


def read_conversion(path):
    resi, atom = [], []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n").ljust(80)[:80]
            if line[:1] in ("!", "#"):
                continue
            if line[:3] in ("end", "END"):
                break
            if line.startswith("RESI"):
                resi.append((_col(line, 11, 14), _col(line, 16, 19)))
            elif line.startswith("ATOM"):
                atom.append((_col(line, 11, 14), _col(line, 15, 18), _col(line, 19, 22), _col(line, 24, 27)))
    return resi, atom


def atom_types(dat_dir=None):
    """Sorted two-character force-field types used by the residue library
    (read from the committed files, so no source package is needed)."""
    if dat_dir is None:
        dat_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dat")
    types = set()
    for fname in LIB_FILES.values():
        for e in read_library(os.path.join(dat_dir, fname)):
            for a in e["atoms"][3:]:
                types.add(a["ftype"][:2])
    return sorted(types)
