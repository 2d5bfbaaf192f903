#!/usr/bin/env bash
# Builds GROMACS from Debian's source package (apt-get source, through a deb-src line made from
# the machine's configured Debian sources; nothing else is downloaded), once per lane set, for
# the benchmark beside OpenMM (bench/dynamics/bench_vs_openmm.py --gromacs). Single thread (no
# MPI, no OpenMP), rdtscp off (so it runs on machines without the instruction), FFT from the
# bundled fftpack (the benchmark runs in vacuum without PME).
#   tools/build-gromacs.sh [prefix] [lane set ...]     default /work/gromacs-build, AVX_512 AVX2_256
# Installs into <prefix>/<lane set>/bin/gmx. Run as root or through sudo (the source line and
# the build tools); be gentle on a shared machine: JOBS=2 by default, under nice.
set -euo pipefail
prefix="${1:-/work/gromacs-build}"
shift || true
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(AVX_512 AVX2_256)
jobs="${JOBS:-2}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# A deb-src line for every configured Debian "deb" source, written once.
srcfile=/etc/apt/sources.list.d/zephalix-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -n '/^Types:/,$p' "$f" | sed 's/^Types:.*deb.*/Types: deb-src/' >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/tmp/zephalix-deb-src.list || true
    [ -s /tmp/zephalix-deb-src.list ] &&
      $SUDO cp /tmp/zephalix-deb-src.list /etc/apt/sources.list.d/zephalix-deb-src.list
  fi
  [ -s "$tmp" ] && $SUDO cp "$tmp" "$srcfile"
  rm -f "$tmp"
  $SUDO apt-get update -q
fi
bash "$(dirname "$0")/apt-install.sh" dpkg-dev cmake g++ make

mkdir -p "$prefix/src"
cd "$prefix/src"
srcdir="$(find . -maxdepth 1 -type d -name 'gromacs-2*' | head -1)"
if [ -z "$srcdir" ]; then
  apt-get source --download-only gromacs
  dpkg-source --no-check -x gromacs_*.dsc
  srcdir="$(find . -maxdepth 1 -type d -name 'gromacs-2*' | head -1)"
fi
srcdir="$(cd "$srcdir" && pwd)"

for s in "${sets[@]}"; do
  [ -x "$prefix/$s/bin/gmx" ] && { echo "build-gromacs: $s already at $prefix/$s"; continue; }
  b="$prefix/build-$s"
  cmake -S "$srcdir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix/$s" \
    -DGMX_SIMD="$s" -DGMX_USE_RDTSCP=OFF -DGMX_MPI=OFF -DGMX_THREAD_MPI=OFF -DGMX_OPENMP=OFF \
    -DGMX_GPU=OFF -DGMX_FFT_LIBRARY=fftpack -DGMX_HWLOC=OFF -DGMX_EXTERNAL_BLAS=OFF \
    -DGMX_EXTERNAL_LAPACK=OFF -DBUILD_TESTING=OFF -DGMX_BUILD_UNITTESTS=OFF \
    -DREGRESSIONTEST_DOWNLOAD=OFF -DGMX_DEVELOPER_BUILD=OFF -DGMX_BUILD_MANUAL=OFF \
    -DGMX_INSTALL_NBLIB_API=OFF -DGMXAPI=OFF -DGMX_IMD=OFF -DGMX_USE_PLUMED=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_MPI=ON -DPython3_EXECUTABLE=/usr/bin/python3
  nice -n 19 cmake --build "$b" -j "$jobs"
  nice -n 19 cmake --install "$b"
  echo "build-gromacs: $s at $prefix/$s/bin/gmx"
done
