# Helpers over a Debian package's fields, sourced by the package tests.

# The package names of a relation field (Depends, Recommends), one a line:
# every alternative, without versions or architectures.
relation_names() {
  tr ',|' '\n\n' <<<"$1" | sed -E 's/^[[:space:]]*//; s/[[:space:](:].*$//' | sed '/^$/d'
}

# The packages of this machine that hold a library of that name, one a line.
packages_holding() {
  dpkg -S "*/$1" 2>/dev/null | sed -E 's/^([^:,]+).*/\1/' | sort -u
}
