/*
 * Walks a metafile record by record before it is played, refusing one whose counts or bitmaps do
 * not fit the records holding them. CheckMetafile reads the optional placeable header and the
 * standard header, then bounds each record and passes its parameters to SoundRecord. That applies
 * the size rule for the record's function, using BitmapStart and SoundBitmap where a bitmap is
 * embedded. The byte readers check no bounds themselves, so each size test must come before the
 * reads it covers.
 */
#include "platform/linux/metafile_check.h"

#include "platform/linux/failure_reason.h"

namespace glyph::linux_host {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kHeaderWords = 9;

// Record functions whose counts or bitmaps are checked.
constexpr std::uint16_t kEof = 0x0000;
constexpr std::uint16_t kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538;
constexpr std::uint16_t kTextOut = 0x0521, kExtTextOut = 0x0A32;
constexpr std::uint16_t kDibBitBlt = 0x0940, kDibStretchBlt = 0x0B41, kStretchDib = 0x0F43;
constexpr std::uint16_t kSetDibToDev = 0x0D33, kDibCreatePatternBrush = 0x0142;

// The 16-bit words of one record's parameters.
class Words {
 public:
  explicit Words(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // An odd last byte is not counted.
  std::size_t size() const { return bytes_.size() / 2; }
  // Unchecked: callers compare i with size() first. The low byte comes first.
  std::uint16_t operator[](std::size_t i) const {
    return static_cast<std::uint16_t>(bytes_[2 * i] | bytes_[2 * i + 1] << 8);
  }
  // Gives an empty span for a start past the end, which SoundBitmap then refuses as too short.
  std::span<const std::uint8_t> BytesFrom(std::size_t word) const {
    return word * 2 <= bytes_.size() ? bytes_.subspan(word * 2) : std::span<const std::uint8_t>{};
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Each byte is widened before shifting, because a byte of 0x80 or more moved up 24 bits would not
// fit a signed int.
std::uint32_t Dword(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A device-independent bitmap: header, colour table and bits, all inside
// the record.
bool SoundBitmap(std::span<const std::uint8_t> dib) {
  // Twelve bytes cover each field read for the short header; the longer form needs 40, which
  // covers the reads up to byte 35.
  if (dib.size() < 12) return false;
  const std::uint32_t headerBytes = Dword(dib, 0);
  if (headerBytes < 12 || headerBytes > dib.size()) return false;
  std::int64_t width = 0, height = 0;
  int bits = 0;
  std::uint32_t compression = 0, colours = 0;
  if (headerBytes == 12) {
    width = Word(dib, 4);
    height = Word(dib, 6);
    bits = Word(dib, 10);
  } else {
    if (headerBytes < 40) return false;
    width = static_cast<std::int32_t>(Dword(dib, 4));
    height = static_cast<std::int32_t>(Dword(dib, 8));
    bits = Word(dib, 14);
    compression = Dword(dib, 16);
    colours = Dword(dib, 32);
  }
  // A negative height marks rows stored top down. In 64 bits even the lowest 32-bit value can be
  // negated, and the product below cannot overflow.
  if (height < 0) height = -height;
  // libwmf holds a bitmap as a true-colour image of its own, 4 bytes a
  // pixel, allocated outside any limit it can be given.
  if (width <= 0 || height <= 0 || width * height > kMaxMetafileBitmapPixels) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression > 3) return false;  // RGB, RLE8, RLE4, bit fields
  // Up to 8 bits a pixel, a count of 0 means the full table: 16 entries for 4 bits, 256 for 8. At
  // higher depths 0 means no table.
  const std::uint64_t paletteEntries = bits <= 8 ? (colours ? colours : 1u << bits) : colours;
  if (paletteEntries > 256) return false;
  // Table entries take 3 bytes after the 12-byte header and 4 otherwise; bit fields add three
  // 4-byte masks.
  const std::uint64_t palette = paletteEntries * (headerBytes == 12 ? 3 : 4) +
                                (compression == 3 ? 12 : 0);
  if (headerBytes + palette > dib.size()) return false;
  if (compression != 0 && compression != 3) return true;  // run-length: libwmf bounds its reads
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
  // bytes.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  return headerBytes + palette + rowBytes * static_cast<std::uint64_t>(height) <= dib.size();
}

// The word where a bitmap record's bitmap starts, or 0 when it has none.
std::size_t BitmapStart(std::uint16_t function, std::size_t recordWords) {
  // Starts are counted from the first parameter, whereas recordWords also includes the three words
  // of size and function.
  switch (function) {
    case kDibBitBlt: return recordWords == 12 ? 0 : 8;  // 12 words: no bitmap, a raster op only
    case kDibStretchBlt: return recordWords == 14 ? 0 : 10;
    case kStretchDib: return 11;
    case kSetDibToDev: return 9;
    case kDibCreatePatternBrush: return 2;
    default: return 0;
  }
}

bool SoundRecord(std::uint16_t function, const Words& p, std::size_t recordWords) {
  switch (function) {
    case kPolygon:
    case kPolyline:
      // A count, then two words a point: 3 points need 7 words.
      return p.size() >= 1 && 1 + 2 * std::size_t{p[0]} <= p.size();
    case kPolyPolygon: {
      if (p.size() < 1) return false;
      const std::size_t polygons = p[0];
      if (1 + polygons > p.size()) return false;
      // The polygon count is followed by a point count for each polygon, then all the points.
      // Polygons of 3 and 4 points need 1 + 2 + 14 = 17 words.
      std::size_t points = 0;
      for (std::size_t i = 0; i < polygons; ++i) points += p[1 + i];
      return 1 + polygons + 2 * points <= p.size();
    }
    case kTextOut:
      // The length is in bytes, rounded up to whole words, with two words of position after the
      // text: 5 bytes need 1 + 3 + 2 = 6 words.
      return p.size() >= 1 && 1 + (std::size_t{p[0]} + 1) / 2 + 2 <= p.size();
    case kExtTextOut: {
      if (p.size() < 4) return false;
      // The rectangle sits before the text and is present only with these option bits; 5 bytes of
      // text then need 4 + 4 + 3 = 11 words.
      const std::size_t rectangle = (p[3] & 0x0006) ? 4 : 0;  // opaque or clipped
      return 4 + rectangle + (std::size_t{p[2]} + 1) / 2 <= p.size();
    }
    default: {
      const std::size_t start = BitmapStart(function, recordWords);
      // Functions without a bitmap start at 0 and pass with no further check.
      return start == 0 || (start <= p.size() && SoundBitmap(p.BytesFrom(start)));
    }
  }
}

}  // namespace

// The layout is gathered in a local and copied out only on success; layout may be null.
bool CheckMetafile(std::span<const std::uint8_t> file, MetafileLayout* layout,
                   std::string* reason) {
  MetafileLayout found;
  std::size_t at = 0;
  if (file.size() >= 4 && Dword(file, 0) == kPlaceableKey) {
    if (file.size() < kPlaceableBytes) return Fail(reason, "its header is cut off");
    found.placeable = true;
    found.left = static_cast<std::int16_t>(Word(file, 6));
    found.top = static_cast<std::int16_t>(Word(file, 8));
    found.right = static_cast<std::int16_t>(Word(file, 10));
    found.bottom = static_cast<std::int16_t>(Word(file, 12));
    found.unitsPerInch = Word(file, 14);
    // The corners are signed, so bounds may lie left of or above the origin, but must have a
    // positive width and height.
    if (found.right <= found.left || found.bottom <= found.top || found.unitsPerInch == 0) {
      return Fail(reason, "its bounds are empty");
    }
    at = kPlaceableBytes;
  }
  if (file.size() < at + kHeaderWords * 2) return Fail(reason, "its header is cut off");
  const std::uint16_t type = Word(file, at), headerWords = Word(file, at + 2);
  const std::uint16_t version = Word(file, at + 4);
  if ((type != 1 && type != 2) || headerWords != kHeaderWords ||
      (version != 0x0100 && version != 0x0300)) {
    return Fail(reason, "it is not a Windows metafile");
  }
  at += kHeaderWords * 2;
  for (;;) {
    // at never passes the end of the file, so the subtraction cannot wrap. Six bytes are the
    // smallest record: a 4-byte size and a 2-byte function.
    if (file.size() - at < 6) return Fail(reason, "it is cut off before its end record");
    const std::uint32_t words = Dword(file, at);
    const std::uint16_t function = Word(file, at + 4);
    // The size counts 16-bit words including its own two and the function, so under 3 is
    // impossible, and 0 would keep the loop in place. Halving the remaining bytes avoids doubling
    // an unchecked size: 20 bytes left allow 10 words.
    if (words < 3 || words > (file.size() - at) / 2) return Fail(reason, "a record runs past its end");
    // The end record is neither counted nor checked further, and bytes after it are ignored.
    if (function == kEof) break;
    if (++found.records > kMaxMetafileRecords) return Fail(reason, "it has too many records");
    const Words parameters(file.subspan(at + 6, (words - 3) * 2));
    if (!SoundRecord(function, parameters, words)) return Fail(reason, "a record is malformed");
    at += words * 2;
  }
  if (layout) *layout = found;
  return true;
}

}  // namespace glyph::linux_host
