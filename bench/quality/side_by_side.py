#!/usr/bin/python3
"""Draws one picture's text by glyphorama-art and by its peers as a light
terminal shows it (the quality bench's terminal: fontconfig's monospace at 15
pixels), two by two with a label above each, into one PNG.

usage: side_by_side.py ART PICTURE COLUMNS OUT.png
"""

import os
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quality_bench import reading_terminal  # noqa: E402

LABEL_HEIGHT = 28
GAP = 12


def main():
    art, picture, columns, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    fonts_conf = os.path.join(os.path.dirname(os.path.abspath(out)), ".side-by-side-fonts.conf")
    env, _, terminal = reading_terminal(fonts_conf)
    width = str(columns)
    panels = [
        ("glyphorama-art", [art, "--columns", width, "--background", "light"]),
        ("jp2a --background=light", ["jp2a", f"--width={width}", "--background=light"]),
        ("chafa -c none --invert", ["chafa", "--format=symbols", "-c", "none", "--invert",
                                    f"--size={width}"]),
        ("glyphorama-art --colour 256", [art, "--columns", width, "--background", "light",
                                         "--colour", "256"]),
    ]
    drawn = []
    for label, command in panels:
        text = subprocess.run(command + [picture], stdout=subprocess.PIPE, env=env,
                              check=True).stdout.decode("utf-8", errors="replace")
        screen, _ = terminal.draw(text, "light")
        drawn.append((label, Image.fromarray(screen.clip(0, 255).astype(np.uint8))))
    cell_w = max(image.width for _, image in drawn)
    cell_h = max(image.height for _, image in drawn) + LABEL_HEIGHT
    sheet = Image.new("RGB", (2 * cell_w + GAP, 2 * cell_h + GAP), (255, 255, 255))
    pen = ImageDraw.Draw(sheet)
    for i, (label, image) in enumerate(drawn):
        left = (i % 2) * (cell_w + GAP)
        top = (i // 2) * (cell_h + GAP)
        pen.text((left + 4, top + 4), label, fill=(90, 90, 90), font=terminal.font)
        sheet.paste(image, (left, top + LABEL_HEIGHT))
    sheet.save(out)
    os.remove(fonts_conf)


if __name__ == "__main__":
    main()
