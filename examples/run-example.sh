#!/usr/bin/env bash
# Runs an example job in a scratch folder: `run-example.sh <program> [example]` runs
# examples/<example>/ (default ubiquitin) in run/ (ubiquitin) or run-<example>/; the folder
# holds its output, among it the completed molecule molAllAtXYZ.pdb and the run log Tuvrak.out.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
name="${2:-ubiquitin}"
export ZEPHALIXHOME="$(dirname "$here")"
out="$here/../run"
[ "$name" = ubiquitin ] || out="$here/../run-$name"
rm -rf "$out" && mkdir -p "$out" && cd "$out"
cp "$here/ubiquitin/1ubq.pdb" "$here/$name/"*.inp .
status=0
"$bin" -c 1ubq.pdb -i ZovuPar.inp || status=$?
echo "example: exit status $status, output in $(pwd)"
[ -f molAllAtXYZ.pdb ] && echo "example: molAllAtXYZ.pdb holds $(grep -c '^ATOM' molAllAtXYZ.pdb) atoms"
exit "$status"
