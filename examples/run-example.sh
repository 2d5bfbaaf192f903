#!/usr/bin/env bash
# Runs an example job in a scratch folder: run-example.sh <zephalix binary> [example], the
# example a folder of examples/ (default ubiquitin). The output of ubiquitin goes to run/,
# that of another example to run-<example>/; among it the completed molecule
# molAllAtXYZ.pdb and the run log Tuvrak.out.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
name="${2:-ubiquitin}"
export ZEPHALIXHOME="$(dirname "$here")"
out="$here/../run"
[ "$name" = ubiquitin ] || out="$here/../run-$name"
rm -rf "$out" && mkdir -p "$out" && cd "$out"
for f in "$here/$name"/*; do
  [ "$(basename "$f")" = README.md ] || cp -L "$f" .
done
status=0
"$bin" -c 1ubq.pdb -i ZovuPar.inp || status=$?
echo "example: exit status $status, output in $(pwd)"
[ -f molAllAtXYZ.pdb ] && echo "example: molAllAtXYZ.pdb holds $(grep -c '^ATOM' molAllAtXYZ.pdb) atoms"
exit "$status"
