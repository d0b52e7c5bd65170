/*
 * Turns the marker segments of a JPEG stream into the structs that describe how to decode it.
 * MarkerWalker::Next hands out a marker with its payload, and the payload goes to the parser for
 * that marker. ParseScan resolves component ids against the Frame, so ParseFrame has to succeed
 * first. The table parsers write into a shared Tables, where a later definition replaces an
 * earlier one with the same id. Outputs are filled in as bytes are checked, so a false return can
 * leave them partly changed. After a scan header the walker stands at the entropy-coded data,
 * which SkipEntropyData passes over.
 */
#include "codec/jpeg_frame.h"

#include <algorithm>
#include <cstring>

namespace glyph::jpeg {
namespace {

// Bounds are the caller's job. Bytes 0x01 0x2C give 1 << 8 | 44 = 300.
int Be16(std::span<const std::uint8_t> s, std::size_t at) { return s[at] << 8 | s[at + 1]; }
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

const std::array<std::uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

bool ParseFrame(std::span<const std::uint8_t> s, int marker, Frame* f) {
  if (s.size() < 6) return false;
  f->marker = marker;
  f->precision = s[0];
  f->height = Be16(s, 1);
  f->width = Be16(s, 3);
  f->count = s[5];
  // The count is bounded before the loop indexes the four-element array, and the exact size keeps
  // its reads inside the segment: three components need 15 bytes.
  if (f->count < 1 || f->count > 4 || s.size() != 6u + 3u * f->count) return false;
  f->hMax = f->vMax = 1;
  for (int i = 0; i < f->count; ++i) {
    Component& c = f->components[i];
    c.id = s[6 + 3 * i];
    c.h = s[7 + 3 * i] >> 4;
    c.v = s[7 + 3 * i] & 15;
    c.quantTable = s[8 + 3 * i];
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3) return false;
    // Ids must be unique because ParseScan finds components by id.
    for (int j = 0; j < i; ++j) {
      if (f->components[j].id == c.id) return false;
    }
    f->hMax = std::max(f->hMax, c.h);
    f->vMax = std::max(f->vMax, c.v);
  }
  // With factors kept at 2x2, a 17-sample-wide image would get CeilDiv(17, 16) = 2 MCUs across
  // instead of the 3 blocks it is coded in.
  if (f->count == 1) {
    // A single component is coded block by block whatever its factors say.
    f->components[0].h = f->components[0].v = 1;
    f->hMax = f->vMax = 1;
  }
  // The MCU counts and component sizes are not set on this path.
  if (f->width == 0 || f->height == 0) return true;  // checked by the caller
  f->mcusWide = CeilDiv(f->width, 8 * f->hMax);
  f->mcusHigh = CeilDiv(f->height, 8 * f->vMax);
  for (int i = 0; i < f->count; ++i) {
    Component& c = f->components[i];
    // At width 35 and hMax 2, a component with h = 1 is 18 samples and 3 blocks wide. One with h =
    // 2 has 5 blocks that hold samples, though the 3 MCUs carry 6.
    c.width = CeilDiv(f->width * c.h, f->hMax);
    c.height = CeilDiv(f->height * c.v, f->vMax);
    c.blocksWide = CeilDiv(c.width, 8);
    c.blocksHigh = CeilDiv(c.height, 8);
  }
  return true;
}

bool ParseQuantTables(std::span<const std::uint8_t> s, Tables* t) {
  std::size_t at = 0;
  while (at < s.size()) {
    const int precision = s[at] >> 4, id = s[at] & 15;
    const std::size_t bytes = precision ? 128 : 64;
    // Since at < s.size(), the subtraction cannot wrap.
    if (precision > 1 || id > 3 || s.size() - at - 1 < bytes) return false;
    for (int k = 0; k < 64; ++k) {
      // Values arrive in zigzag order and are stored in natural order: k = 2 lands at index 8, the
      // start of the second row.
      t->quant[id][kZigzag[k]] = static_cast<std::uint16_t>(
          precision ? Be16(s, at + 1 + 2 * k) : s[at + 1 + k]);
    }
    t->quantDefined[id] = true;
    at += 1 + bytes;
  }
  return true;
}

bool ParseHuffmanTables(std::span<const std::uint8_t> s, Tables* t) {
  std::size_t at = 0;
  while (at < s.size()) {
    // One byte for kind and id plus 16 code counts; this also keeps the later subtraction of 17
    // from wrapping.
    if (s.size() - at < 17) return false;
    const int kind = s[at] >> 4, id = s[at] & 15;
    if (kind > 1 || id > 3) return false;
    std::array<std::uint8_t, 16> counts;
    std::memcpy(counts.data(), &s[at + 1], 16);
    std::size_t total = 0;
    for (std::uint8_t c : counts) total += c;
    // Sixteen byte counts can add up to 4080, but symbols are single bytes, so 256 is the ceiling.
    if (total > 256 || s.size() - at - 17 < total) return false;
    HuffmanTable& table = kind ? t->ac[id] : t->dc[id];
    if (!table.Build(counts, s.subspan(at + 17, total))) return false;
    at += 17 + total;
  }
  return true;
}

bool ParseRestartInterval(std::span<const std::uint8_t> s, Tables* t) {
  if (s.size() != 2) return false;
  t->restartInterval = Be16(s, 0);
  return true;
}

bool ParseScan(std::span<const std::uint8_t> s, const Frame& f, Scan* scan) {
  if (s.empty()) return false;
  scan->count = s[0];
  if (scan->count < 1 || scan->count > f.count || s.size() != 4u + 2u * scan->count) return false;
  for (int i = 0; i < scan->count; ++i) {
    const int id = s[1 + 2 * i];
    int index = -1;
    for (int j = 0; j < f.count; ++j) {
      if (f.components[j].id == id) index = j;
    }
    // An unmatched id leaves index at -1, which never equals a stored index, so testing for it
    // afterwards is fine.
    for (int j = 0; j < i; ++j) {
      if (scan->component[j] == index) return false;
    }
    if (index < 0) return false;
    scan->component[i] = index;
    scan->dcTable[i] = s[2 + 2 * i] >> 4;
    scan->acTable[i] = s[2 + 2 * i] & 15;
    if (scan->dcTable[i] > 3 || scan->acTable[i] > 3) return false;
  }
  // The size check makes at + 2 the last byte: with three components at is 7 and the size 10.
  const std::size_t at = 1 + 2 * scan->count;
  scan->ss = s[at];
  scan->se = s[at + 1];
  scan->ah = s[at + 2] >> 4;
  scan->al = s[at + 2] & 15;
  return true;
}

void NoteAdobeSegment(std::span<const std::uint8_t> s, Tables* t) {
  // Byte 11 is read, hence the minimum of 12. Other payloads leave adobeTransform as it was.
  if (s.size() >= 12 && std::memcmp(s.data(), "Adobe", 5) == 0) t->adobeTransform = s[11];
}

bool MarkerWalker::Next(int* marker, std::span<const std::uint8_t>* payload) {
  if (pos_ >= data_.size() || data_[pos_] != 0xFF) return false;
  while (pos_ < data_.size() && data_[pos_] == 0xFF) ++pos_;  // fill bytes
  if (pos_ >= data_.size()) return false;
  *marker = data_[pos_++];
  if (*marker == 0x00) return false;
  const bool standalone = *marker == kSoi || *marker == kEoi || *marker == 0x01 ||
                          (*marker >= kRst0 && *marker <= kRst0 + 7);
  if (standalone) {
    *payload = {};
    return true;
  }
  if (data_.size() - pos_ < 2) return false;
  const std::size_t length = Be16(data_, pos_);
  // The length counts its own two bytes, so 4 means a two-byte payload and anything below 2 is
  // invalid.
  if (length < 2 || data_.size() - pos_ < length) return false;
  *payload = data_.subspan(pos_ + 2, length - 2);
  pos_ += length;
  return true;
}

void MarkerWalker::SkipEntropyData() {
  while (pos_ < data_.size()) {
    const void* ff = std::memchr(data_.data() + pos_, 0xFF, data_.size() - pos_);
    if (!ff) {
      pos_ = data_.size();
      return;
    }
    pos_ = static_cast<const std::uint8_t*>(ff) - data_.data();
    std::size_t next = pos_ + 1;
    while (next < data_.size() && data_[next] == 0xFF) ++next;
    // A trailing run of 0xFF has no marker code after it, so the walk finishes at the end of the
    // data.
    if (next >= data_.size()) {
      pos_ = data_.size();
      return;
    }
    const std::uint8_t m = data_[next];
    // Stuffed 0xFF 0x00 and RSTn belong to the scan and are stepped over.
    if (m != 0x00 && !(m >= kRst0 && m <= kRst0 + 7)) {
      // For FF FF D9 at offsets 10 to 12, pos_ becomes 11, as Next expects to start on a 0xFF.
      pos_ = next - 1;  // the last fill byte starts the marker
      return;
    }
    pos_ = next + 1;
  }
}

}  // namespace glyph::jpeg
