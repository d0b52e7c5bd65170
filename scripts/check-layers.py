#!/usr/bin/env python3
# Started as "bash check-layers.py", the shell runs the next line and hands
# the script to python3; to Python that line is a string and does nothing.
"exec" "python3" "$0" "$@"
"""check-layers.py [--strict-links] [REPO]

Checks the layering of the sources against the table in HACKING.md (the rows
between its "layers:begin" and "layers:end" marks):

- every #include "..." in src/, programs/, tests/, bench/ and tools/ names a
  header of the including folder itself or of a layer its row allows;
- every #include <...> in a layer limited to the standard library names a
  standard header;
- every library made with glyph_module() or glyph_program_module() links
  only modules its row allows, and system libraries only where its row
  allows system headers;
- with --strict-links, also that each of those libraries links every module
  whose headers its own files include, and no module whose headers they
  never include.

Prints one line per fault, "path:line: ...", and exits 1 when there is any.
"""

import os
import re
import sys

ARGS = [a for a in sys.argv[1:] if a != "--strict-links"]
STRICT_LINKS = len(ARGS) < len(sys.argv) - 1
REPO = os.path.abspath(ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), ".."))
TABLE_FILE = "HACKING.md"
CHECKED_FOLDERS = ("src", "programs", "tests", "bench", "tools")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".rc", ".h.in")
# Where a quoted include is looked for after the including file's own folder,
# as the build's include paths give them: libraries, programs, tests, the
# end-to-end scenarios' driver, and the top folder (bench/...).
INCLUDE_ROOTS = ("src", "programs", "tests", "tests/e2e", "")
CMAKE_FOLDERS = ("src", "programs")

# The C++ standard library, with the C headers it keeps.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
complex concepts condition_variable coroutine deque exception execution expected
filesystem flat_map flat_set format forward_list fstream functional future
generator initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map mdspan memory memory_resource mutex new numbers numeric
optional ostream print queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span spanstream sstream stack
stacktrace stdexcept stdfloat stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h
setjmp.h signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h
uchar.h wchar.h wctype.h
""".split())

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


class Row:
    def __init__(self, name, folder, allowed, system_any, line):
        self.name = name
        self.folder = folder          # "src/platform/*/"
        self.parts = folder.strip("/").split("/")
        self.allowed = allowed        # set of layer names, or None for any
        self.system_any = system_any  # False: the standard library only
        self.line = line

    def instance(self, path):
        """The folder of this row that holds PATH ("programs/scr"), or None."""
        parts = path.split("/")
        if len(parts) <= len(self.parts):
            return None
        for want, got in zip(self.parts, parts):
            if want != "*" and want != got:
                return None
        return "/".join(parts[:len(self.parts)])

    def allowed_text(self):
        if self.allowed is None:
            return "any"
        if not self.allowed:
            return "the standard library"
        return ", ".join(sorted(self.allowed, key=LAYER_ORDER.index))


LAYER_ORDER = []


def fail_setup(message):
    print(f"check-layers: {message}", file=sys.stderr)
    sys.exit(2)


def cell_words(cell):
    return [w.strip().strip("`") for w in cell.split(",") if w.strip()]


def read_table():
    path = os.path.join(REPO, TABLE_FILE)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        fail_setup(f"cannot read {TABLE_FILE}: {e.strerror}")
    try:
        begin = next(i for i, l in enumerate(lines) if "layers:begin" in l)
        end = next(i for i, l in enumerate(lines) if "layers:end" in l)
    except StopIteration:
        fail_setup(f"{TABLE_FILE} has no layers:begin / layers:end marks")
    rows = []
    for number in range(begin + 1, end):
        text = lines[number].strip()
        if not text.startswith("|"):
            continue
        cells = [c.strip() for c in text.strip("|").split("|")]
        if len(cells) < 4 or cells[0].lower() == "layer" or set(cells[0]) <= set("-: "):
            continue
        name, folder, may_include, system = cells[:4]
        folder = folder.strip("`")
        if not folder.endswith("/"):
            fail_setup(f"{TABLE_FILE}:{number + 1}: folder {folder!r} must end in /")
        if may_include.lower() == "any":
            allowed = None
        elif may_include in ("-", "—", ""):
            allowed = set()
        else:
            allowed = set(cell_words(may_include))
        rows.append(Row(name, folder, allowed, system.lower() == "any", number + 1))
        LAYER_ORDER.append(name)
    if not rows:
        fail_setup(f"{TABLE_FILE} has no rows between its layers marks")
    for row in rows:
        for name in row.allowed or ():
            if name not in LAYER_ORDER:
                fail_setup(f"{TABLE_FILE}:{row.line}: unknown layer {name!r}")
    return rows


def place(rows, path):
    """(row, instance) of the most specific row holding PATH, or (None, None)."""
    best = (None, None)
    for row in rows:
        instance = row.instance(path)
        if instance and (best[0] is None or len(row.parts) > len(best[0].parts)):
            best = (row, instance)
    return best


def exists(relative):
    return os.path.isfile(os.path.join(REPO, relative))


def resolve(including, header):
    """The repository path of HEADER included from INCLUDING, the list of
    other candidates when it is ambiguous, and whether it is generated."""
    own = os.path.normpath(os.path.join(os.path.dirname(including), header))
    if not own.startswith("..") and exists(own):
        return own, [], False
    found = []
    for root in INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(root, header))
        if not candidate.startswith("..") and exists(candidate) and candidate not in found:
            found.append(candidate)
    if found:
        return found[0], found[1:], False
    # A header the build makes with configure_file() from NAME.in in the
    # including folder or one above it.
    folder = os.path.dirname(including)
    while folder:
        candidate = os.path.normpath(os.path.join(folder, header))
        if exists(candidate + ".in"):
            return candidate, [], True
        folder = os.path.dirname(folder)
    return None, [], False


def source_files():
    for top in CHECKED_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(REPO, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), REPO)


def read_lines(path):
    with open(os.path.join(REPO, path), encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def check_includes(rows, faults):
    """Checks every include; returns {file: set of the header paths it may
    include and does}."""
    included = {}
    for path in source_files():
        row, instance = place(rows, path)
        if row is None:
            faults.append(f"{path}:1: lies in no layer of {TABLE_FILE}")
            continue
        headers = included.setdefault(path, set())
        # "program programs/scr", "platform implementation src/platform/posix"
        who = f"{row.name} {instance}" if "*" in row.folder else row.name
        for number, text in enumerate(read_lines(path), 1):
            match = INCLUDE_LINE.match(text)
            if not match:
                continue
            quoted, angled = match.groups()
            where = f"{path}:{number}"
            if angled is not None:
                if not row.system_any and angled not in STANDARD_HEADERS:
                    faults.append(f"{where}: {who} may not include <{angled}> "
                                  f"(allowed: the standard library)")
                continue
            target, others, _ = resolve(path, quoted)
            if target is None:
                faults.append(f'{where}: {who} includes "{quoted}", which no include '
                              f'root holds (roots: its own folder, '
                              f'{", ".join(r + "/" if r else "the top folder" for r in INCLUDE_ROOTS)})')
                continue
            if others:
                faults.append(f'{where}: "{quoted}" is ambiguous: {", ".join([target] + others)}')
                continue
            target_row, target_instance = place(rows, target)
            if target_instance != instance and row.allowed is not None and \
                    (target_row is None or target_row.name not in row.allowed):
                faults.append(f'{where}: {who} may not include "{quoted}" '
                              f"(allowed: {row.allowed_text()})")
                continue
            headers.add(target)
    return included


CMAKE_CALL = re.compile(r"\bglyph_(program_)?module\s*\(([^)]*)\)")


def read_modules():
    """{name: (folder, [deps], cmake file, line)} of every glyph_module()."""
    modules = {}
    for top in CMAKE_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(REPO, top)):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            cmake = os.path.relpath(os.path.join(folder, "CMakeLists.txt"), REPO)
            text = "\n".join(l.split("#", 1)[0] for l in read_lines(cmake))
            for call in CMAKE_CALL.finditer(text):
                words = call.group(2).split()
                if len(words) < 2 or "$" in words[0] or "$" in words[1]:
                    continue
                line = text.count("\n", 0, call.start()) + 1
                module_folder = os.path.normpath(os.path.join(os.path.dirname(cmake), words[1]))
                modules[words[0]] = (module_folder, [w for w in words[2:] if "$" not in w],
                                     cmake, line)
    return modules


def check_links(rows, included, faults):
    modules = read_modules()
    owner = {folder: name for name, (folder, _, _, _) in modules.items()}

    def closure(name, seen=None):
        seen = set() if seen is None else seen
        for dep in modules[name][1]:
            if dep in modules and dep not in seen:
                seen.add(dep)
                closure(dep, seen)
        return seen

    for name, (folder, deps, cmake, line) in sorted(modules.items(), key=lambda m: m[1][2:]):
        where = f"{cmake}:{line}"
        row, instance = place(rows, folder + "/")
        if row is None:
            faults.append(f"{where}: {name} lies in {folder}/, which no layer holds")
            continue
        # The modules whose headers this module's own files include.
        uses = set()
        for path, headers in included.items():
            if os.path.dirname(path) != folder:
                continue
            for header in headers:
                used = owner.get(os.path.dirname(header))
                if used and used != name:
                    uses.add(used)
        for dep in deps:
            if dep not in modules:
                if not row.system_any:
                    faults.append(f"{where}: {name} ({row.name}) may not link {dep} "
                                  f"(allowed: the standard library)")
                continue
            dep_row, dep_instance = place(rows, modules[dep][0] + "/")
            if dep_instance != instance and row.allowed is not None and \
                    (dep_row is None or dep_row.name not in row.allowed):
                faults.append(f"{where}: {name} ({row.name}) may not link {dep} "
                              f"(allowed: {row.allowed_text()})")
            elif STRICT_LINKS and dep not in uses:
                faults.append(f"{where}: {name} links {dep}, whose headers it never includes")
        for used in sorted(uses - closure(name) if STRICT_LINKS else ()):
            faults.append(f"{where}: {name} includes headers of {used} but does not link it")


def main():
    rows = read_table()
    faults = []
    included = check_includes(rows, faults)
    check_links(rows, included, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s); the rules are in {TABLE_FILE}",
              file=sys.stderr)
        return 1
    print(f"check-layers: every include and link follows {TABLE_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
