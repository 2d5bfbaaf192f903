"""Residue facts shared by the generator and the checker of the model data:
the residues of the library, their net charges, the Protein Data Bank (v3)
atom names and the side-chain rotamers the library is built in."""

AMINO = ["ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "ILE", "LEU", "LYS", "MET",
         "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL", "HID", "HIE", "HIP", "CYX",
         "ASH", "GLH", "LYN"]
SOLVENT = ["HOH", "ION"]

NET_CHARGE = {"ARG": 1, "LYS": 1, "HIP": 1, "ASP": -1, "GLU": -1}

BACKBONE = ["N", "CA", "C", "O"]
# Side-chain heavy atoms and hydrogens (PDB v3 names) of every inner residue.
SIDE = {
    "ALA": ("CB", "HB1 HB2 HB3"),
    "ARG": ("CB CG CD NE CZ NH1 NH2", "HB2 HB3 HG2 HG3 HD2 HD3 HE HH11 HH12 HH21 HH22"),
    "ASN": ("CB CG OD1 ND2", "HB2 HB3 HD21 HD22"),
    "ASP": ("CB CG OD1 OD2", "HB2 HB3"),
    "ASH": ("CB CG OD1 OD2", "HB2 HB3 HD2"),
    "CYS": ("CB SG", "HB2 HB3 HG"),
    "CYX": ("CB SG", "HB2 HB3"),
    "GLN": ("CB CG CD OE1 NE2", "HB2 HB3 HG2 HG3 HE21 HE22"),
    "GLU": ("CB CG CD OE1 OE2", "HB2 HB3 HG2 HG3"),
    "GLH": ("CB CG CD OE1 OE2", "HB2 HB3 HG2 HG3 HE2"),
    "GLY": ("", "HA2 HA3"),
    "HID": ("CB CG ND1 CD2 CE1 NE2", "HB2 HB3 HD1 HD2 HE1"),
    "HIE": ("CB CG ND1 CD2 CE1 NE2", "HB2 HB3 HD2 HE1 HE2"),
    "HIP": ("CB CG ND1 CD2 CE1 NE2", "HB2 HB3 HD1 HD2 HE1 HE2"),
    "ILE": ("CB CG1 CG2 CD1", "HB HG12 HG13 HG21 HG22 HG23 HD11 HD12 HD13"),
    "LEU": ("CB CG CD1 CD2", "HB2 HB3 HG HD11 HD12 HD13 HD21 HD22 HD23"),
    "LYS": ("CB CG CD CE NZ", "HB2 HB3 HG2 HG3 HD2 HD3 HE2 HE3 HZ1 HZ2 HZ3"),
    "LYN": ("CB CG CD CE NZ", "HB2 HB3 HG2 HG3 HD2 HD3 HE2 HE3 HZ2 HZ3"),
    "MET": ("CB CG SD CE", "HB2 HB3 HG2 HG3 HE1 HE2 HE3"),
    "PHE": ("CB CG CD1 CD2 CE1 CE2 CZ", "HB2 HB3 HD1 HD2 HE1 HE2 HZ"),
    "PRO": ("CB CG CD", "HB2 HB3 HG2 HG3 HD2 HD3"),
    "SER": ("CB OG", "HB2 HB3 HG"),
    "THR": ("CB OG1 CG2", "HB HG1 HG21 HG22 HG23"),
    "TRP": ("CB CG CD1 CD2 NE1 CE2 CE3 CZ2 CZ3 CH2", "HB2 HB3 HD1 HE1 HE3 HZ2 HZ3 HH2"),
    "TYR": ("CB CG CD1 CD2 CE1 CE2 CZ OH", "HB2 HB3 HD1 HD2 HE1 HE2 HH"),
    "VAL": ("CB CG1 CG2", "HB HG11 HG12 HG13 HG21 HG22 HG23"),
}


def expected_names(res, form):
    """(heavy names, hydrogen names) of residue res in form 'int', 'one' or 'fin'."""
    heavy_side, h_side = SIDE[res]
    heavy = BACKBONE + heavy_side.split()
    hyd = ["HA"] if res != "GLY" else []
    hyd += h_side.split()
    if form == "one":
        hyd += ["H2", "H3"] if res == "PRO" else ["H1", "H2", "H3"]
    elif res != "PRO":
        hyd.append("H")
    if form == "fin":
        heavy.append("OXT")
    return set(heavy), set(hyd)


def net_charge(res, form):
    q = NET_CHARGE.get(res, 0)
    return q + (1 if form == "one" else -1 if form == "fin" else 0)


# Most populated side-chain rotamer of each residue and its mean chi angles
# (degrees), from the backbone-independent rotamer library of Dunbrack (2002)
# that libball1.5-data ships; the generator checks them against that file.
# Labels are the library's rotamer numbers (1 g+, 2 t, 3 g-) per chi.
CHI_ATOMS = {
    "ARG": ["N CA CB CG", "CA CB CG CD", "CB CG CD NE", "CG CD NE CZ"],
    "ASN": ["N CA CB CG", "CA CB CG OD1"],
    "ASP": ["N CA CB CG", "CA CB CG OD1"],
    "CYS": ["N CA CB SG"],
    "GLN": ["N CA CB CG", "CA CB CG CD", "CB CG CD OE1"],
    "GLU": ["N CA CB CG", "CA CB CG CD", "CB CG CD OE1"],
    "HIS": ["N CA CB CG", "CA CB CG ND1"],
    "ILE": ["N CA CB CG1", "CA CB CG1 CD1"],
    "LEU": ["N CA CB CG", "CA CB CG CD1"],
    "LYS": ["N CA CB CG", "CA CB CG CD", "CB CG CD CE", "CG CD CE NZ"],
    "MET": ["N CA CB CG", "CA CB CG SD", "CB CG SD CE"],
    "PHE": ["N CA CB CG", "CA CB CG CD1"],
    "SER": ["N CA CB OG"],
    "THR": ["N CA CB OG1"],
    "TRP": ["N CA CB CG", "CA CB CG CD1"],
    "TYR": ["N CA CB CG", "CA CB CG CD1"],
    "VAL": ["N CA CB CG1"],
}
ROTAMER = {
    "ARG": ("3222", [-67.7, 179.1, -179.0, 176.3]),
    "ASN": ("33", [-70.4, -23.2]),
    "ASP": ("32", [-72.1, -12.7]),
    "CYS": ("3", [-64.3]),
    "GLN": ("323", [-67.5, 177.6, -1.1]),
    "GLU": ("322", [-67.7, 177.8, -2.2]),
    "HIS": ("33", [-63.7, -72.9]),
    "ILE": ("32", [-63.8, 170.1]),
    "LEU": ("32", [-64.7, 174.5]),
    "LYS": ("3222", [-67.1, -179.4, -179.4, 179.5]),
    "MET": ("333", [-65.8, -61.8, -69.4]),
    "PHE": ("31", [-66.9, 97.7]),
    "SER": ("1", [65.3]),
    "THR": ("1", [61.1]),
    "TRP": ("33", [-67.4, 100.3]),
    "TYR": ("31", [-65.8, 97.8]),
    "VAL": ("2", [175.9]),
}
# Variants take the rotamer of their parent residue.
ROTAMER_PARENT = {"HID": "HIS", "HIE": "HIS", "HIP": "HIS", "CYX": "CYS", "ASH": "ASP",
                  "GLH": "GLU", "LYN": "LYS"}


def rotamer(res):
    key = ROTAMER_PARENT.get(res, res)
    if key not in ROTAMER:
        return None, [], []
    label, chis = ROTAMER[key]
    return label, [c.split() for c in CHI_ATOMS[key]], chis


# Atom types whose atom is sp3 (the others carrying hydrogens are planar).
SP3_TYPES = {"CT", "N3", "OH", "OS", "SH", "S", "OW"}
