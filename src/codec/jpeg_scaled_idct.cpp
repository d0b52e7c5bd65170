/*
 * Turns dequantized DCT coefficients into 1, 2, 4 or 8 samples a side, without first making the
 * full 8 x 8 block. The constructor fills one weight table per size, which the const transform
 * only reads. A block with nothing beyond its first coefficient is painted flat. Other blocks pass
 * through two switches that turn the run-time sizes into template arguments, then through a
 * separable transform: across each coefficient row, then down the columns.
 */
#include "codec/jpeg_scaled_idct.h"

#include <cmath>
#include <numbers>

namespace glyph::jpeg {
namespace {

int Log2(int n) { return n == 8 ? 3 : n == 4 ? 2 : n == 2 ? 1 : 0; }

}  // namespace

ScaledIdct::ScaledIdct() {
  const double pi = std::numbers::pi;
  for (int n = 1; n <= 8; n *= 2) {
    const int m = 8 / n;  // full-size samples per output sample
    auto& basis = basis_[Log2(n)];
    for (int j = 0; j < n; ++j) {
      for (int u = 0; u < n; ++u) {
        const double scale = u == 0 ? std::sqrt(0.5) : 1.0;
        // Averaging m neighbouring samples of frequency u damps it by this.
        const double damping = u == 0 ? 1.0 : std::sin(m * u * pi / 16) / (m * std::sin(u * pi / 16));
        // The weight for u = 0 is 0.5 * sqrt(0.5) at every n, so across and down together scale
        // the first coefficient by 1/8 whatever the output size.
        basis[j * n + u] =
            static_cast<float>(0.5 * scale * damping * std::cos((2 * j + 1) * u * pi / (2 * n)));
      }
    }
  }
}

namespace {

// Writes one sample, repeated rx across and ry down.
inline void Put(std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry, float sum) {
  // Clamped before the cast, since converting a float outside the range of uint8_t is undefined.
  // The cast truncates, which rounds to nearest given the half already in sum.
  const std::uint8_t sample = sum <= 0.0f ? 0 : sum >= 255.0f ? 255 : static_cast<std::uint8_t>(sum);
  for (int a = 0; a < ry; ++a) {
    for (int b = 0; b < rx; ++b) out[a * stride + b] = sample;
  }
}

// The transform for fixed sizes, as sums of scaled basis rows so that the
// compiler unrolls and vectorises them. 128 is the level shift, plus a half
// for rounding.
template <int NX, int NY>
void TransformFixed(const float* f, const float* across, const float* down, int usedY,
                    std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry) {
  // acrossT[u][j]: weight of frequency u in sample j.
  float acrossT[NX][NX];
  // Transposed so that the inner loop below runs over adjacent floats.
  for (int u = 0; u < NX; ++u) {
    for (int j = 0; j < NX; ++j) acrossT[u][j] = across[j * NX + u];
  }
  float rows[NY][NX] = {};
  // usedY must not exceed NY, or rows is overrun. Every one of the NX columns is read here, so
  // those past usedX must really hold zeros. Rows from usedY on stay zero and add nothing below.
  for (int v = 0; v < usedY; ++v) {
    for (int u = 0; u < NX; ++u) {
      const float c = f[v * NX + u];
      for (int j = 0; j < NX; ++j) rows[v][j] += c * acrossT[u][j];
    }
  }
  for (int i = 0; i < NY; ++i) {
    float sums[NX];
    for (int j = 0; j < NX; ++j) sums[j] = 128.5f;
    for (int v = 0; v < NY; ++v) {
      const float weight = down[i * NY + v];
      for (int j = 0; j < NX; ++j) sums[j] += weight * rows[v][j];
    }
    // Each output sample covers ry lines, so sample row i starts i * ry lines down.
    std::uint8_t* row = out + i * ry * stride;
    if (rx == 1 && ry == 1) {
      for (int j = 0; j < NX; ++j) {
        const float sum = sums[j];
        row[j] = sum <= 0.0f ? 0 : sum >= 255.0f ? 255 : static_cast<std::uint8_t>(sum);
      }
    } else {
      for (int j = 0; j < NX; ++j) Put(row + j * rx, stride, rx, ry, sums[j]);
    }
  }
}

template <int NX>
void TransformAcross(int ny, const float* f, const float* across, const float* down, int usedY,
                     std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry) {
  switch (ny) {
    case 1: return TransformFixed<NX, 1>(f, across, down, usedY, out, stride, rx, ry);
    case 2: return TransformFixed<NX, 2>(f, across, down, usedY, out, stride, rx, ry);
    case 4: return TransformFixed<NX, 4>(f, across, down, usedY, out, stride, rx, ry);
    default: return TransformFixed<NX, 8>(f, across, down, usedY, out, stride, rx, ry);
  }
}

}  // namespace

void ScaledIdct::Transform(const float* coefficients, int nx, int ny, int usedX, int usedY,
                           std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry) const {
  const float* across = basis_[Log2(nx)].data();
  const float* down = basis_[Log2(ny)].data();
  // With a first coefficient of 80, the sum is 128.5 + 80 / 8 = 138.5, stored as 138 in every
  // sample.
  if (usedX <= 1 && usedY <= 1) {
    // A flat block, the most common kind.
    const float sum = 128.5f + coefficients[0] * across[0] * down[0];
    for (int i = 0; i < ny; ++i) {
      for (int j = 0; j < nx; ++j) Put(out + i * ry * stride + j * rx, stride, rx, ry, sum);
    }
    return;
  }
  switch (nx) {
    case 1: return TransformAcross<1>(ny, coefficients, across, down, usedY, out, stride, rx, ry);
    case 2: return TransformAcross<2>(ny, coefficients, across, down, usedY, out, stride, rx, ry);
    case 4: return TransformAcross<4>(ny, coefficients, across, down, usedY, out, stride, rx, ry);
    default: return TransformAcross<8>(ny, coefficients, across, down, usedY, out, stride, rx, ry);
  }
}

}  // namespace glyph::jpeg
