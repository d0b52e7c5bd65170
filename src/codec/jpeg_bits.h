#pragma once
// Entropy-coded data of a JPEG scan: a bit reader that removes byte
// stuffing and stops at markers, and canonical Huffman tables.
#include <array>
#include <cstdint>
#include <span>

namespace glyph::jpeg {

// Reads bits from the entropy-coded segment that starts at data[pos]. At a
// marker or at the end of the data it supplies zero bits; consuming any of
// them marks an overrun, which a valid stream never causes.
class BitReader {
 public:
  BitReader(std::span<const std::uint8_t> data, std::size_t pos) : data_(data), pos_(pos) {}

  std::uint32_t Peek(int n) {
    if (bits_ < n) Fill();
    return static_cast<std::uint32_t>(buffer_ >> (64 - n));
  }
  void Skip(int n) {
    buffer_ <<= n;
    bits_ -= n;
    if (bits_ < padding_) {
      overrun_ = true;
      padding_ = bits_;
    }
  }
  // n from 1 to 16.
  std::uint32_t Bits(int n) {
    const std::uint32_t v = Peek(n);
    Skip(n);
    return v;
  }
  std::uint32_t Bit() { return Bits(1); }
  // A coefficient of s bits in the sign-magnitude form of JPEG (s 1..16).
  std::int32_t Extend(int s) {
    const std::int32_t v = static_cast<std::int32_t>(Bits(s));
    return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
  }
  bool Overrun() const { return overrun_; }
  // Bits taken from the segment since the reader started, stuffing bytes
  // not counted: two readers started at different bytes of one segment
  // agree on where a bit lies once each adds the bits before its start.
  std::uint64_t BitsConsumed() const { return 8 * fetched_ - static_cast<std::uint64_t>(bits_); }

  // At a restart interval's end: the stream must be byte-aligned up to the
  // expected RSTn marker. Consumes it and resets the bit buffer.
  bool Restart(int number) {
    if (bits_ - padding_ >= 8 || overrun_) return false;
    buffer_ = 0;
    bits_ = padding_ = 0;
    atMarker_ = false;
    while (pos_ + 1 < data_.size() && data_[pos_] == 0xFF && data_[pos_ + 1] == 0xFF) ++pos_;
    if (pos_ + 1 >= data_.size() || data_[pos_] != 0xFF || data_[pos_ + 1] != 0xD0 + number) {
      return false;
    }
    pos_ += 2;
    return true;
  }

  // The next byte to be taken into the bit buffer.
  std::size_t Position() const { return pos_; }
  // The same segment in other memory: data[pos] is the byte that was at
  // Position(). The bits already taken stay, so a reader over a window of
  // a long segment goes on when the window moves.
  void Rebase(std::span<const std::uint8_t> data, std::size_t pos) {
    data_ = data;
    pos_ = pos;
  }

  // Where the marker that ends the segment starts (or the data's end).
  std::size_t MarkerPosition() {
    while (!atMarker_ && pos_ < data_.size()) {
      bits_ = padding_ = 0;
      Fill();
    }
    return pos_;
  }

 private:
  void Fill() {
    // Fast path: whole bytes at once while none of the next eight is 0xFF.
    if (!atMarker_ && data_.size() - pos_ >= 8) {
      std::uint64_t word = 0;
      for (int i = 0; i < 8; ++i) word = word << 8 | data_[pos_ + i];
      const std::uint64_t inverted = ~word;
      const bool hasFF = ((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0;
      if (!hasFF) {
        const int take = (64 - bits_) / 8;
        buffer_ |= (word >> (64 - 8 * take)) << (64 - bits_ - 8 * take);
        bits_ += 8 * take;
        pos_ += take;
        fetched_ += static_cast<std::uint64_t>(take);
        return;
      }
    }
    while (bits_ <= 56) {
      std::uint64_t byte = 0;
      if (!atMarker_ && pos_ < data_.size()) {
        byte = data_[pos_];
        if (byte == 0xFF) {
          if (pos_ + 1 < data_.size() && data_[pos_ + 1] == 0x00) {
            pos_ += 2;
          } else {
            atMarker_ = true;  // pos_ stays on the marker
            byte = 0;
            padding_ += 8;
          }
        } else {
          ++pos_;
        }
      } else {
        atMarker_ = true;
        padding_ += 8;
      }
      buffer_ |= byte << (56 - bits_);
      bits_ += 8;
      ++fetched_;
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_;
  std::uint64_t buffer_ = 0;  // next bits, most significant first
  int bits_ = 0;              // valid bits in buffer_
  int padding_ = 0;           // of which trailing zero bits past the data
  bool atMarker_ = false;
  bool overrun_ = false;
  std::uint64_t fetched_ = 0;  // bytes put into buffer_, padding included
};

class HuffmanTable {
 public:
  static constexpr int kFastBits = 11;

  // counts[i]: number of codes of length i + 1; values in code order.
  // False when the lengths describe no valid prefix code.
  bool Build(std::span<const std::uint8_t, 16> counts, std::span<const std::uint8_t> values) {
    fast_.fill(0);
    int code = 0, k = 0;
    for (int len = 1; len <= 16; ++len) {
      const int n = counts[len - 1];
      valueStart_[len] = k;
      minCode_[len] = code;
      if (k + n > static_cast<int>(values.size()) || k + n > 256) return false;
      for (int i = 0; i < n; ++i, ++k, ++code) {
        if (code >= 1 << len) return false;  // more codes than the length allows
        values_[k] = values[k];
        if (len <= kFastBits) {
          const int shift = kFastBits - len;
          for (int j = 0; j < 1 << shift; ++j) {
            fast_[(code << shift) | j] = static_cast<std::uint16_t>(len << 8 | values[k]);
          }
        }
      }
      maxCode_[len] = n ? code - 1 : -1;
      code <<= 1;
    }
    BuildFastAc();
    defined_ = true;
    return true;
  }
  bool Defined() const { return defined_; }

  // For an AC table: the coefficient that the next bits hold when its code
  // and extra bits fit the fast lookup, as value << 8 | run << 4 | bits
  // used; 0 when the slow path must decode it.
  std::int32_t FastAc(BitReader& reader) const {
    return fastAc_[reader.Peek(kFastBits)];
  }

  // The next symbol, or -1 for a code the table does not hold.
  int Decode(BitReader& reader) const {
    const std::uint32_t look = reader.Peek(16);
    const std::uint16_t entry = fast_[look >> (16 - kFastBits)];
    if (entry) {
      reader.Skip(entry >> 8);
      return entry & 0xFF;
    }
    for (int len = kFastBits + 1; len <= 16; ++len) {
      const int code = static_cast<int>(look >> (16 - len));
      if (code <= maxCode_[len] && code >= minCode_[len]) {
        reader.Skip(len);
        return values_[valueStart_[len] + code - minCode_[len]];
      }
    }
    return -1;
  }

 private:
  void BuildFastAc() {
    for (int i = 0; i < 1 << kFastBits; ++i) {
      fastAc_[i] = 0;
      const int entry = fast_[i];
      if (!entry) continue;
      const int len = entry >> 8, run = entry >> 4 & 15, size = entry & 15;
      if (size == 0 || len + size > kFastBits) continue;
      int value = (i >> (kFastBits - len - size)) & ((1 << size) - 1);
      if (value < 1 << (size - 1)) value -= (1 << size) - 1;
      fastAc_[i] = value * 256 + run * 16 + len + size;
    }
  }

  std::array<std::uint16_t, 1 << kFastBits> fast_{};  // len << 8 | value; 0 = longer code
  std::array<std::int32_t, 1 << kFastBits> fastAc_{};
  std::array<std::uint8_t, 256> values_{};
  std::array<int, 17> minCode_{};
  std::array<int, 17> maxCode_{};
  std::array<int, 17> valueStart_{};
  bool defined_ = false;
};

// Decodes a sequential block's AC coefficients after its DC one, in zigzag
// order, calling take(k, value) for each coded one (k from 1 to 63). False
// on a code the table lacks or a coefficient past the 64th. The one loop
// for every decoder of sequential blocks, so that they stop alike.
template <typename Take>
inline bool DecodeAcCoefficients(BitReader& reader, const HuffmanTable& ac, Take&& take) {
  for (int k = 1; k < 64; ++k) {
    int value;
    if (const int fast = ac.FastAc(reader)) {
      k += fast >> 4 & 15;
      reader.Skip(fast & 15);
      value = fast >> 8;
    } else {
      const int rs = ac.Decode(reader);
      if (rs < 0) return false;
      const int run = rs >> 4, size = rs & 15;
      if (size == 0) {
        if (run != 15) break;  // end of block
        k += 15;
        continue;
      }
      k += run;
      value = reader.Extend(size);
    }
    if (k > 63) return false;
    take(k, value);
  }
  return true;
}

}  // namespace glyph::jpeg
