#!/usr/bin/env python3
"""Times glyphorama-art against other picture-to-text converters.

One run, the same pictures for every converter: each command runs as a whole
process with its output thrown away, several times in turn, and the table
gives the median wall time, the median CPU time (user + system, which shows
the use of threads), the peak resident memory, and the ratio to libjpeg-turbo's
own djpeg decoding the same JPEG at the smallest 1/8 step that still gives at
least as many pixels across as there are columns. No converter that decodes
the whole file can beat that floor by much.

The pictures are made here by ImageMagick with fixed seeds, so every run of
every machine times the same files. The peers are Debian packages, installed
here when missing (as root only).

Not a test: the targets at the end are measured and reported, never asserted.
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field

COLUMNS = 640
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(BENCH_DIR))
DEFAULT_ART = os.path.join(SOURCE_DIR, "build", "linux", "bin", "glyphorama-art")
DEFAULT_PICTURES = os.path.join(SOURCE_DIR, "build", "linux", "bench", "peer-pictures")

# Command -> Debian package that brings it.
PEER_PACKAGES = {
    "jp2a": "jp2a",
    "chafa": "chafa",
    "img2txt": "caca-utils",
    "djpeg": "libjpeg-turbo-progs",
    "convert": "imagemagick",
    "heif-convert": "libheif-examples",
    "time": "time",
}
TIME = "/usr/bin/time"  # GNU time, for the peak memory of each run

# Over this a run counts as failed: no converter needs that long here.
RUN_TIMEOUT_SECONDS = 300


@dataclass
class Picture:
    name: str
    file: str
    width: int
    height: int
    is_jpeg: bool
    is_large: bool
    recipe: list  # ImageMagick arguments before the output file
    kind: str = ""  # the file's extension: which converters read it


def pictures_in(folder):
    """The bench's pictures: photo-like plasma with noise, so that the files are
    about as large as photographs of their size. Large ones are noise sampled up
    from a smaller plasma, which keeps making them fast and within
    ImageMagick's default resource policy."""
    def plasma(seed, size, noise):
        return ["-seed", str(seed), "-size", size, "plasma:fractal",
                "-attenuate", str(noise), "+noise", "Gaussian"]
    photo = ["-sampling-factor", "2x2", "-quality", "90"]
    large_base = plasma(3, "2500x1600", 0.6) + ["-sample", "12500x8000!"]
    twenty = (["-seed", "2", "-size", "2736x1824", "plasma:fractal",
               "-resize", "5472x3648!", "-attenuate", "0.5", "+noise", "Gaussian"])
    screen = plasma(1, "1920x1080", 0.3)
    return [
        Picture("screen 1920x1080 baseline", "screen-1920x1080.jpg", 1920, 1080, True, False,
                screen + photo + ["-interlace", "none"]),
        Picture("20 MP baseline", "photo-5472x3648.jpg", 5472, 3648, True, False,
                twenty + photo + ["-interlace", "none"]),
        Picture("20 MP progressive", "photo-5472x3648-progressive.jpg", 5472, 3648, True, False,
                twenty + photo + ["-interlace", "JPEG"]),
        Picture("100 MP baseline", "huge-12500x8000.jpg", 12500, 8000, True, True,
                large_base + photo + ["-interlace", "none"]),
        Picture("100 MP progressive", "huge-12500x8000-progressive.jpg", 12500, 8000, True, True,
                large_base + photo + ["-interlace", "JPEG"]),
        Picture("screen 1920x1080 GIF", "screen-1920x1080.gif", 1920, 1080, False, False,
                screen + ["-colors", "256"]),
        Picture("screen 1920x1080 BMP", "screen-1920x1080.bmp", 1920, 1080, False, False,
                screen + ["-type", "TrueColor", "BMP3:"]),
        Picture("screen 1920x1080 PNG", "screen-1920x1080.png", 1920, 1080, False, False,
                screen + ["-type", "TrueColor"], "png"),
        # A phone's 12 megapixels (4032 x 3024), as HEVC in HEIF.
        Picture("12 MP HEIC", "photo-4032x3024.heic", 4032, 3024, False, False,
                ["-seed", "4", "-size", "2016x1512", "plasma:fractal", "-resize", "4032x3024!",
                 "-attenuate", "0.3", "+noise", "Gaussian", "-quality", "85"], "heic"),
    ]


def make_pictures(folder, pictures):
    os.makedirs(folder, exist_ok=True)
    for picture in pictures:
        path = os.path.join(folder, picture.file)
        if os.path.exists(path):
            continue
        args = list(picture.recipe)
        # A format prefix such as BMP3: goes onto the output file name.
        prefix = args.pop() if args and args[-1].endswith(":") else ""
        print(f"making {picture.file} ...", file=sys.stderr, flush=True)
        # The format follows the name's ending, so the unfinished file keeps it.
        partial = os.path.join(folder, "unfinished-" + picture.file)
        subprocess.run(["convert"] + args + [prefix + partial], check=True)
        os.replace(partial, path)


def install_missing_peers():
    """Installs the peers that are missing; returns the commands still missing."""
    missing = [command for command in PEER_PACKAGES if not installed(command)]
    if not missing:
        return []
    packages = sorted({PEER_PACKAGES[command] for command in missing})
    if os.geteuid() != 0:
        print(f"not root, so not installing {' '.join(packages)}", file=sys.stderr)
    else:
        install = ["apt-get", "install", "-y", "--no-install-recommends"] + packages
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        if subprocess.run(install, env=env, stdout=subprocess.DEVNULL).returncode != 0:
            # The package lists may be missing or old on a fresh machine.
            subprocess.run(["apt-get", "update"], env=env, stdout=subprocess.DEVNULL)
            subprocess.run(install, env=env, stdout=subprocess.DEVNULL)
    return [command for command in PEER_PACKAGES if not installed(command)]


def installed(command):
    # The shell's own time keyword is no help: the peak needs GNU time.
    return os.access(TIME, os.X_OK) if command == "time" else shutil.which(command) is not None


def floor_scale(width, columns=COLUMNS):
    """The smallest M (of M/8) that scales the width to at least the columns."""
    for eighths in range(1, 17):
        if math.ceil(width * eighths / 8) >= columns:
            return eighths
    return 16


@dataclass
class Converter:
    name: str
    command: list  # the picture's path replaces PATH, or is appended
    reads: callable = lambda picture: True  # kinds it is known to read

    def on(self, path):
        if PATH not in self.command:
            return self.command + [path]
        return [path if word == PATH else word for word in self.command]


PATH = "{picture}"
# heif-convert writes a file and nothing else; it goes here.
HEIF_OUTPUT = os.path.join(tempfile.gettempdir(), "peers-bench-heif-convert.png")


def converters(art, floor_eighths):
    scale = f"{floor_eighths}/8"
    jpeg_only = lambda picture: picture.is_jpeg
    found = []
    if art:
        found.append(Converter("glyphorama-art", [art, "--columns", str(COLUMNS)]))
    if shutil.which("jp2a"):
        # jp2a reads JPEG and PNG only.
        found.append(Converter("jp2a", ["jp2a", f"--width={COLUMNS}"],
                               lambda picture: picture.is_jpeg or picture.kind == "png"))
    if shutil.which("chafa"):
        found.append(Converter("chafa", ["chafa", "--format=symbols", "--colors=none",
                                         f"--size={COLUMNS}", "--animate=off"]))
    if shutil.which("img2txt"):
        found.append(Converter("img2txt", ["img2txt", "-W", str(COLUMNS), "-f", "utf8"]))
    if shutil.which("djpeg"):
        found.append(Converter(f"djpeg -scale {scale}",
                               ["djpeg", "-scale", scale], jpeg_only))
        found.append(Converter(f"djpeg -scale {scale} -grayscale",
                               ["djpeg", "-scale", scale, "-grayscale"],
                               jpeg_only))
    newer = lambda picture: picture.kind in ("png", "heic")
    if shutil.which("convert"):
        # ImageMagick's decode, reduction to the art's width and grey, the
        # least a general converter does for grey art of these kinds.
        found.append(Converter(f"convert -resize {COLUMNS}x grey",
                               ["convert", PATH, "-resize", f"{COLUMNS}x",
                                "-colorspace", "Gray", "pgm:-"], newer))
    if shutil.which("heif-convert"):
        # libheif's own tool, the whole picture to a PNG file.
        found.append(Converter("heif-convert to PNG", ["heif-convert", PATH, HEIF_OUTPUT],
                               lambda picture: picture.kind == "heic"))
    return found


@dataclass
class Run:
    seconds: float
    cpu_seconds: float
    peak_kb: int
    ok: bool
    output_bytes: int = 0
    error: str = ""


def run_once(command, keep_output=False):
    """Runs one whole process, output to /dev/null (or a file when checked).

    The peak comes from GNU time: a child's maximum resident set size keeps the
    size of the process it was forked from, so a child forked from this Python
    process would report no less than Python's own size. time is small."""
    with tempfile.TemporaryFile() as errors, tempfile.NamedTemporaryFile() as peak, \
            (tempfile.TemporaryFile() if keep_output else open(os.devnull, "wb")) as output:
        timed = [TIME, "-f", "%M", "-o", peak.name] + command
        started = time.perf_counter()
        child = subprocess.Popen(timed, stdin=subprocess.DEVNULL, stdout=output, stderr=errors)
        timer = threading.Timer(RUN_TIMEOUT_SECONDS, child.kill)
        timer.start()
        # The usage of time's process includes that of the command it waited for.
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - started
        timer.cancel()
        child.returncode = os.waitstatus_to_exitcode(status)
        errors.seek(0)
        message = errors.read(400).decode(errors="replace").strip()
        size = output.tell() if keep_output else 0
        peak_kb = peak_of(peak.name)
    return Run(seconds, usage.ru_utime + usage.ru_stime, peak_kb,
               child.returncode == 0, size, message)


def peak_of(report):
    """The last line of time's report is the peak; lines before it say why the
    command failed, when it did."""
    with open(report) as lines:
        last = lines.read().strip().splitlines()[-1:] or ["0"]
    return int(last[0]) if last[0].isdigit() else 0


@dataclass
class Result:
    converter: str
    picture: Picture
    runs: list = field(default_factory=list)
    failure: str = ""

    @property
    def seconds(self):
        return statistics.median(run.seconds for run in self.runs)

    @property
    def fastest(self):
        return min(run.seconds for run in self.runs)

    @property
    def cpu_seconds(self):
        return statistics.median(run.cpu_seconds for run in self.runs)

    @property
    def peak_mb(self):
        return max(run.peak_kb for run in self.runs) / 1024


def measure(picture, path, found, runs):
    """A first run checks that each converter reads the picture (and warms the
    page cache); then the converters take turns, so that a slow drift of the
    machine falls on all of them alike."""
    results = []
    for converter in found:
        result = Result(converter.name, picture)
        if not converter.reads(picture):
            result.failure = "does not read this kind"
        else:
            first = run_once(converter.on(path), keep_output=True)
            wrote_file = converter.name.startswith("heif-convert")
            if not first.ok or (first.output_bytes == 0 and not wrote_file):
                result.failure = f"failed: {first.error.splitlines()[0] if first.error else 'no output'}"
        results.append(result)
    for _ in range(runs):
        for converter, result in zip(found, results):
            if result.failure:
                continue
            run = run_once(converter.on(path))
            if not run.ok:
                result.failure = f"failed: {run.error.splitlines()[0] if run.error else 'exit code'}"
                result.runs = []
                continue
            result.runs.append(run)
    return results


def floor_of(results):
    """The colour djpeg run, which every other figure of a picture is set against."""
    return next((r for r in results if r.converter.startswith("djpeg") and
                 "-grayscale" not in r.converter and r.runs), None)


def print_table(all_results):
    header = (f"{'picture':<28} {'converter':<28} {'median ms':>10} {'min ms':>8} "
              f"{'cpu ms':>9} {'peak MB':>8} {'x djpeg':>8}")
    print(header)
    print("-" * len(header))
    for results in all_results:
        floor = floor_of(results)
        for result in results:
            picture = result.picture.name
            if not result.runs:
                print(f"{picture:<28} {result.converter:<28} {result.failure}")
                continue
            ratio = f"{result.seconds / floor.seconds:8.2f}" if floor else f"{'-':>8}"
            print(f"{picture:<28} {result.converter:<28} {result.seconds * 1000:10.1f} "
                  f"{result.fastest * 1000:8.1f} {result.cpu_seconds * 1000:9.1f} "
                  f"{result.peak_mb:8.1f} {ratio}")
        print()


def find(results, name):
    return next((r for r in results if r.converter == name and r.runs), None)


def print_targets(all_results, art_present):
    """The speed and memory targets, each as measured in this run."""
    by_picture = {results[0].picture.name: results for results in all_results if results}
    print("Targets (measured in this run, not asserted):")
    if not art_present:
        print("  glyphorama-art absent: no target measured")
        return

    def verdict(ok):
        return "met" if ok else "MISSED"

    twenty = by_picture.get("20 MP baseline", [])
    art, floor, jp2a = find(twenty, "glyphorama-art"), floor_of(twenty), find(twenty, "jp2a")
    if art and floor:
        ratio = art.seconds / floor.seconds
        print(f"  20 MP baseline, within 1.3x djpeg: {ratio:.2f}x -> {verdict(ratio <= 1.3)}")
    else:
        print("  20 MP baseline, within 1.3x djpeg: not measured")
    if art and jp2a:
        speedup = jp2a.seconds / art.seconds
        print(f"  20 MP baseline, 2x faster than jp2a: {speedup:.2f}x -> {verdict(speedup >= 2)}")
    else:
        print("  20 MP baseline, 2x faster than jp2a: not measured")

    screen = by_picture.get("screen 1920x1080 baseline", [])
    art, floor = find(screen, "glyphorama-art"), floor_of(screen)
    if art and floor:
        ratio = art.seconds / floor.seconds
        print(f"  1920x1080, within 1.5x djpeg: {ratio:.2f}x -> {verdict(ratio <= 1.5)}")
    else:
        print("  1920x1080, within 1.5x djpeg: not measured")
    peers = [r for r in screen if r.runs and r.converter in ("jp2a", "chafa", "img2txt")]
    if art and peers:
        fastest = min(peers, key=lambda r: r.seconds)
        print(f"  1920x1080, faster than every peer: fastest peer {fastest.converter} "
              f"{fastest.seconds * 1000:.1f} ms vs {art.seconds * 1000:.1f} ms -> "
              f"{verdict(art.seconds < fastest.seconds)}")
    else:
        print("  1920x1080, faster than every peer: not measured")

    png = by_picture.get("screen 1920x1080 PNG", [])
    art, chafa = find(png, "glyphorama-art"), find(png, "chafa")
    if art and chafa:
        print(f"  1920x1080 PNG, faster than chafa: {chafa.seconds * 1000:.1f} ms vs "
              f"{art.seconds * 1000:.1f} ms ({chafa.seconds / art.seconds:.2f}x) -> "
              f"{verdict(art.seconds < chafa.seconds)}")
    else:
        print("  1920x1080 PNG, faster than chafa: not measured")
    heic = by_picture.get("12 MP HEIC", [])
    art, heif = find(heic, "glyphorama-art"), find(heic, "heif-convert to PNG")
    if art and heif:
        ratio = art.seconds / heif.seconds
        print(f"  12 MP HEIC, within 1.5x heif-convert: {ratio:.2f}x -> {verdict(ratio <= 1.5)}; "
              f"peak {art.peak_mb:.1f} MB vs {heif.peak_mb:.1f} MB -> "
              f"{verdict(art.peak_mb < heif.peak_mb)}")
    else:
        print("  12 MP HEIC, within 1.5x heif-convert and less memory: not measured")

    huge = find(by_picture.get("100 MP baseline", []), "glyphorama-art")
    if huge:
        print(f"  100 MP baseline, peak under 64 MB: {huge.peak_mb:.1f} MB -> "
              f"{verdict(huge.peak_mb < 64)}")
    else:
        print("  100 MP baseline, peak under 64 MB: not measured")
    progressive = find(by_picture.get("100 MP progressive", []), "glyphorama-art")
    if progressive:
        print(f"  100 MP progressive, peak (bounded, stated): {progressive.peak_mb:.1f} MB")
    else:
        print("  100 MP progressive, peak: not measured")


def resolve_art(option):
    path = option or os.environ.get("GLYPHORAMA_ART") or DEFAULT_ART
    if os.path.isfile(path) and os.access(path, os.X_OK):
        return os.path.abspath(path)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--art", help="glyphorama-art to time (default: $GLYPHORAMA_ART, "
                        "else build/linux/bin/glyphorama-art)")
    parser.add_argument("--pictures", default=DEFAULT_PICTURES,
                        help="folder for the bench's pictures (made when missing)")
    parser.add_argument("--runs", type=int, default=7, help="timed runs of each converter")
    parser.add_argument("--large-runs", type=int, default=3,
                        help="timed runs on the 100-megapixel pictures")
    parser.add_argument("--only", help="time only the pictures whose name contains this")
    options = parser.parse_args()

    missing = install_missing_peers()
    if "time" in missing:
        sys.exit(f"{TIME} (GNU time) is missing: it measures the peak memory")
    art = resolve_art(options.art)
    pictures = pictures_in(options.pictures)
    if options.only:
        pictures = [p for p in pictures if options.only.lower() in p.name.lower()]
    make_pictures(options.pictures, pictures)

    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    print(f"Cores: {os.cpu_count()} (usable by this process: {len(os.sched_getaffinity(0))}); "
          f"load average at the start: {load}")
    print(f"Columns: {COLUMNS}; output to /dev/null; median of {options.runs} runs "
          f"({options.large_runs} on 100-megapixel pictures) after one unmeasured run; "
          f"peak MB is the largest maximum resident set size of those runs;")
    print("cpu ms is the median user + system time (above the wall time when threads work); "
          "x djpeg is the median over djpeg's median on the same picture")
    if art:
        print(f"glyphorama-art: {art}")
    else:
        print("glyphorama-art: absent (build it, or give --art or GLYPHORAMA_ART); "
              "timing the peers alone")
    if missing:
        print(f"Missing peers: {' '.join(missing)}")
    print()
    for picture in pictures:
        size = os.path.getsize(os.path.join(options.pictures, picture.file))
        print(f"  {picture.name:<28} {picture.file:<36} {picture.width}x{picture.height}, "
              f"{size / 1e6:.1f} MB")
    print()

    all_results = []
    for picture in pictures:
        found = converters(art, floor_scale(picture.width))
        runs = options.large_runs if picture.is_large else options.runs
        print(f"timing {picture.name} ...", file=sys.stderr, flush=True)
        all_results.append(measure(picture, os.path.join(options.pictures, picture.file),
                                   found, runs))
    launch = statistics.median(run_once(["true"]).seconds for _ in range(21))
    print(f"Starting a process under GNU time (true): {launch * 1000:.1f} ms, "
          f"included in every figure")
    print()
    print_table(all_results)
    print_targets(all_results, art is not None)


if __name__ == "__main__":
    main()
