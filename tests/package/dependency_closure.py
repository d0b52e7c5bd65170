#!/usr/bin/env python3
"""Prints the installed packages a minimal Debian system made for a package
would hold: every Essential package, the package's own dependencies, and
everything those depend on (Depends and Pre-Depends), one name a line.

usage: dependency_closure.py 'DEPENDS FIELD'

Each dependency is resolved among the installed packages, as apt would have
chosen on this machine: of alternatives the first one installed, a virtual
name by an installed package that provides it. A dependency that nothing
installed satisfies is an error: the closure would not be the package's.
"""
import re
import subprocess
import sys

FIELDS = ["Package", "Status", "Essential", "Provides", "Pre-Depends", "Depends"]


def installed_packages():
    query = "\t".join("${%s}" % field for field in FIELDS) + "\n"
    lines = subprocess.run(["dpkg-query", "-W", "-f", query], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    packages = {}
    for line in lines:
        record = dict(zip(FIELDS, line.split("\t")))
        if record["Status"].split()[-1] == "installed":
            packages[record["Package"]] = record
    return packages


def names(field):
    """The alternatives of each dependency of a field, without versions or
    architecture qualifiers."""
    for dependency in filter(None, (d.strip() for d in field.split(","))):
        yield [re.split(r"[\s(:]", choice.strip(), maxsplit=1)[0]
               for choice in dependency.split("|")]


def resolve(alternatives, packages, providers):
    for name in alternatives:
        if name in packages:
            return name
        if name in providers:
            return providers[name]
    return None


def main():
    packages = installed_packages()
    providers = {}
    for name, record in packages.items():
        for provided in names(record["Provides"]):
            providers.setdefault(provided[0], name)
    wanted = [[name] for name, record in packages.items() if record["Essential"] == "yes"]
    wanted += list(names(sys.argv[1]))
    closure = set()
    while wanted:
        alternatives = wanted.pop()
        name = resolve(alternatives, packages, providers)
        if name is None:
            sys.exit("dependency_closure: nothing installed gives " + " | ".join(alternatives))
        if name in closure:
            continue
        closure.add(name)
        record = packages[name]
        wanted += list(names(record["Pre-Depends"])) + list(names(record["Depends"]))
    print("\n".join(sorted(closure)))


if __name__ == "__main__":
    main()
