#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/colour.h"
#include "platform/text.h"

namespace glyph::art {

// How the art is printed into a PNG: the art font and its cell, and the
// colours. The saver prints black ink on its white window; inverted art is
// printed white on black.
struct ArtPrint {
  const Font* font = nullptr;
  int cellWidth = 0;
  int cellHeight = 0;
  Colour ink = kBlack;
  Colour background = kWhite;
  // When given, each cell's ink instead, row by row (colour art); a cell
  // beyond its end takes `ink`.
  const std::vector<Colour>* cellInks = nullptr;
};

// Prints the art (byte codes, rows joined by CR LF) into a PNG of one cell
// per character, columns cells wide and one cell high per row, as the saver
// prints it: each row from the left edge, one cell height below the one
// before. The art is printed a band of rows at a time, so memory stays a
// band's worth however tall the art is; each band is printed with the row
// above and below it, so ink that reaches into a neighbouring row is
// there as in one print of the whole art. "" or the reason it failed.
std::string WriteArtPng(const std::string& path, std::string_view art, int columns,
                        const ArtPrint& print);
// The same PNG onto a stream, as it is made.
std::string WriteArtPng(std::ostream& out, std::string_view art, int columns,
                        const ArtPrint& print);

}  // namespace glyph::art
