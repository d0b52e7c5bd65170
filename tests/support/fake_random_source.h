#pragma once
#include <string>
#include <vector>

#include "base/random.h"

namespace glyph::testing {

// Hands out a fixed series of draws, then 0 for ever, and logs the calls:
// "R" for a re-seed, "D" for a draw. The series is handed out as given, so
// a test may script values outside [0, 1) to see how a caller copes.
class FakeRandomSource final : public RandomSource {
 public:
  explicit FakeRandomSource(std::vector<double> draws = {}) : draws_(std::move(draws)) {}
  void Reseed() override {
    calls += 'R';
    ++reseeds;
  }
  double Draw() override {
    calls += 'D';
    const double r = next_ < draws_.size() ? draws_[next_] : 0.0;
    ++next_;
    ++drawn;
    return r;
  }
  std::string calls;
  int reseeds = 0;
  int drawn = 0;

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

}  // namespace glyph::testing
