#pragma once
#include <cstdint>
#include <vector>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph {

// Takes a picture's rows as a decoder makes them and writes them onto a
// surface at natural size or reduced to the covering size by averaging the
// source pixels of each output pixel. Only one output row of sums is held,
// so a reduced decode needs memory for the output alone, whatever the
// picture's size: every decoder that makes rows one at a time (bitmaps,
// GIF, and any further kind) reduces through it.
//
// Rows may come in any order, each at most once. Rows in one direction
// (top-down or bottom-up) are averaged exactly; rows in several passes (an
// interlaced GIF's four) merge each pass's average into the output row
// weighted by its row count, within one step of 255 of the exact average.
class PictureRows {
 public:
  // Sizes target: natural, or out when that is smaller (out from
  // CoveringSize). False when the surface cannot be had.
  bool Begin(PictureSize natural, PictureSize out, Surface& target);
  // Row y (counted from the top) of natural.width pixels, or a black row
  // when pixels is null. Rows never given stay black.
  void Row(int y, const Pixel* pixels);
  // Writes the last output row.
  void Finish();
  // After Finish: paints `colour` over every output row that no given row
  // reached (a file cut short), and returns the count of output rows that
  // some given row reached.
  int FillUnreached(Pixel colour);

 private:
  int OutRow(int y) const;
  void Flush();

  Surface* target_ = nullptr;
  PictureSize natural_, out_;
  bool reduced_ = false;
  std::vector<int> column_;                 // output column of each source column
  std::vector<std::uint32_t> columnCount_;  // source columns per output column
  std::vector<std::uint64_t> sums_;         // red, green, blue per output column
  std::vector<std::uint32_t> rowsIn_;       // source rows written into each output row
  int outRow_ = -1;                         // output row the sums belong to
  std::uint32_t rowsInSums_ = 0;
};

}  // namespace glyph
