#!/usr/bin/python3
"""Writes the two data files of the Gaussian-shell solvation model (dat/solvGSPar.dat
and dat/solvGSPar_all_amb.dat, described in tools/solvgs_files.py), then checks them.

    /usr/bin/python3 tools/gen_solvgs_data.py [--source FILE] [--dat DAT_DIR]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import solvgs_files as sf  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source", default=sf.SOURCE)
    ap.add_argument("--dat", default=os.path.join(HERE, "..", "dat"))
    args = ap.parse_args()
    try:
        text = sf.param_text(sf.param_rows_from_source(args.source))
        with open(os.path.join(args.dat, sf.PARAM_FILE), "w") as f:
            f.write(text)
        text = sf.type_text_from(args.dat)
        with open(os.path.join(args.dat, sf.TYPE_FILE), "w") as f:
            f.write(text)
    except (sf.GenError, OSError) as err:
        print("gen_solvgs_data: %s" % err, file=sys.stderr)
        return 1
    print("wrote %s and %s" % (sf.PARAM_FILE, sf.TYPE_FILE))
    return sf.report(args.dat)


if __name__ == "__main__":
    sys.exit(main())
