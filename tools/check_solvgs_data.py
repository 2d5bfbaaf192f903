#!/usr/bin/python3
"""Checks the Gaussian-shell data files of dat/ (solvGSPar.dat, solvGSPar_all_amb.dat):

- the parameter file holds 30 rows with distinct type names and sound values, and
  writing its rows again gives the file as it stands (layout and header);
- every heavy atom of every residue-library entry finds, by the program's key order,
  the row of its type; the isolated ion finds none;
- the type table is what the generator writes from the committed library and
  parameter file;
- with the source package installed, the parameter file is what the generator writes
  from the source (skipped otherwise: CI needs only dat/).

    /usr/bin/python3 tools/check_solvgs_data.py [DAT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_solvgs_data as gen  # noqa: E402


def read_type_table(path):
    """{(atom, tag, res): (row, type name)} by the program's columns, and the line count."""
    table, n = {}, 0
    for line in gen.table_lines(path, 28):
        n += 1
        key = (line[0:4].rstrip(), line[6:10], line[10:14].rstrip())
        table[key] = (gen.mf._int(line[19:21]), line[23:27].rstrip())
    return table, n


def check(dat_dir):
    errors = []
    param_path = os.path.join(dat_dir, gen.PARAM_FILE)
    type_path = os.path.join(dat_dir, gen.TYPE_FILE)
    try:
        rows = gen.read_param_file(param_path)
    except gen.GenError as err:
        return [str(err) + " (layout (a4,6x,5f8.3))"]
    names = [r[0] for r in rows]
    if len(rows) != gen.ROWS_MAX:
        errors.append("%s: %d rows, expected %d" % (gen.PARAM_FILE, len(rows), gen.ROWS_MAX))
    if len(set(names)) != len(names):
        errors.append("%s: repeated type names" % gen.PARAM_FILE)
    for name, v, dg_ref, dg_free, lam, ra in rows:
        if v < 0 or lam <= 0 or ra <= 0 or dg_ref > 2 or dg_free > 2:
            errors.append("%s: row %s out of range" % (gen.PARAM_FILE, name))
    with open(param_path) as f:
        if f.read() != gen.param_text(rows):
            errors.append("%s: not in the generator's layout (rewriting its rows differs)" %
                          gen.PARAM_FILE)

    table, nlines = read_type_table(type_path)
    if nlines > gen.TYPE_LINES_MAX:
        errors.append("%s: %d lines, the program reads %d" % (gen.TYPE_FILE, nlines, gen.TYPE_LINES_MAX))
    for key, (row, tname) in table.items():
        if not 1 <= row <= len(rows) or names[row - 1] != tname:
            errors.append("%s: %s row %d is not %s" % (gen.TYPE_FILE, key, row, tname))
    try:
        types = gen.library_types(dat_dir)
    except gen.GenError as err:
        return errors + [str(err)]
    for (form, res, atom), t in sorted(types.items()):
        got = gen.lookup(table, atom, gen.TAGS[form], res)
        row = got[0] if got else 0
        if (t is None) != (got is None) or (t is not None and names[row - 1:row] != [t]):
            errors.append("%s: %s %s %s finds %s, its type is %s" % (gen.TYPE_FILE, form, res, atom, got, t))

    try:
        with open(type_path) as f:
            if f.read() != gen.type_text_from(dat_dir):
                errors.append("%s differs from what the generator writes from dat/" % gen.TYPE_FILE)
    except gen.GenError as err:
        errors.append(str(err))

    if os.path.exists(gen.SOURCE):
        with open(param_path) as f:
            if f.read() != gen.param_text(gen.param_rows_from_source(gen.SOURCE)):
                errors.append("%s differs from what the generator writes from %s" % (gen.PARAM_FILE, gen.SOURCE))
    else:
        print("check_solvgs_data: %s not installed; the parameter file is checked by content" % gen.SOURCE)
    return errors


def main(argv):
    dat_dir = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dat")
    errors = check(dat_dir)
    for e in errors:
        print("check_solvgs_data: " + e)
    if not errors:
        print("check_solvgs_data: %s and %s are sound" % (gen.PARAM_FILE, gen.TYPE_FILE))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
