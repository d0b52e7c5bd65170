// Following a layered window's opacity while it fades.
#include "driver/internal.h"

namespace glyph::e2e {

std::vector<int> SampleOpacity(std::u16string_view caption, Duration bound,
                               const std::function<bool(const std::vector<int>&)>& enough) {
  std::vector<int> values;
  Window window;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // A tight loop: each read is one round trip to the wineserver, a few
  // microseconds, far shorter than a fade step.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!Exists(window)) window = FindTopLevel(caption);
    std::optional<int> opacity = window ? LayeredOpacity(window) : std::nullopt;
    if (opacity && (values.empty() || values.back() != *opacity)) {
      values.push_back(*opacity);
      if (enough && enough(values)) break;
    }
    if (!window) Sleep(0);
  }
  return values;
}

}  // namespace glyph::e2e
