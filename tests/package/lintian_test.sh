#!/bin/bash
# lintian finds no error and no warning in the package; the overrides it
# honours are printed with their reasons.
#
# usage: lintian_test.sh PACKAGE
set -euo pipefail
deb=$1
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed"; exit 1; }
# lintian says on standard error that it runs as root; it still checks.
report=$(lintian --tag-display-limit 0 --show-overrides "$deb" 2>/dev/null) || true
printf '%s\n' "$report"
if grep -Eq '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings"
  exit 1
fi
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || { echo "FAIL: lintian failed"; exit 1; }
echo "PASS: lintian reports no error and no warning"
