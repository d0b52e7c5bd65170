/*
 * Turns art codes into terminal text, plain or coloured. Both converters walk the codes once, look
 * each up in a shared table of ready UTF-8 forms, and replace each CR LF pair with the chosen line
 * end, adding one after the last row. The coloured one also steps through the cell colours and,
 * without truecolor, maps them to palette entries through Xterm256Colour.
 */
#include "art/command/art_utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "art/art_charset.h"
#include "base/utf.h"

namespace glyph::art {
namespace {

// One art character in UTF-8: every one is in the Basic Multilingual
// Plane, so three bytes at most.
struct Utf8Character {
  char bytes[3] = {};
  std::uint8_t size = 0;
};

// The UTF-8 form of every code's art character, made once.
const std::array<Utf8Character, 256>& Utf8ByCode() {
  // A function-local static is initialised once even when several threads arrive together, and is
  // only read afterwards.
  static const std::array<Utf8Character, 256> table = [] {
    std::array<Utf8Character, 256> t;
    for (int code = 0; code < 256; ++code) {
      const char16_t c = ArtCharacter(static_cast<std::uint8_t>(code));
      const std::string utf8 = Utf16ToUtf8(std::u16string_view(&c, 1));
      t[code].size = static_cast<std::uint8_t>(std::min<std::size_t>(utf8.size(), 3));
      std::memcpy(t[code].bytes, utf8.data(), t[code].size);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string ArtToUtf8(std::string_view art, bool crlf) {
  if (art.empty()) return {};
  const std::array<Utf8Character, 256>& utf8 = Utf8ByCode();
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  // Written in place: a code takes three bytes at most, and a row's end no
  // more than the CR LF it replaces, so this is the most the text needs.
  std::string text(art.size() * 3 + lineEnd.size(), '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < art.size(); ++i) {
    // Only a CR directly followed by LF ends a row; a CR or LF on its own is converted as an art
    // character.
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') {
      std::memcpy(out, lineEnd.data(), lineEnd.size());
      out += lineEnd.size();
      ++i;
      continue;
    }
    const Utf8Character& c = utf8[static_cast<unsigned char>(art[i])];
    std::memcpy(out, c.bytes, sizeof c.bytes);  // all three: the room is there
    // Advances by the real length, so the next write covers the spare bytes. "AB", CR LF, "C" with
    // LF ends gets 16 bytes of room, uses 5, and is trimmed by the resize.
    out += c.size;
  }
  std::memcpy(out, lineEnd.data(), lineEnd.size());
  out += lineEnd.size();
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

int Xterm256Colour(Colour colour) {
  // Red is in the lowest byte, then green, then blue.
  const int r = static_cast<int>(colour & 0xFF);
  const int g = static_cast<int>(colour >> 8 & 0xFF);
  const int b = static_cast<int>(colour >> 16 & 0xFF);
  // The cube's levels are 0, 95, 135, 175, 215, 255.
  const auto step = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
  // Gives back the value a step stands for: 140 falls in step 2, whose level is 135.
  const auto level = [](int s) { return s == 0 ? 0 : 55 + 40 * s; };
  const int sr = step(r), sg = step(g), sb = step(b);
  const auto distance = [&](int cr, int cg, int cb) {
    return (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb);
  };
  const int cube = 16 + 36 * sr + 6 * sg + sb;
  const int cubeDistance = distance(level(sr), level(sg), level(sb));
  // The greys are 8, 18, ..., 238.
  const int mean = (r + g + b) / 3;
  // Taking 3 off before dividing rounds to the nearest grey: mean 100 gives 9, level 98. The clamp
  // matters at the bright end, where mean 255 would give 25.
  const int grey = std::clamp((mean - 3) / 10, 0, 23);
  const int greyLevel = 8 + 10 * grey;
  // For r = g = b = 100 the cube offers 95 at distance 75 and the ramp 98 at distance 12, so the
  // result is 241. On a tie the cube entry is kept.
  return distance(greyLevel, greyLevel, greyLevel) < cubeDistance ? 232 + grey : cube;
}

std::string ColourArtToUtf8(std::string_view art, const std::vector<Colour>& colours,
                            bool truecolor, bool crlf) {
  if (art.empty()) return {};
  const std::array<Utf8Character, 256>& utf8 = Utf8ByCode();
  const std::string_view reset = "\x1b[0m";
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  std::string text;
  text.reserve(art.size() * 12);
  std::size_t cell = 0;
  // False at the start of every row, since endRow has just reset the colour; the row's first cell
  // then writes its code even if the colour is the same as before.
  bool coloured = false;
  Colour current = 0;
  const auto endRow = [&] {
    if (coloured) text += reset;
    coloured = false;
    text += lineEnd;
  };
  // The longest code, with three three-digit values, takes 19 characters and the terminating null.
  char code[32];
  for (std::size_t i = 0; i < art.size(); ++i) {
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') {
      endRow();
      ++i;
      continue;
    }
    const Colour colour = cell < colours.size() ? colours[cell] : kBlack;
    // Counts characters but not row ends, which keeps it in step with colours.
    ++cell;
    if (!coloured || colour != current) {
      const int length =
          truecolor ? std::snprintf(code, sizeof code, "\x1b[38;2;%u;%u;%um", colour & 0xFF,
                                    colour >> 8 & 0xFF, colour >> 16 & 0xFF)
                    : std::snprintf(code, sizeof code, "\x1b[38;5;%dm", Xterm256Colour(colour));
      text.append(code, static_cast<std::size_t>(length));
      coloured = true;
      current = colour;
    }
    const Utf8Character& c = utf8[static_cast<unsigned char>(art[i])];
    text.append(c.bytes, c.size);
  }
  endRow();
  return text;
}

}  // namespace glyph::art
