#!/usr/bin/env bash
# Runs the three example jobs with a zephalix binary and prints one checksum per output file,
# lines that carry a time (processor or wall) dropped, so that two builds can be compared:
#   tools/output_identity.sh build/zephalix > new.sums; diff old.sums new.sums
# Usage: output_identity.sh <zephalix binary> [work folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="${2:-$(mktemp -d)}"
export ZEPHALIXHOME="$here"
for ex in ubiquitin restrained annealing; do
  d="$work/$ex"
  rm -rf "$d" && mkdir -p "$d"
  for f in "$here/examples/$ex"/*; do
    [ "$(basename "$f")" = README.md ] || cp -L "$f" "$d/"
  done
  (cd "$d" && "$bin" -c 1ubq.pdb -i ZovuPar.inp >stdout.txt 2>&1) || echo "$ex: exit $?"
  (cd "$d" && for f in $(ls | sort); do
     printf '%s/%s ' "$ex" "$f"
     grep -aviE 'cpu|time\(s\)|wall|seconds|ns/day|date|elapsed' "$f" | md5sum | cut -d' ' -f1
   done)
done
