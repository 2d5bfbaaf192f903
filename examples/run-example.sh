#!/usr/bin/env bash
# Runs the example job in a scratch folder: examples/run/ holds its output.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
export ZEPHALIXHOME="$(dirname "$here")"
out="$here/../run"
rm -rf "$out" && mkdir -p "$out" && cd "$out"
touch ZovuPar.inp
"$bin"
echo "example: exit status $?, output in $(pwd)"
