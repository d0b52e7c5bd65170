#pragma once
// What every RandomSource promises (base/random.h), run against each
// implementation. A subject makes the source:
//   static std::unique_ptr<RandomSource> Make();
#include <gtest/gtest.h>

#include <memory>

#include "base/random.h"

namespace glyph::testing {

template <typename Subject>
class RandomSourceContract : public ::testing::Test {
 protected:
  std::unique_ptr<RandomSource> random_ = Subject::Make();
};

TYPED_TEST_SUITE_P(RandomSourceContract);

TYPED_TEST_P(RandomSourceContract, DrawsLieInZeroToOneBeforeAndAfterReseeds) {
  for (int round = 0; round < 20; ++round) {
    for (int draw = 0; draw < 1000; ++draw) {
      const double r = this->random_->Draw();
      ASSERT_GE(r, 0.0) << "round " << round;
      ASSERT_LT(r, 1.0) << "round " << round;
    }
    this->random_->Reseed();
  }
}

// The state is not restarted by a re-seed, so two in one clock tick differ.
TYPED_TEST_P(RandomSourceContract, ReseedsInQuickSuccessionStillGiveDifferentDraws) {
  this->random_->Reseed();
  const double first = this->random_->Draw();
  this->random_->Reseed();
  EXPECT_NE(this->random_->Draw(), first);
}

REGISTER_TYPED_TEST_SUITE_P(RandomSourceContract, DrawsLieInZeroToOneBeforeAndAfterReseeds,
                            ReseedsInQuickSuccessionStillGiveDifferentDraws);

}  // namespace glyph::testing
