#!/usr/bin/python3
"""The model-data checker passes the committed files and fails each of a set
of faults planted in a copy of them."""
import contextlib
import io
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_model_data  # noqa: E402

DAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dat")


def in_entry(fname, res, old, new):
    """Replace the first match of regex old inside entry res of a library file."""
    def edit(text):
        start = text.index("$MTRES %s\n" % res)
        stop = text.index("DONE\n", start)
        part, n = re.subn(old, new, text[start:stop], count=1, flags=re.M)
        assert n == 1, (fname, res, old)
        return text[:start] + part + text[stop:]
    return fname, edit


def in_file(fname, old, new):
    def edit(text):
        out, n = re.subn(old, new, text, count=1, flags=re.M)
        assert n == 1, (fname, old)
        return out
    return fname, edit


INT, ONE, FIN = "qz_int_all94.dat", "qz_one_all94.dat", "qz_fin_all94.dat"
FAULTS = [
    ("CH2 hydrogens numbered from 1", in_entry(INT, "SER", r"HB3 ", "HB1 "), "PDB v3"),
    ("block starting with B", in_entry(INT, "ALA", r"(HA    H1    )04", r"\1B4"), "block"),
    ("charge off by 0.001", in_entry(INT, "ALA", r"0\.0603$", "0.0613"), "net charge"),
    ("bond reference to a later atom", in_entry(INT, "ALA", r"^(  13  O     O     10)  12", r"\1  13"),
     "not an earlier atom"),
    ("angle reference off the bond chain", in_entry(INT, "ALA", r"^(   7  HA    H1    04   6)   4", r"\1   3"),
     "bond chain"),
    ("ring closure that is no bond", in_entry(INT, "PHE", r"^  (\s*\d+)(\s*\d+)$", r"  \1   7"), "LOOP"),
    ("side chain off its rotamer", in_entry(INT, "SER", r"  65\.3000", " 180.0000"),
     "rotamer"),
    ("six-ring atom in a block of its own", in_entry(INT, "PHE", r"^(\s+\d+  CZ    CA    )R6", r"\1Z9"), "block"),
    ("fourth character B", in_entry(INT, "ASN", r"HD21", "HD2B"), "fourth character"),
    ("OXT missing in the last-residue file", in_entry(FIN, "GLY", r"OXT   O2", "HXT   H "), "heavy atoms"),
    ("terminal entry with four hydrogens on N", in_entry(ONE, "ALA", r"H3    H ", "HN3   H "), "PDB v3"),
    ("hydrogen record removed", in_file("h_add.dat", r"^CB        SER .*\n", ""), "no record"),
    ("hydrogen names out of placement order", in_file("h_add.dat", r"^(CB        ALA       3    )HB2   HB3",
                                                       r"\1HB3   HB2"), "placed"),
    ("PRO N without its type-0 record", in_file("h_add.dat", r"^N         PRO .*\n", ""), "type-0"),
    ("HIS not renamed", in_file("pdbAtName_ambZm.dat", r"^RESI      HIS .*\n", ""), "HIS must become"),
    ("terminal oxygen name missing", in_file("pdbAtName_ambZm.dat", r"^ATOM      OT2 CT  TRP .*\n", ""), "missing"),
]


def run_checker(check_main, dat):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        rc = check_main([dat])
    return rc, out.getvalue()


def run_faults(check_main, faults, reported=lambda line: "FAIL" in line):
    """The checker check_main passes dat/ and fails each fault (what, (file, edit), text
    expected on a reported line) planted in a copy of dat/."""
    failures = 0
    rc, out = run_checker(check_main, DAT)
    if rc != 0:
        print(out)
        print("FAIL: the committed files do not pass")
        failures += 1
    for what, (fname, edit), expect in faults:
        tmp = tempfile.mkdtemp(prefix="zxdat")
        try:
            for f in os.listdir(DAT):
                shutil.copy(os.path.join(DAT, f), tmp)
            path = os.path.join(tmp, fname)
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(edit(text))
            rc, out = run_checker(check_main, tmp)
            caught = rc != 0 and any(expect in line for line in out.splitlines() if reported(line))
            print("%s: %s" % ("ok  " if caught else "FAIL", what))
            if not caught:
                print(out)
                failures += 1
        finally:
            shutil.rmtree(tmp)
    print("%d passed, %d failed" % (len(faults) + 1 - failures, failures))
    return 1 if failures else 0


def main():
    return run_faults(check_model_data.main, FAULTS)


if __name__ == "__main__":
    sys.exit(main())
