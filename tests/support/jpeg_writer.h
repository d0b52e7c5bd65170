#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glyph::testing {

// A JPEG file put together marker by marker, for the tests that need a
// layout no encoder writes. It starts with its start-of-image marker; the
// tables are the simplest that decode: steps of 1, and Huffman tables of
// one code, "0".
class JpegWriter {
 public:
  using Bytes = std::vector<std::uint8_t>;

  JpegWriter() : bytes_{0xFF, 0xD8} {}

  // A marker segment: the marker, the segment's length, the payload.
  void Segment(int marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Append({0xFF, static_cast<std::uint8_t>(marker), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length)});
    Append(payload);
  }
  // Quantisation table 0, every step 1.
  void FlatQuantTable() {
    Bytes table(65, 1);
    table[0] = 0;
    Segment(0xDB, table);
  }
  // Huffman table 0 of class 0 (DC) or 1 (AC), whose one code "0" stands
  // for value.
  void OneCodeTable(int tableClass, std::uint8_t value) {
    Bytes table(17, 0);
    table[0] = static_cast<std::uint8_t>(tableClass << 4);
    table[1] = 1;  // one code of length 1
    table.push_back(value);
    Segment(0xC4, table);
  }
  void Append(const Bytes& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void Append(std::size_t count, std::uint8_t byte) { bytes_.insert(bytes_.end(), count, byte); }
  // The end-of-image marker, and the file.
  Bytes End() {
    Append({0xFF, 0xD9});
    return std::move(bytes_);
  }
  // The file as it stands, without an end.
  Bytes Cut() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace glyph::testing
