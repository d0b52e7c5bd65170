#include "host/jpeg_scaled_idct.h"

#include <cmath>
#include <numbers>

namespace glyph::jpeg {
namespace {

// Index into basis_. Sizes other than 1, 2, 4 and 8 also give 0, while the switches below treat
// them as 8, so callers must pass only those four.
int Log2(int n) { return n == 8 ? 3 : n == 4 ? 2 : n == 2 ? 1 : 0; }

}  // namespace

ScaledIdct::ScaledIdct() {
  const double pi = std::numbers::pi;
  for (int n = 1; n <= 8; n *= 2) {
    // For n = 8, m is 1 and the damping is 1, which leaves the plain inverse DCT.
    const int m = 8 / n;  // full-size samples per output sample
    auto& basis = basis_[Log2(n)];
    for (int j = 0; j < n; ++j) {
      for (int u = 0; u < n; ++u) {
        const double scale = u == 0 ? std::sqrt(0.5) : 1.0;
        // Averaging m neighbouring samples of frequency u damps it by this.
        const double damping = u == 0 ? 1.0 : std::sin(m * u * pi / 16) / (m * std::sin(u * pi / 16));
        // The factor 0.5 is one axis's share of the DCT's 1/4. With u = 0 the weight is about
        // 0.3536, so both axes together scale the first coefficient by 1/8.
        basis[j * n + u] =
            static_cast<float>(0.5 * scale * damping * std::cos((2 * j + 1) * u * pi / (2 * n)));
      }
    }
  }
}

void ScaledIdct::Transform(const float* coefficients, int nx, int ny, int usedX, int usedY,
                           std::uint8_t* out, std::ptrdiff_t stride, int rx, int ry) const {
  const float* across = basis_[Log2(nx)].data();
  const float* down = basis_[Log2(ny)].data();
  auto put = [&](int i, int j, float sum) {
    const std::uint8_t sample =
        sum <= 0.0f ? 0 : sum >= 255.0f ? 255 : static_cast<std::uint8_t>(sum);
    for (int a = 0; a < ry; ++a) {
      std::uint8_t* row = out + (i * ry + a) * stride + j * rx;
      for (int b = 0; b < rx; ++b) row[b] = sample;
    }
  };
  // 128 is the level shift, plus a half for rounding.
  if (usedX <= 1 && usedY <= 1) {
    // A flat block, the most common kind.
    const float sum = 128.5f + coefficients[0] * across[0] * down[0];
    for (int i = 0; i < ny; ++i) {
      for (int j = 0; j < nx; ++j) put(i, j, sum);
    }
    return;
  }
  float rows[64];  // rows[v * nx + j]: frequency row v transformed across
  for (int v = 0; v < usedY; ++v) {
    const float* f = coefficients + v * nx;
    for (int j = 0; j < nx; ++j) {
      float sum = 0.0f;
      for (int u = 0; u < usedX; ++u) sum += across[j * nx + u] * f[u];
      rows[v * nx + j] = sum;
    }
  }
  for (int i = 0; i < ny; ++i) {
    for (int j = 0; j < nx; ++j) {
      float sum = 128.5f;
      for (int v = 0; v < usedY; ++v) sum += down[i * ny + v] * rows[v * nx + j];
      put(i, j, sum);
    }
  }
}

}  // namespace glyph::jpeg
