#!/usr/bin/env python3
"""check-test-timeouts.py BUILD_DIR...

Lists the CTest tests of each build folder that have no TIMEOUT property
and exits 1 when there is any: without one, CTest lets a test that hangs
run for its default of 1500 seconds, and CI's whole budget goes to it.
Give it with set_tests_properties(... TIMEOUT s), or through
glyph_unit_tests(), which gives every case of a GoogleTest program one.
"""
import json
import subprocess
import sys


def tests_without_timeout(build):
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                            check=True, capture_output=True, text=True).stdout
    tests = json.loads(listed).get("tests", [])
    return [t["name"] for t in tests
            if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]


def main(builds):
    if not builds:
        print(__doc__, file=sys.stderr)
        return 2
    missing = False
    for build in builds:
        for name in tests_without_timeout(build):
            print(f"{build}: {name} has no TIMEOUT", file=sys.stderr)
            missing = True
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
