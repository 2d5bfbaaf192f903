#!/usr/bin/python3
"""How independent PDB readers (OpenMM, and freesasa where installed) read the files the program writes.

Check (the default; CTest runs it as written_pdb_read_whole): runs every example job of
examples/ and a shell job (residues 1-24 of tests/data/pdb/1ubq.pdb, charge -2, with the counter-ion and water shells,
bridging waters, the surface dots, the Gaussian shell and generalized Born, a single energy,
a short minimisation, dynamics, one annealing stage, the mode analysis and the free-energy
table) and a ligand job (residues 20-24 of the same as the ligand, with the file of the
residues near it), each in a fresh folder with the source tree as data home, and reads back every PDB
file the job wrote:
  - OpenMM's PDBFile loads every ATOM/HETATM record as an atom (a name whose fourth character
    stands in column 17 is taken as an alternate location and its atom dropped);
  - every residue that has hydrogens matches a template of Amber14 (amber14-all.xml with
    TIP3P-FB water), but in the file of the residues near a ligand (cut out of their chains);
  - with freesasa installed: it takes every heavy atom of every file and reads its element.
Two files have layouts of their own and are read by them instead:
  - molMdFin.pdb, the final dynamics structure, is the restart file: velocities in columns
    56-79, so columns 77-78 hold velocity digits, not an element. OpenMM loads all its atoms
    and, finding no element there, takes it from the atom name: each must be the element the
    first snapshot of the job gives that atom in columns 77-78; its residues match the
    templates as above. The program restarts from it (10 dynamics steps with $mdRestart, the
    job's molecule and shells): the run must read it and go on from its step count.
    freesasa reads no restart file (it would take velocity digits for elements).
  - molSASXYZ.pdb, the surface-dot file, holds dots, not atoms: by its own layout it must
    have its header, the dots numbered 1, 2, ... with their owner atoms (name and number as
    in the job's final structure), position, area and potential, "TER" and "END", then one
    record per atom (number, name, residue and coordinates as in the final structure, the
    area equal to the sum of its dots' areas to the rounding of the file), "TER" and "END".
Exit status 1 when a file fails (each failure is listed), 0 otherwise.

Reference (--reference): runs the program on tests/data/model/twoChains.pdb (residues 1-3 of
chains A and B of 2HHB, heavy atoms as deposited) with an empty parameter file, reads the
"molAllAtXYZ.pdb" it writes with OpenMM's PDBFile, and writes the reference
tests/data/model/twoChains_openmm_read.txt that the test
ReadBack.WrittenNamesAsAnotherPdbReaderReadsThem compares the program's output with: the
chains PDBFile finds, and per atom the serial, chain, residue name (as parsed) and number,
the atom name and alternate-location indicator of OpenMM's PDB parser (PdbStructure, names as
they stand) and the atom name PDBFile gives after its own renaming tables.

Usage: /usr/bin/python3 tools/openmm_read_written_pdb.py [--reference] [path/to/zephalix]
       (default build/zephalix). Needs Debian python3-openmm (tools/install-check-deps.sh).
"""
import glob
import os
import re
import warnings
import shutil
import subprocess
import sys
import tempfile

from openmm.app import PDBFile, ForceField
from openmm.app import element as elem
from openmm.app.internal.pdbstructure import PdbStructure

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sasa_reference import ROOT, written_molecule  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "data", "model", "twoChains.pdb")
REFERENCE = os.path.join(ROOT, "tests", "data", "model", "twoChains_openmm_read.txt")

# The shell job: every solvation model on, and the stages that write structures.
SHELL_JOB = """$coIonShell
$SolvateExWat 4.0
$SolvWbrg
$writeSASxyz
$SolvGS
$SolvGBorn
$engCalc
$engOptim
$nOptStep 3
$doZOvu
$runMDnstep 20
$nwtra 10
$VOVO
$EssModeAnalys CA
$FreeEnergy
"""
SHELL_PROTOCOL = """     1
        20   300.0    1.0    1.0    1.0
END
"""
# The ligand job: residues 20-24 as the ligand, its neighbourhood file and a single energy.
LIGAND_JOB = """$LigRes
$molAtIntLig 4.5
$engCalc
"""
LIGAND_NEAR_FILE = "molAtXYZintLig.pdb"  # residues near the ligand, not matched to templates
FINAL_FILE = "molMdFin.pdb"  # the restart file: velocities in columns 56-79
DOT_FILE = "molSASXYZ.pdb"  # surface dots and per-atom areas, a layout of its own
# Keywords of the stages a restart run leaves out: it reads the final file, runs 10 steps.
NOT_IN_RESTART = ("$engCalc", "$engOptim", "$nOptStep", "$runMDnstep", "$nwtra", "$VOVO",
                  "$EssModeAnalys", "$FreeEnergy", "$mdXYZtra")


def reference(program):
    with open(FIXTURE) as f:
        text = written_molecule(program, f.read())
    with tempfile.NamedTemporaryFile("w", suffix=".pdb", delete=False) as f:
        f.write(text)
        path = f.name
    pdb = PDBFile(path)
    with open(path) as f:
        raw = PdbStructure(f)
    os.unlink(path)
    raw_atoms = [a for chain in raw.iter_chains() for r in chain.iter_residues() for a in r.iter_atoms()]
    atoms = list(pdb.topology.atoms())
    assert len(raw_atoms) == len(atoms)
    with open(REFERENCE, "w") as out:
        out.write("# molAllAtXYZ.pdb of tests/data/model/twoChains.pdb as OpenMM reads it; written by\n")
        out.write("# tools/openmm_read_written_pdb.py (OpenMM %s PDBFile and PdbStructure).\n" % __import__("openmm").__version__)
        out.write("# chains: their ids in order; atom: serial chain residue-as-parsed number name-as-parsed altloc name-after-PDBFile\n")
        out.write("chains %s\n" % " ".join(c.id for c in pdb.topology.chains()))
        for a, r in zip(atoms, raw_atoms):
            alt = r.alternate_location_indicator.strip() or "-"
            out.write("atom %s %s %s %s %s %s %s\n" % (a.id, a.residue.chain.id, r.residue_name, a.residue.id,
                                                        r.get_name(), alt, a.name))
    print("%s: %d atoms, %d chains" % (REFERENCE, len(atoms), pdb.topology.getNumChains()))


def run_job(program, files, args, folder):
    """Runs the program in `folder` with `files` (name -> text or source path); its exit status."""
    os.symlink(ROOT, os.path.join(folder, "home"))
    for name, src in files.items():
        if os.path.isfile(src):
            shutil.copy(src, os.path.join(folder, name))
        else:
            with open(os.path.join(folder, name), "w") as f:
                f.write(src)
    env = dict(os.environ, ZEPHALIXHOME="home")
    done = subprocess.run([program] + args, cwd=folder, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, universal_newlines=True)
    return done.returncode, done.stdout


def atom_records(path):
    with open(path) as f:
        return sum(1 for line in f if line.startswith(("ATOM", "HETATM")))


def check_file(path, forcefield, freesasa):
    """The faults of one written file as other programs read it (empty when none). Of a series
    of numbered snapshots (one writer, one layout) only the first is matched to templates and
    read by freesasa; every one is loaded. The final file is not given to freesasa."""
    name = os.path.basename(path)
    later_snapshot = re.search(r"\d{4}\.pdb$", name) is not None and not name.endswith("0001.pdb")
    faults = []
    want = atom_records(path)
    try:
        pdb = PDBFile(path)
    except Exception as e:  # noqa: BLE001 (any failure to read is the finding)
        return ["%s: OpenMM cannot read it: %s" % (name, e)]
    got = pdb.topology.getNumAtoms()
    if got != want:
        faults.append("%s: OpenMM loads %d of its %d atom records" % (name, got, want))
    if later_snapshot:
        return faults
    # The residues near a ligand are cut out of their chains: the first is no N terminus.
    unmatched = [] if name == LIGAND_NEAR_FILE else forcefield.getUnmatchedResidues(pdb.topology)
    for r in unmatched:
        if any(a.element == elem.hydrogen for a in r.atoms()):
            faults.append("%s: residue %s %s (chain %s) with hydrogens matches no Amber14 template: atoms %s"
                          % (name, r.name, r.id, r.chain.id, " ".join(a.name for a in r.atoms())))
    if freesasa and name != FINAL_FILE:
        # freesasa takes the heavy atoms (its radii know no hydrogens); a residue name its
        # classifier does not know (HIE, ION) only costs a warning, an element it cannot
        # read is a fault.
        heavy = sum(1 for a in pdb.topology.atoms() if a.element != elem.hydrogen)
        done = subprocess.run([freesasa, "--hetatm", "--format=pdb", path], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, universal_newlines=True)
        used = sum(1 for l in done.stdout.splitlines() if l.startswith(("ATOM", "HETATM")))
        unread = [l for l in done.stderr.splitlines() if "can't guess" in l]
        if done.returncode != 0 or used != heavy or unread:
            faults.append("%s: freesasa (exit %d) takes %d of its %d heavy atoms, %d elements unread%s"
                          % (name, done.returncode, used, heavy, len(unread), (": " + unread[0]) if unread else ""))
    return faults


def atom_lines(path):
    with open(path) as f:
        return [l.rstrip("\n") for l in f if l.startswith(("ATOM", "HETATM"))]


def step_count(path):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return next((int(l[7:]) for l in f if l.startswith("$nstep:")), None)


def check_final(path, folder, files, args, program):
    """The faults of the final dynamics file read as what it is, the restart file: OpenMM's
    elements (taken from the atom names, columns 77-78 holding velocity digits) against the
    elements the first snapshot writes for the same atoms, and a restart of the job from it."""
    faults = []
    first = os.path.join(folder, "molMdRes0001.pdb")
    pdb = PDBFile(path)
    final = atom_lines(path)
    if os.path.exists(first):
        snap = atom_lines(first)
        if len(snap) != len(final):
            faults.append("%s: %d atoms, the first snapshot %d" % (FINAL_FILE, len(final), len(snap)))
        for a, line, ref in zip(pdb.topology.atoms(), final, snap):
            got = a.element.symbol.upper() if a.element is not None else "none"
            if line[6:27] != ref[6:27] or got != ref[76:78].strip().upper():
                faults.append("%s: atom %s: OpenMM reads element %s, the snapshot writes %s for %s"
                              % (FINAL_FILE, line[6:11].strip(), got, ref[76:78].strip(), ref[6:27]))
                break
    else:
        faults.append("%s: no first snapshot to take the elements from" % FINAL_FILE)
    with tempfile.TemporaryDirectory() as again:
        keep = dict(files)
        param = args[args.index("-i") + 1]
        with open(os.path.join(folder, param)) as f:
            lines = [l for l in f if not l.startswith(NOT_IN_RESTART)]
        keep[param] = "".join(lines) + "$runMDnstep 10\n$mdRestart\n"
        keep["mdXYZVin.pdb"] = path
        status, out = run_job(program, keep, args, again)
        with open(os.path.join(again, "Tuvrak.out")) as f:
            log = f.read()
        before, after = step_count(path), step_count(os.path.join(again, FINAL_FILE))
        if status != 0 or "In readXYZVmdRst in file:" not in log or not after or not before or after <= before:
            faults.append("%s: the restart from it ends with status %d, steps %s to %s: %s"
                          % (FINAL_FILE, status, before, after, out.strip().splitlines()[-1:]))
    return faults


def check_dots(path, folder):
    """The faults of the surface-dot file read by its own layout; the names, numbers and
    coordinates of its atoms are those of the job's final structure (the file is last written
    after the dynamics, on their coordinates)."""
    faults = []
    with open(path) as f:
        lines = [l.rstrip() for l in f]  # "TER " and "END " are written in four columns
    ref_path = os.path.join(folder, FINAL_FILE)
    ref = atom_lines(ref_path) if os.path.exists(ref_path) else []
    names = {int(l[6:11]): l[12:16].strip() for l in ref}
    try:
        end = lines.index("END")
        if not lines[0].startswith("#SolvAccessibleSurface:") or lines[end - 1] != "TER":
            return ["%s: no header or no TER before the first END" % DOT_FILE]
        dots = lines[2:end - 1]
        area = {}
        for n, l in enumerate(dots, 1):
            owner = int(l[21:26])
            if not l.startswith("ATOM") or int(l[4:11]) != n or l[13:17] != "DOT " or \
                    (names and l[17:21].strip() != names.get(owner)):
                return ["%s: dot record %d: %s" % (DOT_FILE, n, l)]
            float(l[30:38]), float(l[38:46]), float(l[46:54]), float(l[65:73])
            area.setdefault(owner, []).append(float(l[57:65]))
        tail = lines[end + 1:]
        if tail[0] != "#SolvAccessibleSurface Area per atoms:" or tail[-2:] != ["TER", "END"]:
            return ["%s: the per-atom block has no title or no TER and END at its end" % DOT_FILE]
        atoms = tail[2:-2]
        if ref and len(atoms) != len(ref):
            faults.append("%s: %d atom records, the final structure %d atoms" % (DOT_FILE, len(atoms), len(ref)))
        for n, l in enumerate(atoms, 1):
            dot_area = area.get(n, [])
            if int(l[4:11]) != n or abs(float(l[57:65]) - sum(dot_area)) > 0.0005 * (len(dot_area) + 1) + 1e-6:
                return faults + ["%s: atom record %d: area %s, its %d dots %.3f" % (DOT_FILE, n, l[57:65], len(dot_area), sum(dot_area))]
            r = ref[n - 1] if n <= len(ref) else None
            if r and (l[13:17].strip() != r[12:16].strip() or l[17:21] != r[17:21] or l[22:26] != r[22:26]
                      or l[30:54] != r[30:54]):
                return faults + ["%s: atom record %d is not atom %d of the final structure: %s" % (DOT_FILE, n, n, l)]
        if not dots or len(area) > len(atoms) or max(area) > len(atoms):
            faults.append("%s: %d dots on %d owners, %d atoms" % (DOT_FILE, len(dots), len(area), len(atoms)))
    except (ValueError, IndexError) as e:
        faults.append("%s: not in its layout: %s" % (DOT_FILE, e))
    return faults


def jobs():
    """(name, files, arguments) of every example job, of the shell job and of the ligand job."""
    found = []
    for folder in sorted(glob.glob(os.path.join(ROOT, "examples", "*", "ZovuPar.inp"))):
        here = os.path.dirname(folder)
        files = {f: os.path.join(here, f) for f in os.listdir(here) if f != "README.md"}
        found.append((os.path.basename(here), files, ["-c", "1ubq.pdb", "-i", "ZovuPar.inp"]))
    found.append(("shell (1UBQ 1-24)", {"molec.pdb": ubiquitin_head(), "ZovuPar.inp": SHELL_JOB,
                                        "SAprotocol.inp": SHELL_PROTOCOL},
                  ["-c", "molec.pdb", "-i", "ZovuPar.inp"]))
    found.append(("ligand (1UBQ 1-24)", {"molec.pdb": ubiquitin_head(), "ZovuPar.inp": LIGAND_JOB,
                                         "ligRes.inp": "LIGRES  20  24\n"},
                  ["-c", "molec.pdb", "-i", "ZovuPar.inp"]))
    return found


def ubiquitin_head():
    """Residues 1-24 of 1UBQ (net charge -2, so the shell job places ions), then END."""
    with open(os.path.join(ROOT, "tests", "data", "pdb", "1ubq.pdb")) as f:
        atoms = [l for l in f if l.startswith("ATOM") and 1 <= int(l[22:26]) <= 24]
    return "".join(atoms) + "END\n"


def check(program):
    warnings.simplefilter("ignore")  # PdbStructure's warning per duplicate atom name
    forcefield = ForceField("amber14-all.xml", "amber14/tip3pfb.xml")
    freesasa = shutil.which("freesasa")
    faults, nfiles = [], 0
    for name, files, args in jobs():
        with tempfile.TemporaryDirectory() as folder:
            status, out = run_job(program, files, args, folder)
            if status != 0:
                faults.append("%s: exit status %d: %s" % (name, status, out.strip().splitlines()[-1:]))
                continue
            written = sorted(p for p in glob.glob(os.path.join(folder, "*.pdb")) if os.path.basename(p) not in files)
            if not written:
                faults.append("%s: no PDB file written" % name)
            for path in written:
                nfiles += 1
                base = os.path.basename(path)
                if base == DOT_FILE:
                    found = check_dots(path, folder)
                    what = "surface-dot file, read by its own layout"
                else:
                    found = check_file(path, forcefield, freesasa)
                    what = "%d atoms" % atom_records(path)
                if base == FINAL_FILE:
                    found += check_final(path, folder, files, args, program)
                    what += "; restart file: elements from the names, restart read (no freesasa)"
                faults += ["%s: %s" % (name, f) for f in found]
                print("%s: %s: %s%s" % (name, base, what, "" if not found else ": %d faults" % len(found)))
    for f in faults:
        print("FAULT: " + f)
    print("%d files read back, %d faults%s" % (nfiles, len(faults), "" if freesasa else " (freesasa not installed)"))
    return 1 if faults else 0


def main():
    args = sys.argv[1:]
    ref = "--reference" in args
    args = [a for a in args if a != "--reference"]
    program = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "zephalix"))
    if ref:
        reference(program)
        return 0
    return check(program)


if __name__ == "__main__":
    sys.exit(main())
