"""Other names of the hydrogens of the amino acids, as other programs and older Protein Data
Bank files write them: read from the name table that OpenMM ships (Debian package
python3-simtk, openmm/app/data/pdbNames.xml), so the conversion table holds public data."""
import xml.etree.ElementTree as ET

PDB_NAMES = "/usr/lib/python3/dist-packages/openmm/app/data/pdbNames.xml"


def _alternatives(residue):
    """{alternative name: name} of a residue entry of the table."""
    alt = {}
    for atom in residue.iter("Atom"):
        for key, value in sorted(atom.attrib.items()):
            if key != "name" and value not in alt:
                alt[value] = atom.get("name")
    return alt


def read(path=PDB_NAMES):
    """(terminal, side) of the table: terminal the backbone hydrogens of the whole protein
    {alternative: name}; side {residue name or alias: {alternative: name}} of the residues'
    own atoms."""
    root = ET.parse(path).getroot()
    terminal, side = {}, {}
    for res in root.iter("Residue"):
        name = res.get("name")
        if name == "Protein":
            terminal = _alternatives(res)
        elif res.get("type") == "Protein":
            alt = _alternatives(res)
            for alias in [name] + [v for k, v in sorted(res.attrib.items()) if k.startswith("alt")]:
                side.setdefault(alias, alt)
    return terminal, side


def hydrogen_records(terminal, side, res, form, library_names):
    """[(old, new)] for residue res in form 'int', 'one' (chain start) or 'fin' (chain end):
    the hydrogens of res under the table's other names. A side-chain name is taken only in the
    old form with the digit first (1HB, 2HD1), so a name of the library's own convention is
    never renamed (HB1/HB2 may mean HB3/HB2 or HB1/HB2 by the program that wrote them); the
    amide hydrogen HN and, at a chain start, the names of the three N-terminal hydrogens (the
    PDB's H, H2, H3; 1H, HN1, HT1 ...) are taken as well. An old name that is a library name
    of the residue, or a new name that is not, gives no record."""
    pairs = []
    for old, new in sorted(side.get(res, {}).items()):
        if old[0].isdigit() and new.startswith("H"):
            pairs.append((old, new))
    if form == "one":
        if res == "PRO":
            pairs += [(o, n) for o, n in sorted(side["PRO"].items()) if n in ("H2", "H3") and not o[0].isdigit()]
            pairs += [("2H", "H2"), ("3H", "H3")]
        else:
            pairs.append(("H", "H1"))
            for old, new in sorted(terminal.items()):
                if new in ("H", "H2", "H3"):
                    pairs.append((old, "H1" if new == "H" else new))
    elif res != "PRO":
        pairs.append(("HN", "H"))
    records, seen = [], set()
    for old, new in pairs:
        if old in seen or old in library_names or new not in library_names or len(old) > 4:
            continue
        seen.add(old)
        records.append((old, new))
    return records
