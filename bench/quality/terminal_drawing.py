"""Draws converter output as a terminal shows it: one fixed-size cell per
character, the face's anti-aliased glyph in the ink colour over the cell's
background, with the ANSI colour codes (SGR) a converter may print.

Glyphs are rendered once each with Pillow (FreeType) and the whole screen is
put together with numpy, so drawing a 200-column art costs milliseconds.
"""

import re

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# The xterm 256-colour palette: 16 system colours, the 6 x 6 x 6 cube and
# 24 greys.
_SYSTEM = [
    (0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
    (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
_CUBE = [0, 95, 135, 175, 215, 255]
PALETTE = (_SYSTEM
           + [(_CUBE[i // 36], _CUBE[i // 6 % 6], _CUBE[i % 6]) for i in range(216)]
           + [(8 + 10 * i,) * 3 for i in range(24)])

THEMES = {  # default ink and paper
    "light": ((0, 0, 0), (255, 255, 255)),
    "dark": ((255, 255, 255), (0, 0, 0)),
}

_SGR = re.compile(r"\x1b\[([0-9;]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-ln-z]")


class Terminal:
    """A terminal of one face at one pixel size."""

    def __init__(self, face_file, pixels):
        self.font = ImageFont.truetype(face_file, pixels)
        ascent, descent = self.font.getmetrics()
        self.cell_width = round(self.font.getlength("M"))
        self.cell_height = ascent + descent
        self._glyphs = {}

    def coverage(self, character):
        """The glyph's ink in its cell, 0.0 (paper) to 1.0 (ink)."""
        glyph = self._glyphs.get(character)
        if glyph is None:
            image = Image.new("L", (self.cell_width, self.cell_height), 0)
            ImageDraw.Draw(image).text((0, 0), character, fill=255, font=self.font)
            glyph = np.asarray(image, dtype=np.float32) / 255.0
            self._glyphs[character] = glyph
        return glyph

    def cells(self, text, theme):
        """The text's characters with their ink and paper colours, row by row."""
        default_ink, default_paper = THEMES[theme]
        rows = []
        ink, paper, reverse = default_ink, default_paper, False
        for line in text.replace("\r\n", "\n").split("\n"):
            line = _OTHER_ESCAPE.sub("", line)
            row = []
            at = 0
            for match in _SGR.finditer(line):
                for character in line[at:match.start()]:
                    row.append((character, paper, ink) if reverse else (character, ink, paper))
                ink, paper, reverse = _apply_sgr(match.group(1), ink, paper, reverse,
                                                 default_ink, default_paper)
                at = match.end()
            for character in line[at:]:
                row.append((character, paper, ink) if reverse else (character, ink, paper))
            rows.append(row)
        while rows and not rows[-1]:
            rows.pop()
        return rows

    def draw(self, text, theme):
        """The screen the text makes, as an RGB float array (0..255), and its
        size in cells (columns, rows). Short rows are filled with paper."""
        rows = self.cells(text, theme)
        columns = max((len(row) for row in rows), default=0)
        height, width = self.cell_height, self.cell_width
        _, default_paper = THEMES[theme]
        screen = np.empty((len(rows) * height, columns * width, 3), dtype=np.float32)
        screen[:] = default_paper
        for y, row in enumerate(rows):
            top = y * height
            for x, (character, ink, paper) in enumerate(row):
                left = x * width
                cover = self.coverage(character)[:, :, None]
                screen[top:top + height, left:left + width] = (
                    np.asarray(paper, np.float32) * (1.0 - cover)
                    + np.asarray(ink, np.float32) * cover)
        return screen, (columns, len(rows))


def _apply_sgr(parameters, ink, paper, reverse, default_ink, default_paper):
    codes = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            ink, paper, reverse = default_ink, default_paper, False
        elif code == 7:
            reverse = True
        elif code == 27:
            reverse = False
        elif 30 <= code <= 37:
            ink = PALETTE[code - 30]
        elif 90 <= code <= 97:
            ink = PALETTE[code - 90 + 8]
        elif 40 <= code <= 47:
            paper = PALETTE[code - 40]
        elif 100 <= code <= 107:
            paper = PALETTE[code - 100 + 8]
        elif code == 39:
            ink = default_ink
        elif code == 49:
            paper = default_paper
        elif code in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                colour = PALETTE[codes[i + 2] % 256]
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                colour = tuple(codes[i + 2:i + 5])
                i += 4
            else:
                colour = ink if code == 38 else paper
            if code == 38:
                ink = colour
            else:
                paper = colour
        i += 1
    return ink, paper, reverse


def luminance(rgb):
    """Rec. 601 luma of an RGB array (..., 3), as Pillow's "L" mode makes it."""
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114
