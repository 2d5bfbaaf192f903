#!/usr/bin/python3
"""The layer check passes the committed tree and fails each of a set of faults planted in a
copy of it: an include of a higher folder, of a later stage, and include circles among the
files of src/energy (the knot of the term table and its calls that the tree once had)."""
import contextlib
import io
import os
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"


def add_include(rel, include):
    """Plants #include "include" after the first include of src/rel."""
    def edit(text):
        at = text.index("#include")
        return text[:at] + f'#include "{include}"\n' + text[at:]
    return rel, edit


FAULTS = [
    ("a call of a row includes the drivers above the table",
     add_include("energy/termCalls.cpp", "energy/forceDrivers.h"),
     "include circle inside energy/"),
    ("a ligand call includes the table",
     add_include("energy/ligandCalls.cpp", "energy/energyTerms.h"),
     "include circle inside energy/"),
    ("the slots include the table that includes them",
     add_include("energy/termSlots.h", "energy/energyTerms.h"),
     "include circle inside energy/"),
    ("energy includes dynamics",
     add_include("energy/bondTerm.cpp", "dynamics/md/mdRun.h"), "energy includes dynamics"),
    ("a stage includes a later one",
     add_include("dynamics/md/mdRun.cpp", "dynamics/sampling/mdRunRepL.h"),
     "dynamics/md includes dynamics/sampling"),
]


def run(src):
    out = io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
        found = check_layers.violations(src)
    return found, out.getvalue()


def main():
    failures = 0
    found, _ = run(SRC)
    if found:
        print("the committed tree fails:", *found, sep="\n  ")
        failures += 1
    with tempfile.TemporaryDirectory() as tmp:
        for name, (rel, edit), expect in FAULTS:
            copy = pathlib.Path(tmp) / "src"
            if copy.exists():
                shutil.rmtree(copy)
            shutil.copytree(SRC, copy)
            path = copy / rel
            path.write_text(edit(path.read_text()))
            found, _ = run(copy)
            if not any(expect in f for f in found):
                print(f"not caught: {name} (wanted '{expect}', got {found})")
                failures += 1
    if failures:
        return 1
    print(f"layer check: the tree passes, {len(FAULTS)} planted faults caught")
    return 0


if __name__ == "__main__":
    sys.exit(main())
