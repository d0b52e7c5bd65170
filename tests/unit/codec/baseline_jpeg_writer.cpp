/*
 * Codes a picture as a baseline JPEG in memory, in two passes over its symbols. The first pass
 * turns pixels into component planes, transforms and quantises each 8 x 8 block, and collects
 * Coded symbols while counting them per Huffman table. The tables can be made only after that, as
 * their code lengths depend on the full counts. The second pass writes the headers and then the
 * collected symbols through BitWriter. Restart markers travel in the same list, so they come out
 * at the right place among the blocks.
 */
#include "unit/codec/baseline_jpeg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace glyph::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Maps a place in the coded sequence to an index in a block stored row by row: place 2 is index 8,
// the first coefficient of the second row.
constexpr std::array<int, 64> kZigzagOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard, natural order.
constexpr std::array<int, 64> kLumaQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChromaQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

void Segment(Bytes& out, int marker, const Bytes& payload) {
  // The length field counts its own two bytes but not the marker, so a payload may have at most
  // 65533 bytes.
  const std::size_t length = payload.size() + 2;
  out.insert(out.end(),
             {0xFF, static_cast<std::uint8_t>(marker), static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(length)});
  out.insert(out.end(), payload.begin(), payload.end());
}

// One component's samples at its own resolution, padded by repeating the
// last column and row to whole blocks of its MCUs.
struct Plane {
  int wide = 0, high = 0;  // in samples, whole blocks
  std::vector<float> samples;
  float At(int x, int y) const { return samples[static_cast<std::size_t>(y) * wide + x]; }
};

// A symbol as the scan codes it: which table, the symbol, then extra bits.
struct Coded {
  int table;  // 0 DC luma, 1 AC luma, 2 DC chroma, 3 AC chroma; -1 restart marker
  int symbol;
  int extra, extraBits;
};

// Code lengths for the symbols' counts, at most 16 bits, none all ones:
// the procedure of the JPEG standard's annex K.2.
void MakeHuffman(const std::array<long, 256>& counts, Bytes* lengthCounts, Bytes* values) {
  std::array<long, 257> freq{};
  std::copy(counts.begin(), counts.end(), freq.begin());
  freq[256] = 1;  // reserves the all-ones code
  std::array<int, 257> size{}, others{};
  // others links the symbols of one subtree into a chain, with -1 at its end.
  others.fill(-1);
  for (;;) {
    int c1 = -1, c2 = -1;
    for (int i = 0; i < 257; ++i) {
      if (freq[i] == 0) continue;
      // Finds the least frequency and the next one. On equal counts the later index wins, so the
      // reserved entry 256 is picked ahead of real symbols that occur once and ends up among the
      // longest codes.
      if (c1 < 0 || freq[i] <= freq[c1]) {
        c2 = c1;
        c1 = i;
      } else if (c2 < 0 || freq[i] <= freq[c2]) {
        c2 = i;
      }
    }
    // One tree is left, so every symbol in use has its length.
    if (c2 < 0) break;
    freq[c1] += freq[c2];
    freq[c2] = 0;
    // Merging two subtrees puts their symbols one level deeper. The first loop lengthens c1's
    // chain and stops at its tail, where c2's chain is hung on; the second loop lengthens that
    // one.
    for (++size[c1]; others[c1] >= 0; ++size[c1]) c1 = others[c1];
    others[c1] = c2;
    for (++size[c2]; others[c2] >= 0; ++size[c2]) c2 = others[c2];
  }
  std::array<int, 33> bits{};
  for (int i = 0; i < 257; ++i) {
    if (size[i]) ++bits[size[i]];
  }
  // Shortens codes above 16 bits, the longest a JPEG table can state. Two codes of length i go:
  // one takes over their common prefix at i - 1, and the other pairs up with a code of length j,
  // both becoming j + 1. The number of codes and the code space used stay the same.
  for (int i = 32; i > 16; --i) {
    while (bits[i] > 0) {
      int j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      ++bits[i - 1];
      bits[j + 1] += 2;
      --bits[j];
    }
  }
  int longest = 16;
  while (bits[longest] == 0) --longest;
  // Taking one code off the longest length leaves the all-ones pattern unassigned. With a single
  // symbol in use, the two codes of length 1 become one, and the symbol gets the code 0.
  --bits[longest];  // the reserved code
  lengthCounts->assign(bits.begin() + 1, bits.begin() + 17);
  values->clear();
  // Values go by their lengths before the shortening, which can reach 32. Their order from short
  // to long still fits the adjusted counts, so the new lengths are simply dealt out along it.
  for (int length = 1; length <= 32; ++length) {
    for (int s = 0; s < 256; ++s) {
      if (size[s] == length) values->push_back(static_cast<std::uint8_t>(s));
    }
  }
}

// Both arrays are indexed by symbol; a length of 0 means the symbol has no code.
struct Code {
  std::array<int, 256> code{}, length{};
};

// Codes of one length count up, and a zero bit is added on the way to the next length. Two codes
// of 2 bits and one of 3 give 00, 01 and 100. A decoder derives the same codes from the lengths
// and values alone, so the file holds no codes.
Code CanonicalCodes(const Bytes& lengthCounts, const Bytes& values) {
  Code c;
  int code = 0, k = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < lengthCounts[length - 1]; ++i, ++k, ++code) {
      c.code[values[k]] = code;
      c.length[values[k]] = length;
    }
    code <<= 1;
  }
  return c;
}

class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(int value, int bits) {
    // Highest bit first, as JPEG scans are read; a count of 0 writes nothing.
    for (int i = bits - 1; i >= 0; --i) {
      byte_ = byte_ << 1 | (value >> i & 1);
      if (++filled_ == 8) Flush();
    }
  }
  // Pads the last byte with ones, as encoders do before a marker.
  void Align() {
    while (filled_ != 0) Put(1, 1);
  }

 private:
  void Flush() {
    out_.push_back(static_cast<std::uint8_t>(byte_));
    // A 0xFF inside the scan would be taken for the start of a marker, so a zero byte follows it.
    if (byte_ == 0xFF) out_.push_back(0x00);
    byte_ = filled_ = 0;
  }
  Bytes& out_;
  int byte_ = 0, filled_ = 0;
};

// Number of bits needed for the absolute value: 0 gives 0, while 5 and -5 both give 3.
int Magnitude(int value) {
  int bits = 0;
  for (int a = std::abs(value); a; a >>= 1) ++bits;
  return bits;
}

// Negative values are shifted up so that their first bit is 0: in 3 bits, 5 is 101 and -5 becomes
// -5 + 8 - 1 = 2, or 010. A decoder tells the sign by that first bit.
int ExtraBitsOf(int value, int bits) { return value >= 0 ? value : value + (1 << bits) - 1; }

}  // namespace

std::vector<Pixel> MakeTestPicture(int width, int height, std::uint32_t seed) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
  std::uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      noise = noise * 1664525u + 1013904223u;
      // The top six bits of the noise give grain from -32 to 31, the same for the three channels
      // of a pixel.
      const int grain = static_cast<int>(noise >> 26) - 32;
      // Slanted stripes, 60 brighter than what lies around them.
      const int edge = (x * 3 + y * 2) % 37 < 5 ? 60 : 0;
      auto channel = [&](double value) {
        return static_cast<Pixel>(std::clamp(static_cast<int>(value) + grain + edge, 0, 255));
      };
      pixels[static_cast<std::size_t>(y) * width + x] =
          channel(128 + 100 * std::sin(7 * u + 3 * v + seed)) << 16 |
          channel(128 + 90 * std::sin(5 * v - 4 * u * u)) << 8 |
          channel(128 + 80 * std::cos(9 * u * v + 2));
    }
  }
  return pixels;
}

// `pixels` must hold width x height entries, and there may be at most three components, the size
// of `prediction`. Each sampling factor has to divide the largest one of its direction, because
// planes are averaged down by whole steps. Width and height are stored in 16 bits each.
std::vector<std::uint8_t> WriteBaselineJpeg(const std::vector<Pixel>& pixels,
                                            const BaselineJpegLayout& layout) {
  const int count = static_cast<int>(layout.sampling.size());
  int hMax = 1, vMax = 1;
  for (const auto& [h, v] : layout.sampling) {
    hMax = std::max(hMax, h);
    vMax = std::max(vMax, v);
  }
  // Rounded up to whole MCUs: a width of 17 with hMax 2 needs (17 + 15) / 16 = 2 of them.
  const int mcusWide = (layout.width + 8 * hMax - 1) / (8 * hMax);
  const int mcusHigh = (layout.height + 8 * vMax - 1) / (8 * vMax);

  // Full-size YCbCr (or grey), then each component averaged down to its
  // sampling and padded.
  std::vector<Plane> planes(count);
  for (int c = 0; c < count; ++c) {
    const auto [h, v] = layout.sampling[c];
    const int fx = hMax / h, fy = vMax / v;
    Plane& p = planes[c];
    // A scan of one component codes only the blocks the picture covers.
    const int compWide = (layout.width * h + hMax - 1) / hMax;
    const int compHigh = (layout.height * v + vMax - 1) / vMax;
    // A lone component is padded to whole blocks, not to whole MCUs. For a width of 17 and h = 2
    // that is 24 samples, where MCUs of 16 would give 32.
    p.wide = count == 1 ? (compWide + 7) / 8 * 8 : mcusWide * h * 8;
    p.high = count == 1 ? (compHigh + 7) / 8 * 8 : mcusHigh * v * 8;
    p.samples.resize(static_cast<std::size_t>(p.wide) * p.high);
    for (int y = 0; y < p.high; ++y) {
      for (int x = 0; x < p.wide; ++x) {
        double sum = 0;
        for (int yy = 0; yy < fy; ++yy) {
          for (int xx = 0; xx < fx; ++xx) {
            // Past the right or bottom edge the last column or row is read again, which fills the
            // padding.
            const int px = std::min(x * fx + xx, layout.width - 1);
            const int py = std::min(y * fy + yy, layout.height - 1);
            const Pixel rgb = pixels[static_cast<std::size_t>(py) * layout.width + px];
            const double r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            // Component 0 is luma, 1 the blue difference and 2 the red difference, the latter two
            // centred on 128.
            sum += c == 0 ? luma : c == 1 ? 128 + (b - luma) / 1.772 : 128 + (r - luma) / 1.402;
          }
        }
        p.samples[static_cast<std::size_t>(y) * p.wide + x] = static_cast<float>(sum / (fx * fy));
      }
    }
  }

  const int quality = std::clamp(layout.quality, 1, 100);
  // Quality 50 keeps the base tables, 25 doubles them and 75 halves them: the entry 16 becomes (16
  // x 50 + 50) / 100 = 8.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<std::array<int, 64>, 2> quant{};
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < 64; ++i) {
      const int base = t == 0 ? kLumaQuant[i] : kChromaQuant[i];
      // Entries must fit one byte and must not be 0, which quality 100 would otherwise give and
      // which is divided by later.
      quant[t][i] = std::clamp((base * scale + 50) / 100, 1, 255);
    }
  }

  // Every block in coding order, as symbols.
  std::vector<Coded> coded;
  std::array<int, 3> prediction{};
  std::array<std::array<long, 256>, 4> counts{};
  std::array<std::array<double, 8>, 8> basis{};  // [frequency][position]
  for (int u = 0; u < 8; ++u) {
    for (int x = 0; x < 8; ++x) {
      // Factors of the cosine transform, computed once because the block loop below uses them for
      // every coefficient.
      basis[u][x] = std::cos((2 * x + 1) * u * std::numbers::pi / 16) * (u ? 1 : std::sqrt(0.5));
    }
  }
  // Transforms, quantises and records one block. Blocks must come in scan order, since each DC
  // value is stored as the difference from the previous block of its component.
  auto codeBlock = [&](int c, int bx, int by) {
    const Plane& p = planes[c];
    const int t = c == 0 ? 0 : 1;
    std::array<int, 64> q{};
    for (int v = 0; v < 8; ++v) {
      for (int u = 0; u < 8; ++u) {
        double sum = 0;
        for (int y = 0; y < 8; ++y) {
          for (int x = 0; x < 8; ++x) {
            // Samples are centred on zero first, as the decoder adds the 128 back.
            sum += (p.At(bx * 8 + x, by * 8 + y) - 128) * basis[u][x] * basis[v][y];
          }
        }
        q[v * 8 + u] = static_cast<int>(std::lround(sum / 4 / quant[t][v * 8 + u]));
      }
    }
    const int dcTable = 2 * t, acTable = 2 * t + 1;
    const int diff = q[0] - prediction[c];
    prediction[c] = q[0];
    const int dcBits = Magnitude(diff);
    coded.push_back({dcTable, dcBits, ExtraBitsOf(diff, dcBits), dcBits});
    ++counts[dcTable][dcBits];
    int run = 0;
    for (int k = 1; k < 64; ++k) {
      const int value = q[kZigzagOrder[k]];
      if (value == 0) {
        ++run;
        continue;
      }
      // A symbol has four bits for the run, so longer runs first give off 0xF0, each standing for
      // 16 zeros. Twenty zeros before a 5 become 0xF0 and then 0x43 with the extra bits 101.
      for (; run > 15; run -= 16) {
        coded.push_back({acTable, 0xF0, 0, 0});
        ++counts[acTable][0xF0];
      }
      // Baseline AC values have at most 10 bits, so larger ones are cut to 1023 and the size is
      // cut to match.
      const int bits = std::min(Magnitude(value), 10);
      const int clamped = std::clamp(value, -1023, 1023);
      const int symbol = run << 4 | bits;
      coded.push_back({acTable, symbol, ExtraBitsOf(clamped, bits), bits});
      ++counts[acTable][symbol];
      run = 0;
    }
    // Zeros left at the end become one end-of-block symbol. A block whose last coefficient is not
    // 0 gets none.
    if (run > 0) {
      coded.push_back({acTable, 0x00, 0, 0});
      ++counts[acTable][0x00];
    }
  };
  const int totalMcus =
      count == 1 ? (planes[0].wide / 8) * (planes[0].high / 8) : mcusWide * mcusHigh;
  for (int mcu = 0; mcu < totalMcus; ++mcu) {
    if (layout.restartInterval > 0 && mcu > 0 && mcu % layout.restartInterval == 0) {
      // Restart numbers run from 0 to 7 and begin again: with an interval of 4, MCU 4 gives 0 and
      // MCU 36 gives 8 & 7 = 0.
      coded.push_back({-1, (mcu / layout.restartInterval - 1) & 7, 0, 0});
      // The decoder starts its DC predictions afresh at a restart marker, so the differences must
      // do so too.
      prediction.fill(0);
    }
    // In a scan of one component an MCU is a single block, taken row by row whatever the sampling
    // factors.
    if (count == 1) {
      const int blocksWide = planes[0].wide / 8;
      codeBlock(0, mcu % blocksWide, mcu / blocksWide);
      continue;
    }
    const int mx = mcu % mcusWide, my = mcu / mcusWide;
    for (int c = 0; c < count; ++c) {
      const auto [h, v] = layout.sampling[c];
      for (int y = 0; y < v; ++y) {
        // All h x v blocks of one component come before the next component's, row by row within
        // the MCU.
        for (int x = 0; x < h; ++x) codeBlock(c, mx * h + x, my * v + y);
      }
    }
  }

  Bytes out = {0xFF, 0xD8};
  for (int t = 0; t < (count == 1 ? 1 : 2); ++t) {
    Bytes table = {static_cast<std::uint8_t>(t)};
    // `quant` is in natural order, but the file wants the table in zigzag order.
    for (int k = 0; k < 64; ++k)
      table.push_back(static_cast<std::uint8_t>(quant[t][kZigzagOrder[k]]));
    Segment(out, 0xDB, table);
  }
  Bytes frame = {8,
                 static_cast<std::uint8_t>(layout.height >> 8),
                 static_cast<std::uint8_t>(layout.height),
                 static_cast<std::uint8_t>(layout.width >> 8),
                 static_cast<std::uint8_t>(layout.width),
                 static_cast<std::uint8_t>(count)};
  for (int c = 0; c < count; ++c) {
    frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1),
                               static_cast<std::uint8_t>(layout.sampling[c].first << 4 |
                                                         layout.sampling[c].second),
                               static_cast<std::uint8_t>(c == 0 ? 0 : 1)});
  }
  Segment(out, 0xC0, frame);
  std::array<Code, 4> codes;
  for (int table = 0; table < 4; ++table) {
    bool used = false;
    for (long n : counts[table]) used = used || n > 0;
    // A grey picture has no chroma symbols, and MakeHuffman relies on at least one symbol being
    // counted.
    if (!used) continue;
    Bytes lengths, values;
    MakeHuffman(counts[table], &lengths, &values);
    codes[table] = CanonicalCodes(lengths, values);
    // The high half tells DC (0) from AC (1) and the low half is the table's number, so table 3,
    // AC chroma, gives 0x11.
    Bytes dht = {static_cast<std::uint8_t>((table & 1) << 4 | table >> 1)};
    dht.insert(dht.end(), lengths.begin(), lengths.end());
    dht.insert(dht.end(), values.begin(), values.end());
    Segment(out, 0xC4, dht);
  }
  if (layout.restartInterval > 0) {
    Segment(out, 0xDD,
            {static_cast<std::uint8_t>(layout.restartInterval >> 8),
             static_cast<std::uint8_t>(layout.restartInterval)});
  }
  Bytes scan = {static_cast<std::uint8_t>(count)};
  for (int c = 0; c < count; ++c) {
    scan.insert(scan.end(), {static_cast<std::uint8_t>(c + 1),
                             static_cast<std::uint8_t>(c == 0 ? 0x00 : 0x11)});
  }
  // Coefficients 0 to 63 in full precision, the one choice baseline coding allows.
  scan.insert(scan.end(), {0, 63, 0});
  Segment(out, 0xDA, scan);
  BitWriter writer(out);
  for (const Coded& symbol : coded) {
    if (symbol.table < 0) {
      // Markers start on a byte boundary. They go straight into `out`, past the writer, so that no
      // zero byte is put after their 0xFF.
      writer.Align();
      out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(0xD0 + symbol.symbol)});
      continue;
    }
    const Code& code = codes[symbol.table];
    writer.Put(code.code[symbol.symbol], code.length[symbol.symbol]);
    if (symbol.extraBits) writer.Put(symbol.extra, symbol.extraBits);
  }
  writer.Align();
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace glyph::testing
