#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace glyph::jpeg {

// The inverse DCT of an 8 x 8 block straight to nx x ny samples (each 1, 2,
// 4 or 8) from its lowest nx x ny coefficients. Each sample approximates the
// average of the full-size samples it stands for, so reducing in the
// transform looks like reducing the decoded picture by box averaging.
class ScaledIdct {
 public:
  ScaledIdct();
  // coefficients: ny rows of nx dequantized values (vertical frequency
  // major). Writes nx x ny samples, each repeated rx times across and ry
  // times down, level-shifted and clamped to 0..255.
  // Only the first usedX columns and usedY rows of coefficients may be
  // nonzero; the rest are skipped.
  void Transform(const float* coefficients, int nx, int ny, int usedX, int usedY,
                 std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry) const;

 private:
  // For each n (index log2 n): basis[j * n + u], the weight of frequency u
  // in sample j.
  std::array<std::array<float, 64>, 4> basis_{};
};

}  // namespace glyph::jpeg
