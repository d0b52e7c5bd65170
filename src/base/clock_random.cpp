#include "base/clock_random.h"

#include <chrono>
#include <utility>

namespace glyph {
namespace {

// splitmix64's output function: spreads nearby clock readings over all bits.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Fills the four state words from one seed with splitmix64.
std::array<std::uint64_t, 4> StateFrom(std::uint64_t seed) {
  std::array<std::uint64_t, 4> state{};
  for (std::uint64_t& word : state) {
    seed += kGolden;
    word = Mix(seed);
  }
  return state;
}

std::uint64_t WallTicks() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

std::uint64_t ClockRandom::SteadyTicks() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

ClockRandom::ClockRandom() : ClockRandom(&ClockRandom::SteadyTicks) {
  // Two programs started within one tick still differ by their addresses
  // where the system places them at random.
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
  state_ = StateFrom(Mix(WallTicks()) ^ SteadyTicks() ^ Mix(address));
}

ClockRandom::ClockRandom(Clock clock) : clock_(std::move(clock)), state_(StateFrom(clock_())) {}

void ClockRandom::Reseed() {
  state_[0] += Mix(clock_());
  // The all-zero state would repeat zero for ever.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = kGolden;
}

double ClockRandom::Draw() {
  return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

std::uint64_t ClockRandom::NextBits() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

}  // namespace glyph
