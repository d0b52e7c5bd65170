#pragma once
#include <string>
#include <vector>

#include "base/random.h"

namespace glyph::testing {

// Hands out a fixed series of draws and logs the calls: "R" for a re-seed,
// "D" for a draw.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
  void Reseed() override { calls += 'R'; }
  double Draw() override {
    calls += 'D';
    const double r = next_ < draws_.size() ? draws_[next_] : 0.0;
    ++next_;
    return r;
  }
  std::string calls;

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

}  // namespace glyph::testing
