#!/usr/bin/env python3
"""Reruns every measured physics figure README.md quotes and prints each in the README's words.

The README's figures of the physics (the quick start's energies, temperatures and processor
time; the first temperatures on the constraints; the energy drift and fluctuation at constant
energy, with and without SHAKE and the hb128 term; the restarts; generalized Born; the
compactness wall) are taken from what this script prints, so that a change of the program
that moves one shows here. Each figure says the job it comes from; the jobs run in a scratch
folder, a few at a time, with the source tree as data home.

Usage: readme_figures.py <zephalix binary> [<zephalix_tests binary>] [--only NAME ...] [--keep DIR]
  the tests binary gives the figures of the compactness wall and of the soft core (central
  differences the program does not print); without it those are left out. --only runs the named figures alone
  (quick, start, drift, window, shake, restart, fluct, born, wall, softcore).
Processor times depend on the machine and its load; the other figures are those of the
binary's kernel set (the widest the processor runs unless ZEPHALIX_SIMD names one).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UBQ = os.path.join(HERE, "examples", "ubiquitin", "1ubq.pdb")
VILLIN = os.path.join(HERE, "tests", "data", "pdb", "1vii.pdb")
WORKERS = 3  # jobs at a time (the machine is shared)


class Runner:
    def __init__(self, binary, scratch):
        self.binary = os.path.abspath(binary)
        self.scratch = scratch

    def run(self, name, par, pdb=UBQ, files=None, folder=None):
        """Runs one job in scratch/name (or in an existing folder): returns (folder, cpu s)."""
        d = folder or os.path.join(self.scratch, name)
        if folder is None:
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
            shutil.copy(pdb, d)
        for fname, text in (files or {}).items():
            with open(os.path.join(d, fname), "w") as f:
                f.write(text)
        with open(os.path.join(d, "ZovuPar.inp"), "w") as f:
            f.write(par)
        env = dict(os.environ, ZEPHALIXHOME=HERE)
        with open(os.path.join(d, "stdout.txt"), "w") as out:
            p = subprocess.Popen([self.binary, "-c", os.path.basename(pdb), "-i", "ZovuPar.inp"],
                                 cwd=d, env=env, stdout=out, stderr=subprocess.STDOUT)
            _, status, usage = os.wait4(p.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError(f"{name}: exit {os.waitstatus_to_exitcode(status)} (see {d})")
        return d, usage.ru_utime + usage.ru_stime


def records(folder):
    """The "$ENERGY:" records of engMd.tra: dicts of time t (ps), step and the labelled values."""
    recs = []
    with open(os.path.join(folder, "engMd.tra")) as f:
        for line in f:
            m = re.match(r"#nstep:\s+(\d+)\s+([-\d.]+)", line)
            if m:
                recs.append({"step": int(m.group(1)), "t": float(m.group(2))})
                continue
            m = re.match(r"([A-Za-z][\w()]*)\s*:\s+([-+\d.eE]+)\s*$", line)
            if m and recs:
                recs[-1][m.group(1)] = float(m.group(2))
    for r in recs:
        r["total"] = r["ePOTENT"] + r["kinEng"]
    return recs


def log_value(folder, label, nth=0):
    """The number after `label` on the nth run-log line that starts with it."""
    seen = 0
    with open(os.path.join(folder, "Tuvrak.out"), errors="replace") as f:
        for line in f:
            if line.startswith(label):
                if seen == nth:
                    return float(line[len(label):].split()[0])
                seen += 1
    raise RuntimeError(f"{folder}: no line {label!r}")


def fit(recs, key="total"):
    """Slope (per ps) of a least-squares line through the records and the rms about it."""
    ts = [r["t"] for r in recs]
    es = [r[key] for r in recs]
    n = len(ts)
    mt, me = sum(ts) / n, sum(es) / n
    b = sum((t - mt) * (e - me) for t, e in zip(ts, es)) / sum((t - mt) ** 2 for t in ts)
    rms = (sum((e - me - b * (t - mt)) ** 2 for t, e in zip(ts, es)) / n) ** 0.5
    return b, rms


def par(*lines):
    return "".join(line + "\n" for line in lines)


MD300 = ("$doZOvu", "$initMDTemp 300.0", "$bathMDTemp 300.0")
# The README's conservation settings: minimised by 20 iterations, 300 K, 1 fs, SHAKE on the
# bonds with hydrogen, the example's levels and list interval, no coupling.
CONSERVE = ("$engCalc", "$engOptim", "$nOptStep 20") + MD300 + (
    "$mdTimeStep 0.001", "$shake 1", "$multStepF2 2", "$updateR1PL 10", "$NTV 0")


def quick(r):
    readme = open(os.path.join(HERE, "README.md")).read()
    block = re.search(r"```\n! ZovuPar.inp: complete, minimise[^\n]*\n(.*?)```", readme, re.S).group(1)
    d, cpu = r.run("quick", block)
    rec = records(d)
    first = next(x for x in rec if abs(x["t"] - 0.2) < 1e-6)
    last = rec[-1]
    return [
        f"quick start (1UBQ): the first \"$ENERGY:\" block: `ePOTENT` {log_value(d, 'ePOTENT  :'):.1f} kcal/mol; "
        f"\"engOptimization Final: engPotMin:\" {log_value(d, 'engOptimization Final: engPotMin:'):.1f} kcal/mol",
        f"quick start (1UBQ): the minimised molecule cools to about {first['Temp(K)']:.0f} K in the first 0.2 ps "
        f"and the coupling brings it to about {last['Temp(K)']:.0f} K by {last['t']:.0f} ps; the run takes about "
        f"{cpu:.1f} s of processor time",
    ]


def start(r):
    temps = []
    for dt in ("0.0005", "0.001", "0.002"):
        d, _ = r.run("start" + dt, par("$engCalc", *MD300, "$mdTimeStep " + dt, "$shake 1", "$runMDnstep 0",
                                       "$nwtra 1"))
        temps.append(records(d)[0]["Temp(K)"])
    return [f"start on the constraints (unminimised 1UBQ, $shake 1, 300 K): the first record reads "
            f"{temps[0]:.1f}, {temps[1]:.1f} and {temps[2]:.1f} K at 0.5, 1 and 2 fs"]


def drift(r):
    out = []
    for hb in ("1.5", "0.0"):
        d, _ = r.run("drift" + hb, par(*CONSERVE, "$hBond128 " + hb, "$runMDnstep 19999", "$nwtra 100"))
        rec = records(d)
        b, rms = fit(rec)
        what = "with the hb128 term (weight 1.5)" if hb == "1.5" else "with `$hBond128 0.0`"
        out.append(f"drift over 20 ps (1UBQ minimised by 20 iterations, 300 K, 1 fs, SHAKE on the bonds with "
                   f"hydrogen, `$multStepF2 2`, `$updateR1PL 10`, `$NTV 0`) {what}: {b:+.2f} kcal/mol per ps "
                   f"({b * (rec[-1]['t'] - rec[0]['t']):+.0f} kcal/mol), {rms:.1f} kcal/mol rms about the line")
    return out


def window(r):
    out = []
    for hb in ("1.5", "0.0"):
        for cut in (("$rcutV  8.0", "$rcutC  14.0"), ("$rcutV  12.0", "$rcutC  18.0")):
            d, _ = r.run(f"window{hb}{cut[0][-4:].strip()}",
                         par(*CONSERVE, "$hBond128 " + hb, *cut, "$runMDnstep 1999", "$nwtra 10"))
            rec = records(d)
            every100 = [x for x in rec if x["step"] % 100 == 0]
            out.append(f"first 2 ps, the same run, `$hBond128 {hb}`, {cut[0][1:]} / {cut[1][1:]}: a line through "
                       f"the records every 10 steps {fit(rec)[0]:+.2f} kcal/mol per ps, every 100 steps "
                       f"{fit(every100)[0]:+.2f}")
    return out


def shake(r):
    """SHAKE against no constraints at the same settings, one time level, 10 ps."""
    out = []
    for sh in ("0", "1"):
        d, _ = r.run("shake" + sh, par("$engCalc", "$engOptim", "$nOptStep 20", *MD300, "$mdTimeStep 0.001",
                                       "$shake " + sh, "$hBond128 0.0", "$NTV 0", "$runMDnstep 9999",
                                       "$nwtra 10"))
        b, rms = fit(records(d))
        what = "without constraints" if sh == "0" else "with SHAKE on the bonds with hydrogen"
        out.append(f"drift over 10 ps (1UBQ minimised by 20 iterations, 300 K, 1 fs, `$hBond128 0.0`, one time "
                   f"level, `$NTV 0`) {what}: {b:+.2f} kcal/mol per ps ({rms:.1f} kcal/mol rms)")
    return out


def restart_pair(r, name, pdb, md):
    """A 400-step run against a 200 + 200 restart: the total energies of the records after the
    restart (at the same steps) as differences restart − straight, and the first temperatures."""
    whole, _ = r.run(name + "400", par(*md, "$runMDnstep 399", "$nwtra 10"), pdb=pdb)
    first, _ = r.run(name + "200", par(*md, "$runMDnstep 199", "$nwtra 10"), pdb=pdb)
    shutil.copy(os.path.join(first, "molMdFin.pdb"), os.path.join(first, "mdXYZVin.pdb"))
    r.run(name + "200", par(*md, "$runMDnstep 199", "$nwtra 10", "$mdRestart"), pdb=pdb, folder=first)
    a = {x["step"]: x for x in records(whole)}
    b = [x for x in records(first)]
    diffs = [x["total"] - a[x["step"]]["total"] for x in b if x["step"] in a]
    dT = b[0]["Temp(K)"] - a[b[0]["step"]]["Temp(K)"]
    return diffs, dT


def restart(r):
    md = ("$initMDTemp 300.0", "$bathMDTemp 300.0", "$doZOvu", "$mdTimeStep 0.001", "$shake 1")
    out = []
    d, _ = restart_pair(r, "villin", VILLIN, md + ("$NTV 0",))
    out.append(f"restart (villin, unminimised, 300 K, 1 fs, `$shake 1`, `$NTV 0`): the total energies of the "
               f"200 steps after the restart differ from the 400-step run by {min(d):+.2f} to {max(d):+.2f} "
               f"kcal/mol ({sum(d) / len(d):+.2f} on average)")
    d, dT = restart_pair(r, "ubqbath", UBQ, md + ("$NTV 1",))
    out.append(f"restart (unminimised 1UBQ, 300 K, 1 fs, `$shake 1`, a 300 K bath): the 200 steps after the "
               f"restart lie {sum(d) / len(d):+.1f} kcal/mol from the 400-step run on average ({min(d):+.1f} to "
               f"{max(d):+.1f}), {dT:+.1f} K at the first record after the restart")
    d, _ = restart_pair(r, "ubqnve", UBQ, md + ("$NTV 0",))
    out.append(f"restart (the same pair without the bath): {min(d):+.2f} to {max(d):+.2f} kcal/mol")
    return out


def fluct(r):
    out = []
    for dt, n in (("0.0005", "1999"), ("0.001", "999")):
        d, _ = r.run("fluct" + dt, par("$initMDTemp 300.0", "$bathMDTemp 300.0", "$doZOvu",
                                        "$mdTimeStep " + dt, "$NTV 0", "$runMDnstep " + n, "$nwtra 10"),
                     pdb=VILLIN)
        out.append(f"fluctuation of the total energy (villin, unminimised, 300 K, `$NTV 0`, 1 ps) at "
                   f"{float(dt) * 1000:g} fs: {fit(records(d))[1]:.1f} kcal/mol rms")
    return out


def born(r):
    d, _ = r.run("bornmin", par("$engCalc", "$SolvGBorn", "$engOptim", "$nOptStep 200"))
    text = open(os.path.join(d, "Tuvrak.out"), errors="replace").read()
    iters = re.findall(r"^Fletcher: iter=\s*(\d+)", text, re.M)
    last = int(iters[-1]) if iters else 0
    nth = f"{last}" + ("th" if 10 <= last % 100 <= 20 else {1: "st", 2: "nd", 3: "rd"}.get(last % 10, "th"))
    out = [f"generalized Born minimisation (1UBQ, `$SolvGBorn`, 200 requested iterations): stops at the "
           f"{nth}, the energy down from {log_value(d, 'ePOTENT  :'):.0f} to "
           f"{log_value(d, 'engOptimization Final: engPotMin:'):.0f} kcal/mol"]
    for solv, dt in (("$SolvGBorn", "0.001"), ("", "0.001"), ("$SolvGBorn", "0.0005")):
        n = "999" if dt == "0.001" else "1999"
        lines = ["$engCalc", "$engOptim", "$nOptStep 50", *MD300, "$mdTimeStep " + dt, "$shake 1",
                 "$multStepF2 2", "$NTV 0", "$runMDnstep " + n, "$nwtra 50"]
        if solv:
            lines.insert(1, solv)
        d, _ = r.run(f"born{solv[1:]}{dt}", par(*lines))
        b, rms = fit(records(d))
        what = ("with generalized Born" if solv else "without solvation") + f", {float(dt) * 1000:g} fs"
        out.append(f"generalized-Born dynamics without coupling (1UBQ minimised by 50 iterations, 300 K, SHAKE, "
                   f"`$multStepF2 2`, `$NTV 0`, 1 ps) {what}: {b:+.1f} kcal/mol per ps ({rms:.1f} rms)")
    return out


def printed(tests, test, start):
    """The lines beginning with `start` that a test of the tests binary prints."""
    if tests is None:
        return [f"{start}: no tests binary given"]
    p = subprocess.run([os.path.abspath(tests), "--gtest_filter=" + test], capture_output=True, text=True,
                       env=dict(os.environ, ZEPHALIXHOME=HERE))
    lines = [l for l in p.stdout.splitlines() if l.startswith(start)]
    return lines or [f"{start}: the test printed no figure"]


def wall(tests):
    return printed(tests, "CompactWallOnMinimisedUbiquitin.ForceIsNotTheGradientOfItsEnergy", "compactness wall")


def softcore(tests):
    return printed(tests, "ProteinObjective.InsideTheSoftCoreTheForceIsNotTheGradient", "soft core")


FIGURES = {"quick": quick, "start": start, "drift": drift, "window": window, "shake": shake,
           "restart": restart, "fluct": fluct, "born": born}
FROM_TESTS = {"wall": wall, "softcore": softcore}  # figures printed by tests of the tests binary


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("tests", nargs="?")
    ap.add_argument("--only", nargs="+", choices=list(FIGURES) + list(FROM_TESTS))
    ap.add_argument("--keep", help="scratch folder to keep (default: a temporary one, removed)")
    a = ap.parse_args()
    scratch = a.keep or tempfile.mkdtemp(prefix="readme_figures.")
    os.makedirs(scratch, exist_ok=True)
    r = Runner(a.binary, scratch)
    names = a.only or list(FIGURES) + list(FROM_TESTS)
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        jobs = {n: pool.submit(FIGURES[n], r) if n in FIGURES else pool.submit(FROM_TESTS[n], a.tests)
                for n in names}
        failed = False
        for n in names:
            try:
                for line in jobs[n].result():
                    print(line, flush=True)
            except Exception as e:  # a failed job names its folder
                print(f"{n}: FAILED: {e}", flush=True)
                failed = True
    if not a.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
