#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace glyph::tools {

// Builds a placeable Windows metafile record by record: the 22-byte
// placeable header (key, bounding box, units per inch, checksum), the
// metafile header, the drawing records and the end record.
class WmfWriter {
 public:
  // A picture of width x height logical units shown at unitsPerInch.
  WmfWriter(int width, int height, int unitsPerInch);

  // Objects are numbered in the order they are made, from 0.
  int CreatePen(std::uint32_t colour, int width);  // solid pen, 0x00BBGGRR
  int CreateNullPen();
  int CreateBrush(std::uint32_t colour);           // solid brush
  void Select(int object);
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void Polygon(const std::vector<std::pair<int, int>>& points);

  // The whole file.
  std::string Bytes() const;

 private:
  void Record(std::uint16_t function, const std::vector<std::uint16_t>& parameters);

  int width_, height_, unitsPerInch_;
  int objects_ = 0;
  std::vector<std::uint16_t> records_;  // the records, in 16-bit words
  std::uint32_t largestRecord_ = 0;     // in words
};

// A house with a tree in a garden under the sun, drawn as a metafile of
// 640 x 480 units at 96 units per inch.
std::string HouseMetafile();

}  // namespace glyph::tools
