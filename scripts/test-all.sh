#!/bin/bash
# Installs whatever is missing, checks the layering (scripts/check-layers.py),
# builds the linux, windows, fuzz and sanitize presets and runs every test:
# native, under Wine, the fuzz targets, and the native tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when
# anything failed.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

scripts/install-deps.sh || exit 1

failed=()
# The layering first: it takes a moment and names each offending line. The
# builds and tests run even when it fails, so one run shows everything.
echo "=== check layers"
scripts/check-layers.py --strict-links || failed+=(layers)

cores=$(nproc)
# Wine tests mostly wait for windows; each has its own display and prefix,
# so more run at once than there are cores.
wine_jobs=$((cores < 4 ? 4 : cores))
((wine_jobs > 12)) && wine_jobs=12

for preset in linux windows fuzz sanitize; do
  echo "=== build $preset"
  { cmake --preset "$preset" && cmake --build --preset "$preset"; } || {
    echo "test-all: building $preset failed" >&2
    exit 1
  }
done

# The release files: the Debian package and the .zip of Glyphorama.scr.
echo "=== release files"
scripts/make-release.sh || failed+=(release)

echo "=== check every test has a time limit"
scripts/check-test-timeouts.py build/linux build/windows build/fuzz build/sanitize ||
  failed+=(timeouts)

echo "=== test linux"
ctest --preset linux -j "$cores" || failed+=(linux)
echo "=== test windows (under Wine)"
ctest --preset windows -j "$wine_jobs" || failed+=(windows)
echo "=== test fuzz"
ctest --preset fuzz -j "$cores" || failed+=(fuzz)
echo "=== test sanitize"
ctest --preset sanitize -j "$cores" || failed+=(sanitize)
echo "=== check Glyphorama.scr"
scripts/check-program.sh build/windows/bin/Glyphorama.scr || failed+=(program)

# Installing the package changes the machine (the test puts it back), so it
# runs after every other test. It needs root, as CI runs; it skips without.
echo "=== install the Debian package"
deb=$(ls -t build/linux/glyphorama_*.deb 2>/dev/null | head -1)
timeout 600 tests/package/install_test.sh "${deb:-build/linux/no-package.deb}" build/linux \
  build/linux/tests/x11/pictures/half-400x300.jpg samples/house.wmf
case $? in
  0) ;;
  77) echo "test-all: the install test was skipped (it needs root)" ;;
  *) failed+=(install) ;;
esac

if ((${#failed[@]})); then
  echo "test-all: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test-all: everything passed"
