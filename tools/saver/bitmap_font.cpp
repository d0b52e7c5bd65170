/*
 * Turns small dot patterns written as strings into 24-bit cell masks and paints text with them,
 * one fixed 4 by 6 cell per character. The constructor packs both pattern tables once, into an
 * array indexed by ASCII code and a short list of block characters. After that the masks are only
 * read: printing looks up each character's cell and tests one bit per pixel. Packing and printing
 * must agree on the bit order, row times cell width plus column, or glyphs come out scrambled.
 */
#include "bitmap_font.h"

#include "art/art_charset.h"

namespace glyph::tools {
namespace {

// The glyphs, 3 columns by 5 rows each, '#' for ink.
struct GlyphRows {
  char c;
  const char* rows;  // 15 characters, row by row
};

// The order of entries is free, since the constructor stores each one under its own character
// code. Codes without an entry keep the zero cell and print blank.
constexpr GlyphRows kGlyphs[] = {
    {' ', "..............."}, {'!', ".#..#..#.....#."}, {'"', "#.##.#........."},
    {'#', "#.####.####.#.#"}, {'$', ".####.###.####."}, {'%', "#.#..#.#.#..#.#"},
    {'&', ".#.#.#.#.#.#.##"}, {'\'', ".#..#.........."}, {'(', "..#.#.#.#...#.."},
    {')', "#...#..#..#.#.."}, {'*', "#.#.#.###.#.#.#"}, {'+', "....#.###.#...."},
    {',', "..........#.#.."}, {'-', "......###......"}, {'.', ".............#."},
    {'/', "..#..#.#..#.#.."}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "###..#####..###"}, {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"},
    {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#.#..#."},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {':', "....#.....#...."},
    {';', "....#.....#.#.."}, {'<', "..#.#.#...#...#"}, {'=', "...###...###..."},
    {'>', "#...#...#.#.#.."}, {'?', "###..#.#.....#."}, {'@', "####.####..###."},
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
    {'D', "##.#.##.##.###."}, {'E', "####..###..####"}, {'F', "####..###..#..."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
    {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.#####.##.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
    {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.##.#.##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
    {'V', "#.##.##.##.#.#."}, {'W', "#.##.##.#####.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'[', "##.#..#..#..##."},
    {'\\', "#..#...#...#..#"}, {']', ".##..#..#..#.##"}, {'^', ".#.#.#........."},
    {'_', "............###"}, {'`', "#...#.........."}, {'a', "....###.##.#.##"},
    {'b', "#..#..##.#.###."}, {'c', "....###..#..###"}, {'d', "..#..#.###.#.##"},
    {'e', "....###.###..##"}, {'f', "..#.#.###.#..#."}, {'g', "...###.###..##."},
    {'h', "#..#..##.#.##.#"}, {'i', ".#.....#..#..#."}, {'j', "..#.....#.#.#.."},
    {'k', "#..#.###.##.#.#"}, {'l', "##..#..#..#..##"}, {'m', "...#####.##.##."},
    {'n', "...##.#.##.##.#"}, {'o', "....#.#.##.#.#."}, {'p', "...##.#.###.#.."},
    {'q', "...####.####..#"}, {'r', "...#.###..#..#."}, {'s', "....###...###.."},
    {'t', ".#.###.#..#...#"}, {'u', "...#.##.##.#.##"}, {'v', "...#.##.##.#.#."},
    {'w', "...#.##.#####.#"}, {'x', "...#.#.#.#.##.#"}, {'y', "...#.#.#...#.#."},
    {'z', "...###.#.#..###"}, {'{', ".##.#.##..#..##"}, {'|', ".#..#..#..#..#."},
    {'}', "##..#..##.#.##."}, {'~', "...##.#.##....."},
};

// Rows of 4 columns, 6 rows: the shade and block characters fill the whole
// cell, spacing included, as they do in a real font.
struct BlockRows {
  std::uint8_t code;
  const char* rows;  // 24 characters
};

// Each pattern holds 16 characters, four rows of four. The entry count must not exceed the size of
// blocks_, which the constructor fills without a bounds check.
constexpr BlockRows kBlocks[] = {
    {0xB0, "#....#..#....#.."},  // light shade: a quarter of the dots
    {0xB1, "#.#..#.##.#..#.#"},  // medium shade: a checkerboard
    {0xB2, "###.#.####.##.##"},  // dark shade: three quarters
    {0xDB, "################"},  // full block
    {0xDC, "................"},  // lower half
    {0xDD, "##..##..##..##.."},  // left half
    {0xDE, "..##..##..##..##"},  // right half
    {0xDF, "................"},  // upper half
};

std::uint32_t GlyphCell(const char* rows) {
  std::uint32_t cell = 0;
  for (int i = 0; i < 15 && rows[i] != '\0'; ++i) {
    // The pattern is three wide but the cell four, so the index is split by 3 and rebuilt with the
    // cell's stride. For '!' the ink at 1, 4, 7 and 13 sets bits 1, 5, 9 and 17, giving 0x20222.
    // Column 3 and row 5 are never set, which leaves the spacing between characters and lines.
    if (rows[i] == '#') cell |= 1u << ((i / 3) * BitmapFont::kCellWidth + i % 3);
  }
  return cell;
}

// The 4 x 4 pattern repeated over the 6 rows; the half blocks are the
// halves of the cell.
std::uint32_t BlockCell(const BlockRows& block) {
  std::uint32_t cell = 0;
  for (int row = 0; row < BitmapFont::kCellHeight; ++row) {
    for (int column = 0; column < BitmapFont::kCellWidth; ++column) {
      // Rows 4 and 5 reuse pattern rows 0 and 1.
      bool ink = block.rows[(row % 4) * 4 + column] == '#';
      // A four-row pattern repeated over six rows cannot split the cell at its middle, so the two
      // horizontal halves ignore their strings. Lower half inks rows 3 to 5, mask 0xFFF000, and
      // upper half rows 0 to 2, mask 0x000FFF.
      if (block.code == 0xDC) ink = row >= BitmapFont::kCellHeight / 2;
      if (block.code == 0xDF) ink = row < BitmapFont::kCellHeight / 2;
      if (ink) cell |= 1u << (row * BitmapFont::kCellWidth + column);
    }
  }
  return cell;
}

}  // namespace

BitmapFont::BitmapFont() {
  for (const GlyphRows& g : kGlyphs) ascii_[static_cast<unsigned char>(g.c)] = GlyphCell(g.rows);
  std::size_t i = 0;
  // The key is the character ArtCharacter gives for the code, because CellOf compares against the
  // text's own UTF-16 units.
  for (const BlockRows& b : kBlocks) blocks_[i++] = {ArtCharacter(b.code), BlockCell(b)};
}

BitmapFont::Cell BitmapFont::CellOf(char16_t c) const {
  // char16_t is unsigned, so this one comparison keeps the index within the array.
  if (c < 128) return ascii_[c];
  for (const auto& [character, cell] : blocks_) {
    if (character == c) return cell;
  }
  return 0;
}

TextSize BitmapFont::Measure(std::u16string_view text) const {
  return {static_cast<int>(text.size()) * kCellWidth, kCellHeight};
}

void BitmapFont::Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                       Colour background) const {
  const Pixel inkPixel = ColourToPixel(ink);
  const Pixel backgroundPixel = ColourToPixel(background);
  int column = x, row = y;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the pair breaks the line; a lone carriage return or line feed falls through and takes
    // up a blank cell.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      // Steps onto the line feed, and the loop's own increment then passes it.
      ++i;
      column = x;
      row += kCellHeight;
      continue;
    }
    const Cell cell = CellOf(text[i]);
    for (int dy = 0; dy < kCellHeight; ++dy) {
      const int py = row + dy;
      // Clipping is per pixel, so text may start at negative coordinates: with x at -4 the first
      // character is dropped and the second begins at column 0.
      if (py < 0 || py >= target.Height()) continue;
      for (int dx = 0; dx < kCellWidth; ++dx) {
        const int px = column + dx;
        if (px < 0 || px >= target.Width()) continue;
        const bool on = (cell >> (dy * kCellWidth + dx)) & 1u;
        // Pixels without ink are painted too, spacing included, so a blank character erases what
        // was beneath it.
        target.Row(py)[px] = on ? inkPixel : backgroundPixel;
      }
    }
    column += kCellWidth;
  }
}

}  // namespace glyph::tools
