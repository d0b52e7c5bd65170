#!/bin/bash
# Makes the Debian package of a build, as its package target does, into a
# folder of the tests' own, with the SHA256SUMS beside it.
#
# usage: make_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
