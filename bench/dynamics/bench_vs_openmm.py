#!/usr/bin/python3
"""The program's dynamics step side by side with OpenMM's CPU platform on one thread.

For villin (1VII), ubiquitin (1UBQ), lysozyme (1HEL) and haemoglobin (2HHB) of
tests/data/pdb, the program completes the molecule (molAllAtXYZ.pdb) and both engines step
the same completed molecule (OpenMM: atoms and coordinates of molAllAtXYZ.pdb, force field
amber96.xml, the library's family, CutoffNonPeriodic at 12 A, a 1 fs Verlet integrator, its
CPU platform with one thread) in two settings:

  example       the program as the example job runs it (examples/ubiquitin/ZovuPar.inp:
                single energy, 20 minimisation steps, then 1 fs steps with SHAKE on the
                bonds with hydrogen, van der Waals to 8 A, Coulomb between 8 and 14 A every
                second step, pair lists every 10 steps, output every 100 steps); OpenMM
                with its bonds to hydrogen constrained;
  like for like the same job at one time level with van der Waals and Coulomb to 12 A
                ($rcutV 12, $rcutC 12, $multStepF2 1), pair lists every 10 steps and no
                constraints ($shake 0); OpenMM without constraints.

The program runs once for each vector instruction set of the lane kernels that the machine
has (ZEPHALIX_SIMD avx512, avx2, sse2; /proc/cpuinfo tells which).

Times are processor time per step of the dynamics steps themselves: for the program the
line its run log ends each dynamics call with ("mdRun: CPU time per step (ms): ..."; the
set-up, the minimisation and the output tail are outside it), for OpenMM the steps of one
integrator call after 100 steps of warm-up. The engines run in interleaved rounds (--reps,
at least 5): in each round every row of a molecule is timed once, in turn; the table gives
each row's median over the rounds with its range (least - largest) and the ratio of the
medians (program / OpenMM), with the processor and the machine's load average at the start
and the end (a loaded machine slows both engines, not always alike).

  /usr/bin/python3 bench/dynamics/bench_vs_openmm.py [--binary build/zephalix]
      [--steps 1000] [--reps 5] [--molecules 1vii 1ubq 1hel 2hhb]
      [--sets avx512 avx2 sse2] [--settings example like]

With --gromacs [FOLDER] the like-for-like rows also time GROMACS, one engine per lane set:
the builds of tools/build-gromacs.sh found in FOLDER (default /work/gromacs-build:
AVX_512/bin/gmx, AVX2_256/bin/gmx; single thread, no rdtscp) and the gmx of Debian's package
where the processor reports rdtscp, which that gmx needs. The completed molecule goes through
pdb2gmx (amber94, hydrogens rebuilt) in a cubic box 2 nm beyond it (a vacuum in effect: no
image within the 1.2 nm cut-off), 200 steps of steepest descent, then 1 fs NVE steps without
constraints, Verlet lists every 10 steps (-nstlist 10; the buffer GROMACS sets, dynamic
pruning), plain cut-offs at 1.2 nm (GROMACS shifts both potentials to zero there); the time
is the run's core time over its steps, read from its log. Each GROMACS engine is a row of
its own (its kernels' SIMD set read from its log), and the table ends with the ratio of the
program to GROMACS at the same lane width (avx512 to AVX_512, avx2 to AVX2_256, sse2 to
SSE4.1).

Needs the Debian packages python3-simtk (OpenMM 7.x) and libopenmm-plugins, which
tools/install-check-deps.sh installs, and a built program (make build); for --gromacs the
builds of tools/build-gromacs.sh or Debian's gromacs (tools/install-check-deps.sh --gromacs).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

try:
    import openmm
    from openmm import app, unit
except ImportError:  # OpenMM before 7.6
    from simtk import openmm, unit
    from simtk.openmm import app

from openmm_bonded_counts import FORCE_FIELD, standard_pdb  # noqa: E402

MOLECULES = {"1vii": "villin", "1ubq": "ubiquitin", "1hel": "lysozyme", "2hhb": "haemoglobin"}
EXAMPLE = os.path.join(ROOT, "examples", "ubiquitin", "ZovuPar.inp")
WARM_UP = 100
# Parameter lines of each setting put in place of (or added to) the example's, and whether
# OpenMM constrains the bonds with hydrogen.
SETTINGS = {
    "example": ({}, True),
    "like": ({"rcutV ": "12.0", "rcutC ": "12.0", "multStepF2": "1", "shake": "0", "updateR1PL": "10"}, False),
}
SETTING_NAMES = {"example": "example", "like": "like for like"}
SETS = ["avx512", "avx2", "sse2"]


def processor_flags():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("flags"):
                return set(line.split(":", 1)[1].split())
    return set()


def machine_sets():
    """The instruction sets of the lane kernels that this processor runs, widest first."""
    flags = processor_flags()
    has = {"avx512": "avx512f" in flags, "avx2": "avx2" in flags and "fma" in flags, "sse2": True}
    return [s for s in SETS if has[s]]


def processor_name():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown processor"


def load_text():
    return "%.1f %.1f %.1f" % os.getloadavg()


def parameters(nstep, setting):
    """The example's parameter file with nstep dynamics steps in the given setting."""
    text = open(EXAMPLE).read()
    lines = dict(SETTINGS[setting][0], runMDnstep=str(nstep))
    for key, value in lines.items():
        # the value field starts 2 columns after the keyword as the reader matches it (the
        # cut-offs are matched with a blank: "$rcutV  12.0")
        pattern = r"^\$" + re.escape(key.strip()) + r"\b.*$"
        line = "$%s %s" % (key, value)
        text, n = re.subn(pattern, line, text, flags=re.M)
        if n == 0:
            text += line + "\n"
        elif n > 1:
            sys.exit("bench_vs_openmm: %d $%s lines in %s" % (n, key.strip(), EXAMPLE))
    return text


STEP_LINE = re.compile(r"mdRun: CPU time per step \(ms\):\s*(\S+)\s+ns/day:")


def run_program(binary, folder, nstep, setting="example", simd=None):
    """Processor seconds per dynamics step of one whole run of the program in folder with
    nstep steps, from the last CPU-time line of its run log (None when it ran no dynamics)."""
    with open(os.path.join(folder, "ZovuPar.inp"), "w") as f:
        f.write(parameters(nstep, setting))
    env = dict(os.environ, ZEPHALIXHOME="home")  # a short data-file path
    env.pop("ZEPHALIX_SIMD", None)
    if simd:
        env["ZEPHALIX_SIMD"] = simd
    log = os.path.join(folder, "run.log")
    if os.path.exists(log):
        os.remove(log)
    r = subprocess.run([binary, "-c", "molec.pdb", "-i", "ZovuPar.inp", "-o", "run.log"], cwd=folder,
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if r.returncode != 0:
        sys.exit("bench_vs_openmm: the program stopped with status %d in %s" % (r.returncode, folder))
    with open(log, errors="replace") as f:
        found = STEP_LINE.findall(f.read())
    if nstep > 0 and not found:
        sys.exit("bench_vs_openmm: no CPU-time line of the dynamics in %s" % log)
    return float(found[-1]) * 1e-3 if found else None


GMX_MD = """integrator = md
dt = 0.001
nsteps = %d
cutoff-scheme = Verlet
nstlist = 10
pbc = xyz
coulombtype = Cut-off
rcoulomb = 1.2
vdwtype = Cut-off
rvdw = 1.2
constraints = none
tcoupl = no
pcoupl = no
gen_vel = yes
gen_temp = 300
gen_seed = 1
nstcalcenergy = 100
nstenergy = 0
nstlog = 0
"""
GMX_EM = """integrator = steep
nsteps = 200
emtol = 100
cutoff-scheme = Verlet
pbc = xyz
coulombtype = Cut-off
rcoulomb = 1.2
vdwtype = Cut-off
rvdw = 1.2
"""
GMX_TIME = re.compile(r"^\s*Time:\s+(\S+)\s+(\S+)", re.M)
GMX_SIMD = re.compile(r"^SIMD instructions selected at compile time:\s*(\S+)", re.M)


GMX_BUILDS = "/work/gromacs-build"
GMX_LANE_SETS = ["AVX_512", "AVX2_256"]
# The program's lane set of the same width as a GROMACS SIMD set.
GMX_WIDTH = {"AVX_512": "avx512", "AVX2_256": "avx2", "AVX2_128": "sse2", "SSE4.1": "sse2", "SSE2": "sse2"}


def gmx_engines(folder):
    """The GROMACS engines to time: (name, gmx path, mdrun's thread options) of each build of
    tools/build-gromacs.sh in folder, then Debian's gmx where the processor reports rdtscp."""
    engines = []
    for lanes in GMX_LANE_SETS:
        path = os.path.join(folder, lanes, "bin", "gmx")
        if os.access(path, os.X_OK):
            # built without MPI and OpenMP: one thread, no thread options
            engines.append(("GROMACS " + lanes, path, []))
    packaged = shutil.which("gmx")
    if packaged and "rdtscp" in processor_flags() and not any(e[1] == packaged for e in engines):
        engines.append(("GROMACS Debian", packaged, ["-ntmpi", "1", "-ntomp", "1"]))
    return engines


def gmx(binary, folder, *args):
    r = subprocess.run([binary, "-quiet"] + list(args), cwd=folder, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit("bench_vs_openmm: %s %s failed in %s:\n%s" % (binary, args[0], folder, r.stderr[-2000:]))


def gromacs_prepare(engine, completed, folder, nstep):
    """GROMACS's run input of the completed molecule in folder: md.tpr with nstep steps."""
    _, binary, threads = engine
    shutil.copy(standard_pdb(completed), os.path.join(folder, "std.pdb"))
    gmx(binary, folder, "pdb2gmx", "-f", "std.pdb", "-o", "conf.gro", "-p", "topol.top", "-ff", "amber94",
        "-water", "none", "-ignh")
    gmx(binary, folder, "editconf", "-f", "conf.gro", "-o", "box.gro", "-d", "2.0", "-bt", "cubic")
    for name, text in (("em.mdp", GMX_EM), ("md.mdp", GMX_MD % nstep)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    gmx(binary, folder, "grompp", "-f", "em.mdp", "-c", "box.gro", "-p", "topol.top", "-o", "em.tpr",
        "-maxwarn", "5")
    gmx(binary, folder, "mdrun", "-s", "em.tpr", *threads, "-nb", "cpu", "-deffnm", "em")
    gmx(binary, folder, "grompp", "-f", "md.mdp", "-c", "em.gro", "-p", "topol.top", "-o", "md.tpr",
        "-maxwarn", "5")


def gromacs_step(engine, folder, nstep):
    """Processor seconds per step of one GROMACS run of md.tpr, and its kernels' SIMD set."""
    _, binary, threads = engine
    log = os.path.join(folder, "md.log")
    if os.path.exists(log):
        os.remove(log)
    gmx(binary, folder, "mdrun", "-s", "md.tpr", *threads, "-nb", "cpu", "-nstlist", "10", "-pin", "off",
        "-deffnm", "md")
    text = open(log, errors="replace").read()
    found, simd = GMX_TIME.findall(text), GMX_SIMD.findall(text)
    if not found:
        sys.exit("bench_vs_openmm: no Time: line in %s" % log)
    return float(found[-1][0]) / nstep, (simd[0] if simd else "?")


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 == 1 else 0.5 * (v[n // 2 - 1] + v[n // 2])


def openmm_context(completed, constrained):
    """OpenMM's simulation of the completed molecule, minimised a little and warmed up."""
    pdb = app.PDBFile(standard_pdb(completed))
    ff = app.ForceField(FORCE_FIELD)
    system = ff.createSystem(pdb.topology, nonbondedMethod=app.CutoffNonPeriodic,
                             nonbondedCutoff=1.2 * unit.nanometer,
                             constraints=app.HBonds if constrained else None)
    integrator = openmm.VerletIntegrator(0.001 * unit.picoseconds)
    platform = openmm.Platform.getPlatformByName("CPU")
    context = openmm.Context(system, integrator, platform, {"Threads": "1"})
    context.setPositions(pdb.positions)
    openmm.LocalEnergyMinimizer.minimize(context, 10.0, 100)
    context.setVelocitiesToTemperature(300.0 * unit.kelvin)
    integrator.step(WARM_UP)
    return pdb.topology.getNumAtoms(), context, integrator


def openmm_step(integrator, nstep):
    t0 = time.process_time()
    integrator.step(nstep)
    return (time.process_time() - t0) / nstep


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "zephalix"))
    p.add_argument("--steps", type=int, default=1000)
    p.add_argument("--reps", type=int, default=5)
    p.add_argument("--molecules", nargs="+", default=list(MOLECULES), choices=list(MOLECULES))
    p.add_argument("--sets", nargs="+", default=SETS, choices=SETS)
    p.add_argument("--settings", nargs="+", default=list(SETTINGS), choices=list(SETTINGS))
    p.add_argument("--gromacs", nargs="?", const=GMX_BUILDS, default=None, metavar="FOLDER",
                   help="time GROMACS too (like for like): the builds of tools/build-gromacs.sh in FOLDER "
                        "(default %s) and Debian's gmx where it runs" % GMX_BUILDS)
    a = p.parse_args()
    engines_gmx = gmx_engines(a.gromacs) if a.gromacs else []
    if a.gromacs and not engines_gmx:
        # Debian's gmx is built to read the rdtscp clock and stops at its start without it
        sys.exit("bench_vs_openmm: --gromacs: no GROMACS build in %s (tools/build-gromacs.sh) and no gmx "
                 "that runs here (Debian's needs rdtscp, which this processor %s)"
                 % (a.gromacs, "reports" if "rdtscp" in processor_flags() else "does not report"))
    if a.reps < 5:
        sys.exit("bench_vs_openmm: --reps %d: the median needs at least 5 interleaved rounds" % a.reps)
    binary = os.path.abspath(a.binary)
    sets = [s for s in machine_sets() if s in a.sets]
    load_start = load_text()
    rows = []
    ratios = []  # (molecule, PDB, program's set, GROMACS engine, its SIMD set, ratio of medians)
    for code in a.molecules:
        folder = tempfile.mkdtemp(prefix="zx_vs_openmm_")
        try:
            os.symlink(ROOT, os.path.join(folder, "home"))
            shutil.copy(os.path.join(ROOT, "tests", "data", "pdb", code + ".pdb"),
                        os.path.join(folder, "molec.pdb"))
            run_program(binary, folder, 0)  # completes the molecule: molAllAtXYZ.pdb
            completed = os.path.join(folder, "molAllAtXYZ.pdb")
            engines = {}
            for setting in a.settings:
                natom, context, integrator = openmm_context(completed, SETTINGS[setting][1])
                engines[setting] = (context, integrator)
            ours = {(st, s): [] for st in a.settings for s in sets}
            theirs = {st: [] for st in a.settings}
            gromacs = {e[0]: [] for e in engines_gmx}
            gmx_simd = {e[0]: "?" for e in engines_gmx}
            timing_gromacs = bool(engines_gmx) and "like" in a.settings
            if timing_gromacs:
                gmx_folder = os.path.join(folder, "gromacs")
                os.mkdir(gmx_folder)
                gromacs_prepare(engines_gmx[0], completed, gmx_folder, a.steps)
            for _ in range(a.reps):
                if timing_gromacs:
                    for e in engines_gmx:
                        t, gmx_simd[e[0]] = gromacs_step(e, gmx_folder, a.steps)
                        gromacs[e[0]].append(t)
                for setting in a.settings:
                    for simd in sets:
                        ours[(setting, simd)].append(run_program(binary, folder, a.steps, setting, simd))
                    theirs[setting].append(openmm_step(engines[setting][1], a.steps))
            for setting in a.settings:
                for simd in sets:
                    t1, t2 = ours[(setting, simd)], theirs[setting]
                    rows.append((MOLECULES[code], code, natom, SETTING_NAMES[setting], simd, t1, t2))
                    print("%-12s %s %5d atoms, %-13s %-6s: program %.3f ms/step (%.3f-%.3f), "
                          "OpenMM %.3f ms/step (%.3f-%.3f), ratio %.2f"
                          % (rows[-1][:5] + (median(t1) * 1e3, min(t1) * 1e3, max(t1) * 1e3,
                                             median(t2) * 1e3, min(t2) * 1e3, max(t2) * 1e3,
                                             median(t1) / median(t2))), flush=True)
            if timing_gromacs:
                t2 = theirs["like"]
                for e in engines_gmx:
                    t = gromacs[e[0]]
                    rows.append((MOLECULES[code], code, natom, SETTING_NAMES["like"],
                                 "GROMACS " + gmx_simd[e[0]], t, t2))
                    print("%-12s %s %5d atoms, %-13s %s (%s kernels): %.3f ms/step (%.3f-%.3f), ratio "
                          "to OpenMM %.2f" % (rows[-1][:4] + (e[0], gmx_simd[e[0]], median(t) * 1e3,
                                                              min(t) * 1e3, max(t) * 1e3,
                                                              median(t) / median(t2))), flush=True)
                    same = GMX_WIDTH.get(gmx_simd[e[0]])
                    if ("like", same) in ours:
                        ratios.append((MOLECULES[code], code, same, e[0], gmx_simd[e[0]],
                                       median(ours[("like", same)]) / median(t)))
            del engines
        finally:
            shutil.rmtree(folder)
    print()
    print("processor time per step, median (least - largest) of %d interleaved rounds, %d steps; "
          "OpenMM %s CPU platform, 1 thread, 12 A" % (a.reps, a.steps, openmm.__version__))
    print("%s; load average %s at the start, %s at the end" % (processor_name(), load_start, load_text()))
    print("%-12s %-5s %6s %-13s %-14s %23s %23s %6s"
          % ("molecule", "PDB", "atoms", "setting", "lanes", "program ms", "OpenMM ms", "ratio"))
    print("(rows 'GROMACS ...': GROMACS's time in the program's column, with its kernels' SIMD set)")
    for name, code, natom, setting, simd, t1, t2 in rows:
        ours = "%.3f (%.3f-%.3f)" % (median(t1) * 1e3, min(t1) * 1e3, max(t1) * 1e3)
        theirs = "%.3f (%.3f-%.3f)" % (median(t2) * 1e3, min(t2) * 1e3, max(t2) * 1e3)
        print("%-12s %-5s %6d %-13s %-14s %23s %23s %6.2f"
              % (name, code, natom, setting, simd, ours, theirs, median(t1) / median(t2)))
    if ratios:
        print()
        print("like for like, program / GROMACS at the same lane width (ratio of medians):")
        for name, code, simd, engine, gsimd, r in ratios:
            print("%-12s %-5s %-6s / %-16s (%s) %6.2f" % (name, code, simd, engine, gsimd, r))


if __name__ == "__main__":
    main()
