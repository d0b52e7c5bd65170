#!/usr/bin/python3
"""How truly glyphorama-art's text and its peers' show a picture in a terminal.

Every converter's text is drawn as a terminal draws it (the face fontconfig
gives for "monospace", DejaVu Sans Mono by this bench's own fontconfig
file, at 15 pixels: 9 x 18 cells) in a light and a dark terminal, and scored
against the picture:

- cell-ink r: the Pearson correlation between each drawn cell's mean
  luminance and the picture reduced to the same grid of cells;
- SSIM: the structural similarity of the drawn screen and the picture
  scaled to the same pixels, both blurred by about a cell's width first
  (so that a glyph's own strokes are not held against it, only what the
  eye sees from a reading distance);
- shape: how much taller (+) or flatter (-) the drawn art is than the
  picture, in per cent.

The photos are scikit-image's sample pictures (Debian's python3-skimage,
photographs none of us made); the bench makes a low-contrast granite, line
art and a portrait-shaped picture with ImageMagick. Every picture is given
to every converter as the same JPEG.

Not a test: the goals at the end are measured and reported, never asserted.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

import numpy as np
from PIL import Image
from scipy.ndimage import gaussian_filter
from skimage.metrics import structural_similarity

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_drawing import Terminal, luminance  # noqa: E402

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(BENCH_DIR))
DEFAULT_ART = os.path.join(SOURCE_DIR, "build", "linux", "bin", "glyphorama-art")
DEFAULT_PICTURES = os.path.join(SOURCE_DIR, "build", "linux", "bench", "quality-pictures")
SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data"

PHOTOS = ["astronaut.png", "camera.png", "chelsea.png", "coffee.png", "rocket.jpg",
          "motorcycle_left.png", "hubble_deep_field.jpg"]
# Pictures made here: (name, ImageMagick arguments before the output file).
MADE = [
    # Greys spanning about five levels, as a polished stone photographed flat.
    ("granite", ["-seed", "11", "-size", "640x480", "plasma:fractal", "-colorspace", "gray",
                 "-attenuate", "0.4", "+noise", "Gaussian", "-blur", "0x1.5",
                 "-auto-level", "+level", "48.5%,50.5%"]),
    ("line-art", ["-size", "800x600", "xc:white", "-fill", "none", "-stroke", "black",
                  "-strokewidth", "4",
                  "-draw", "circle 400,300 400,80",
                  "-draw", "line 40,40 760,560",
                  "-draw", "line 40,560 760,40",
                  "-draw", "rectangle 90,380 300,540",
                  "-draw", "polyline 480,520 560,380 640,520 720,380",
                  "-strokewidth", "2", "-draw", "line 60,300 740,300",
                  "-draw", "line 400,20 400,580"]),
    ("portrait", ["-size", "450x800", "radial-gradient:gray90-gray25",
                  "-fill", "gray10", "-draw", "ellipse 225,290 115,150 0,360",
                  "-fill", "gray75", "-draw", "ellipse 185,260 18,12 0,360",
                  "-draw", "ellipse 265,260 18,12 0,360",
                  "-fill", "gray55", "-draw", "rectangle 90,520 360,790",
                  "-fill", "white", "-draw", "rectangle 210,520 240,790"]),
]
WIDTHS = [80, 100, 200]
THEMES = ["light", "dark"]
FACE_PIXELS = 15

PEER_PACKAGES = {"jp2a": "jp2a", "chafa": "chafa", "img2txt": "caca-utils"}
# A fontconfig file that keeps the system's rules and makes DejaVu Sans
# Mono, Debian's default, the "monospace" face, so every run scores the
# face the figures were made with whatever else is installed.
FONTCONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong">
    <family>monospace</family>
    <prefer><family>DejaVu Sans Mono</family></prefer>
  </alias>
</fontconfig>
"""


def converters(art):
    """(name, command for a theme and width); the picture's path is appended."""
    found = []
    if art:
        usage = subprocess.run([art, "--help"], stdout=subprocess.PIPE).stdout.decode()
        if "--background" in usage:
            def ours(*extra):
                return lambda theme, width: ([art, "--columns", str(width), "--background", theme]
                                             + list(extra))
            # The default as it prints into a file or a pipe (no colour), then
            # the same with the glyph chosen by tone alone, then with the
            # colour it gives a terminal by default, then the saver's art.
            found.append(("ours", ours()))
            found.append(("ours tone", ours("--match", "tone")))
            found.append(("ours 256", ours("--colour", "256")))
            found.append(("ours saver", lambda theme, width: (
                [art, "--saver", "--columns", str(width)]
                + (["--invert"] if theme == "dark" else []))))
        else:  # a build from before the terminal's own look
            found.append(("ours", lambda theme, width: [art, "--columns", str(width)]
                          + (["--invert"] if theme == "dark" else [])))
    found += [
        ("jp2a", lambda theme, width: ["jp2a", f"--width={width}", f"--background={theme}"]),
        ("chafa ascii", lambda theme, width: ["chafa", "--format=symbols", "-c", "none",
                                              "--symbols", "ascii", f"--size={width}"]
         + (["--invert"] if theme == "light" else [])),
        ("chafa", lambda theme, width: ["chafa", "--format=symbols", "-c", "none",
                                        f"--size={width}"]
         + (["--invert"] if theme == "light" else [])),
        ("img2txt", lambda theme, width: ["img2txt", "-W", str(width), "-f", "utf8"]),
    ]
    return found


def install_missing_peers():
    missing = sorted({PEER_PACKAGES[c] for c in PEER_PACKAGES if not shutil.which(c)})
    if missing and os.geteuid() == 0:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + missing,
                       env=env, stdout=subprocess.DEVNULL)
    elif missing:
        print(f"not root, so not installing {' '.join(missing)}", file=sys.stderr)


def make_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    pictures = []
    for photo in PHOTOS:
        source = os.path.join(SKIMAGE_DATA, photo)
        if not os.path.exists(source):
            print(f"missing {source} (python3-skimage): left out", file=sys.stderr)
            continue
        name = os.path.splitext(photo)[0]
        pictures.append((name, source, True))
    for name, recipe in MADE:
        pictures.append((name, recipe, False))
    made = []
    for name, source, is_photo in pictures:
        target = os.path.join(folder, name + ".jpg")
        if not os.path.exists(target):
            if is_photo:
                command = ["convert", source, "-quality", "95", target]
            else:
                command = ["convert"] + source + ["-quality", "97", target]
            subprocess.run(command, check=True)
        made.append((name, target, is_photo))
    return made


def reading_terminal(fonts_conf):
    """Writes our fontconfig file to fonts_conf and gives the environment the
    converters run in (that file, UTF-8, no COLORTERM), the face it makes
    `monospace` and the terminal that draws text in it."""
    with open(fonts_conf, "w") as f:
        f.write(FONTCONFIG)
    env = dict(os.environ, FONTCONFIG_FILE=fonts_conf, LC_ALL="C.UTF-8")
    env.pop("COLORTERM", None)
    face = subprocess.run(["fc-match", "-f", "%{file}", "monospace"], env=env,
                          stdout=subprocess.PIPE, check=True).stdout.decode()
    return env, face, Terminal(face, FACE_PIXELS)


def run(command, env):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            timeout=120)
    if result.returncode != 0:
        return None
    return result.stdout.decode("utf-8", errors="replace")


def scores(terminal, text, theme, picture_grey):
    """(cell-ink r, SSIM, shape error %) of the text drawn in the theme."""
    screen, (columns, rows) = terminal.draw(text, theme)
    if columns == 0 or rows == 0:
        return None
    drawn = luminance(screen)
    cw, ch = terminal.cell_width, terminal.cell_height
    cells = drawn.reshape(rows, ch, columns, cw).mean(axis=(1, 3))
    picture = Image.fromarray(picture_grey)
    reduced = np.asarray(picture.resize((columns, rows), Image.BOX), dtype=np.float64)
    r = _pearson(cells.ravel(), reduced.ravel())
    scaled = np.asarray(picture.resize((columns * cw, rows * ch), Image.BOX), dtype=np.float64)
    sigma = cw / 2.355  # a blur whose half-height width is one cell
    ssim = structural_similarity(gaussian_filter(scaled, sigma), gaussian_filter(drawn, sigma),
                                 data_range=255.0, gaussian_weights=True, sigma=1.5,
                                 use_sample_covariance=False)
    height, width = picture_grey.shape
    shape = ((rows * ch) / (columns * cw)) / (height / width) - 1.0
    return r, ssim, 100.0 * shape, screen


def _pearson(a, b):
    a = a - a.mean()
    b = b - b.mean()
    denominator = np.sqrt((a * a).sum() * (b * b).sum())
    return float((a * b).sum() / denominator) if denominator > 0 else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--art", default=os.environ.get("GLYPHORAMA_ART", DEFAULT_ART))
    parser.add_argument("--pictures", default=DEFAULT_PICTURES)
    parser.add_argument("--widths", default=",".join(map(str, WIDTHS)))
    parser.add_argument("--only", help="pictures whose name holds this")
    parser.add_argument("--save", help="folder for the drawn screens (PNG)")
    args = parser.parse_args()

    install_missing_peers()
    art = args.art if os.access(args.art, os.X_OK) else None
    if not art:
        print(f"no glyphorama-art at {args.art}: scoring the peers alone", file=sys.stderr)
    os.makedirs(args.pictures, exist_ok=True)
    env, face, terminal = reading_terminal(os.path.join(args.pictures, "fonts.conf"))
    print(f"terminal: {os.path.basename(face)} at {FACE_PIXELS} px, "
          f"{terminal.cell_width} x {terminal.cell_height} cells")

    pictures = make_pictures(args.pictures)
    if args.only:
        pictures = [p for p in pictures if args.only in p[0]]
    found = [c for c in converters(art) if shutil.which(c[1]("light", 80)[0])]
    names = [name for name, _ in found]
    widths = [int(w) for w in args.widths.split(",")]
    # results[width][converter][picture] = {theme: (r, ssim, shape)}
    results = {w: {n: {} for n in names} for w in widths}
    for width in widths:
        for picture, path, _ in pictures:
            grey = np.asarray(Image.open(path).convert("L"))
            for name, command in found:
                entry = {}
                for theme in THEMES:
                    text = run(command(theme, width) + [path], env)
                    got = scores(terminal, text, theme, grey) if text else None
                    if got is None:
                        continue
                    entry[theme] = got[:3]
                    if args.save:
                        os.makedirs(args.save, exist_ok=True)
                        file = f"{picture}-{width}-{name.replace(' ', '-')}-{theme}.png"
                        Image.fromarray(got[3].clip(0, 255).astype(np.uint8)).save(
                            os.path.join(args.save, file))
                results[width][name][picture] = entry
        print_width(width, pictures, names, results[width])
    print_goals(widths, pictures, names, results)


def _cell(entry):
    if "light" not in entry or "dark" not in entry:
        return "fails"
    (rl, sl, shape), (rd, sd, _) = entry["light"], entry["dark"]
    return f"{rl:5.2f} {rd:5.2f} {sl:4.2f} {sd:4.2f} {shape:+4.0f}"


def print_width(width, pictures, names, results):
    print(f"\n{width} columns: cell-ink r light, dark; SSIM light, dark; shape %")
    print(f"{'picture':<18}" + "".join(f"{n:<26}" for n in names))
    for picture, _, _ in pictures:
        print(f"{picture:<18}" + "".join(f"{_cell(results[n].get(picture, {})):<26}"
                                           for n in names))
    for label, keep in (("mean, photos", True), ("mean, all", None)):
        row = f"{label:<18}"
        for n in names:
            row += f"{_mean_cell(results[n], pictures, keep):<26}"
        print(row)


def _values(results, pictures, keep, theme, index):
    return [results[p][theme][index] for p, _, photo in pictures
            if (keep is None or photo == keep) and theme in results.get(p, {})]


def _mean_cell(results, pictures, keep):
    parts = []
    for theme, index in (("light", 0), ("dark", 0), ("light", 1), ("dark", 1)):
        values = _values(results, pictures, keep, theme, index)
        parts.append(f"{statistics.mean(values):.2f}" if values else "-")
    shapes = [abs(v) for v in _values(results, pictures, keep, "light", 2)]
    parts.append(f"|{max(shapes):.0f}|" if shapes else "-")
    return " ".join(parts)


def print_goals(widths, pictures, names, results):
    if "ours" not in names:
        return
    print("\nGoals (measured in this run, not asserted):")
    for width in widths:
        got = results[width]
        for theme in THEMES:
            ours = _values(got["ours"], pictures, None, theme, 0)
            if not ours:
                continue
            best_peer = max((statistics.mean(_values(got[n], pictures, None, theme, 0)), n)
                            for n in names if not n.startswith("ours") and _values(got[n], pictures, None,
                                                                      theme, 0))
            photos = _values(got["ours"], pictures, True, theme, 0)
            mean = statistics.mean(ours)
            # --only may leave no photo in the run.
            photos_goal = "no photos in this run"
            if photos:
                photos_mean = statistics.mean(photos)
                photos_goal = (f"{photos_mean:.3f} (>= 0.95: "
                               f"{'met' if photos_mean >= 0.95 else 'MISSED'})")
            print(f"  {width} columns, {theme}: mean r {mean:.3f} vs best peer "
                  f"{best_peer[1]} {best_peer[0]:.3f} -> {'met' if mean > best_peer[0] else 'MISSED'}"
                  f"; photos {photos_goal}"
                  f"; lowest {min(ours):.3f} (>= 0.8: {'met' if min(ours) >= 0.8 else 'MISSED'})")
            ours_ssim = statistics.mean(_values(got["ours"], pictures, None, theme, 1))
            best_ssim = max((statistics.mean(_values(got[n], pictures, None, theme, 1)), n)
                            for n in names if not n.startswith("ours") and _values(got[n], pictures, None,
                                                                      theme, 1))
            print(f"  {width} columns, {theme}: mean SSIM {ours_ssim:.3f} vs best peer "
                  f"{best_ssim[1]} {best_ssim[0]:.3f} -> "
                  f"{'met' if ours_ssim > best_ssim[0] else 'MISSED'}")
        shapes = [abs(v) for v in _values(got["ours"], pictures, None, "light", 2)]
        if shapes:
            print(f"  {width} columns: largest shape error {max(shapes):.1f} % (within 5 %: "
                  f"{'met' if max(shapes) <= 5 else 'MISSED'})")


if __name__ == "__main__":
    main()
