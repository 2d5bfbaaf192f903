#!/usr/bin/env python3
"""Reference solvent-accessible areas from Debian's freesasa, for the dot-surface tests.

The program completes 1UBQ and 1HEL (lysozyme with its cysteines named CYX) with its residue
library and hydrogens; each completed molecule goes to freesasa (Shrake-Rupley, 5000 test
points per atom, probe radius 1.4 A, hydrogens included) with the surface's element radii
in the occupancy column (H 0.75, C 2.05, N 1.65, O 1.65, P 2.0, S 2.0, others 1.9, "NA+"
3.5 A). freesasa's PDB output, the atoms with their radius (occupancy) and their area in
A^2 (temperature factor), is written to tests/data/solvation/<entry>_freesasa.pdb.

    /usr/bin/python3 tools/gen_sasa_reference.py [path/to/zephalix]    # default build/zephalix

Needs freesasa (Debian package freesasa) and a built program; neither is needed to test.
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile

from model_files import pdb_atom_name

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENTRIES = (("1ubq", False), ("1hel", True))
RESOLUTION = 5000
PROBE_RADIUS = 1.4
ELEMENT_RADII = {"H": 0.75, "C": 2.05, "N": 1.65, "O": 1.65, "P": 2.0, "S": 2.0}


def element_radius(name):
    """The surface radius of an atom by the first character of its name."""
    if name.startswith("NA+"):
        return 3.5
    return ELEMENT_RADII.get(name[0], 1.9)


def written_molecule(binary, pdb_text):
    """The text of the molAllAtXYZ.pdb that the program writes for the PDB text pdb_text,
    with an empty parameter file."""
    with tempfile.TemporaryDirectory() as tmp:
        os.symlink(ROOT, os.path.join(tmp, "home"))  # a short data home: names stay within 80 characters
        with open(os.path.join(tmp, "in.pdb"), "w") as dst:
            dst.write(pdb_text)
        open(os.path.join(tmp, "ZovuPar.inp"), "w").close()
        env = dict(os.environ, ZEPHALIXHOME="home")
        subprocess.run([binary, "-c", "in.pdb"], cwd=tmp, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "molAllAtXYZ.pdb")) as f:
            return f.read()


def completed_molecule(binary, entry, bridged):
    """The ATOM records of the program's molAllAtXYZ.pdb for tests/data/pdb/<entry>.pdb."""
    with open(os.path.join(ROOT, "tests", "data", "pdb", entry + ".pdb")) as src:
        text = "".join(line[:17] + "CYX" + line[20:]
                       if bridged and line.startswith("ATOM") and line[17:20] == "CYS" else line
                       for line in src)
    return [l for l in io.StringIO(written_molecule(binary, text)) if l.startswith("ATOM")]


def freesasa_input(records):
    """PDB records freesasa reads: the program's names in columns 13-16 as the format has
    them, the radius as occupancy, the element in columns 77-78."""
    out = []
    for k, l in enumerate(records, 1):
        name = pdb_atom_name(l)
        pdb_name = name if len(name) == 4 else (" " + name).ljust(4)
        out.append("ATOM  %5d %4s %3s A%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s\n" % (
            k, pdb_name, l[17:20], int(l[22:26]), float(l[30:38]), float(l[38:46]),
            float(l[46:54]), element_radius(name), 0.0, name[0]))
    out.append("END\n")
    return out


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "zephalix"))
    freesasa = shutil.which("freesasa")
    if freesasa is None:
        sys.exit("freesasa not found (Debian package freesasa)")
    version = subprocess.run([freesasa, "--version"], capture_output=True, text=True).stdout.split("\n")[0]
    out_dir = os.path.join(ROOT, "tests", "data", "solvation")
    os.makedirs(out_dir, exist_ok=True)
    for entry, bridged in ENTRIES:
        records = completed_molecule(binary, entry, bridged)
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "in.pdb")
            res = os.path.join(tmp, "out.pdb")
            with open(src, "w") as f:
                f.writelines(freesasa_input(records))
            cmd = [freesasa, "--shrake-rupley", "--resolution=%d" % RESOLUTION,
                   "--probe-radius=%.1f" % PROBE_RADIUS, "--hydrogen", "--radius-from-occupancy",
                   "--n-threads=1", "--format=pdb", "--output=" + res, src]
            subprocess.run(cmd, check=True)
            with open(res) as f:
                result = [l for l in f if l.startswith("ATOM")]
        if len(result) != len(records):
            sys.exit("%s: freesasa kept %d of %d atoms" % (entry, len(result), len(records)))
        total = sum(float(l[60:66]) for l in result)
        path = os.path.join(out_dir, entry + "_freesasa.pdb")
        with open(path, "w") as f:
            f.write("REMARK   1 %s completed by the program%s, hydrogens included\n" % (
                entry.upper(), " (cysteines as CYX)" if bridged else ""))
            f.write("REMARK   1 %s Shrake-Rupley, %d points, probe radius %.1f A\n" % (
                version, RESOLUTION, PROBE_RADIUS))
            f.write("REMARK   1 occupancy: radius (A); temperature factor: area (A^2)\n")
            f.write("REMARK   1 written by tools/gen_sasa_reference.py; total %.2f A^2\n" % total)
            f.writelines(result)
            f.write("END\n")
        print("%s: %d atoms, total %.2f A^2 -> %s" % (entry, len(result), total, os.path.relpath(path, ROOT)))


if __name__ == "__main__":
    main()
