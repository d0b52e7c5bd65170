#pragma once
// The marker segments of a JPEG file: frame and scan headers, quantisation
// and Huffman tables, restart interval, and a walker over the segments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/jpeg_bits.h"

namespace glyph::jpeg {

enum Marker : int {
  kSof0 = 0xC0, kSof1 = 0xC1, kSof2 = 0xC2, kDht = 0xC4, kDac = 0xCC,
  kRst0 = 0xD0, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kDqt = 0xDB, kDri = 0xDD,
  kApp0 = 0xE0, kApp14 = 0xEE,
};

// Natural (row-major) position of each coefficient in zigzag order.
extern const std::array<std::uint8_t, 64> kZigzag;

struct Component {
  int id = 0;
  int h = 1, v = 1;       // sampling factors
  int quantTable = 0;
  int width = 0, height = 0;           // samples of this component
  int blocksWide = 0, blocksHigh = 0;  // blocks that hold samples
};

struct Frame {
  int marker = 0;
  int precision = 8;
  int width = 0, height = 0;
  int count = 0;  // components
  std::array<Component, 4> components{};
  int hMax = 1, vMax = 1;
  int mcusWide = 0, mcusHigh = 0;  // of an interleaved scan
  bool Progressive() const { return marker == kSof2; }
};

struct Scan {
  int count = 0;
  std::array<int, 4> component{};  // indices into Frame::components
  std::array<int, 4> dcTable{}, acTable{};
  int ss = 0, se = 63, ah = 0, al = 0;
};

struct Tables {
  std::array<std::array<std::uint16_t, 64>, 4> quant{};  // natural order
  std::array<bool, 4> quantDefined{};
  std::array<HuffmanTable, 4> dc{}, ac{};
  int restartInterval = 0;
  int adobeTransform = -1;  // -1: no Adobe segment
};

// All parsers return false for a malformed segment.
bool ParseFrame(std::span<const std::uint8_t> segment, int marker, Frame* frame);
bool ParseQuantTables(std::span<const std::uint8_t> segment, Tables* tables);
bool ParseHuffmanTables(std::span<const std::uint8_t> segment, Tables* tables);
bool ParseRestartInterval(std::span<const std::uint8_t> segment, Tables* tables);
bool ParseScan(std::span<const std::uint8_t> segment, const Frame& frame, Scan* scan);
void NoteAdobeSegment(std::span<const std::uint8_t> segment, Tables* tables);

// Steps from marker to marker. Segments without a length (SOI, EOI, RSTn)
// come with an empty payload.
class MarkerWalker {
 public:
  MarkerWalker(std::span<const std::uint8_t> data, std::size_t pos) : data_(data), pos_(pos) {}
  // False at the data's end, at bytes that are no marker, or at a segment
  // longer than the data.
  bool Next(int* marker, std::span<const std::uint8_t>* payload);
  // Moves past entropy-coded data to the next marker that is not RSTn.
  void SkipEntropyData();
  std::size_t Position() const { return pos_; }
  void SetPosition(std::size_t pos) { pos_ = pos; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
};

}  // namespace glyph::jpeg
