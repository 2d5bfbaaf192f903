"""Readers of the public force-field data the generator converts: the
internal-coordinate residue libraries (PREP layout) and, for cross-checks,
another engine's residue topology (.rtp) and hydrogen database (.hdb)."""
import re

ATOM_RE = re.compile(r"^\s*(\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)"
                     r"\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s*$")
HEAD_RE = re.compile(r"^\s(\S+)\s+INT\s+\d+\s*$")


class PrepAtom:
    def __init__(self, m):
        self.num = int(m.group(1))
        self.name = m.group(2)
        self.type = m.group(3)
        self.tree = m.group(4)
        self.refs = [int(m.group(5)), int(m.group(6)), int(m.group(7))]
        self.geom = [float(m.group(8)), float(m.group(9)), float(m.group(10))]
        self.charge = float(m.group(11))


def read_prep(path):
    """Dict residue name -> {'atoms': [PrepAtom], 'loops': [(name, name)]}."""
    entries = {}
    cur = None
    section = None
    with open(path) as f:
        for line in f:
            s = line.rstrip("\n")
            if cur is None:
                m = HEAD_RE.match(s)
                if m:
                    cur = {"name": m.group(1), "atoms": [], "loops": []}
                    section = "head"
                continue
            t = s.strip()
            if t == "DONE":
                entries[cur["name"]] = cur
                cur = None
                continue
            if t in ("LOOP", "IMPROPER", "CHARGE"):
                section = t
                continue
            if not t:
                if section == "atoms":
                    section = None
                elif section in ("LOOP", "IMPROPER"):
                    section = None
                continue
            m = ATOM_RE.match(s)
            if m and section in ("head", "atoms"):
                section = "atoms"
                cur["atoms"].append(PrepAtom(m))
            elif section == "LOOP":
                a, b = t.split()[:2]
                cur["loops"].append((a, b))
    return entries


def read_rtp(path):
    """Dict residue -> {'atoms': {name: (type, charge)}, 'bonds': [(a, b)]}."""
    res = {}
    cur = None
    sec = None
    with open(path) as f:
        for line in f:
            s = line.split(";")[0].strip()
            if not s:
                continue
            m = re.match(r"^\[\s*(\S+)\s*\]$", s)
            if m:
                key = m.group(1)
                if key in ("atoms", "bonds", "impropers", "dihedrals", "angles", "cmap"):
                    sec = key
                elif key == "bondedtypes":
                    cur, sec = None, None
                else:
                    cur = {"atoms": {}, "bonds": []}
                    res[key] = cur
                    sec = None
                continue
            if cur is None:
                continue
            p = s.split()
            if sec == "atoms":
                cur["atoms"][p[0]] = (p[1], float(p[2]))
            elif sec == "bonds":
                cur["bonds"].append((p[0], p[1]))
    return res


def read_hdb(path):
    """Dict residue -> list of (nH, gmx_type, hname, i, [refs])."""
    res = {}
    with open(path) as f:
        lines = [l.split() for l in f if l.strip()]
    k = 0
    while k < len(lines):
        name, n = lines[k][0], int(lines[k][1])
        res[name] = [(int(p[0]), int(p[1]), p[2], p[3], p[4:]) for p in lines[k + 1:k + 1 + n]]
        k += 1 + n
    return res
