/*
 * Blocks a conversion until its memory fits the budget, counting the bytes held under one mutex.
 * Take returns a Share that points back to the budget, and releasing it subtracts the bytes and
 * wakes the waiters. The budget must therefore outlive its shares.
 */
#include "art/command/memory_budget.h"

#include <algorithm>

namespace glyph::art {

MemoryBudget::Share& MemoryBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.budget_ = nullptr;
  }
  return *this;
}

void MemoryBudget::Share::Release() {
  if (budget_) budget_->GiveBack(bytes_);
  budget_ = nullptr;
}

MemoryBudget::Share MemoryBudget::Take(std::uint64_t bytes) {
  std::unique_lock lock(mutex_);
  // With 150 MB of 192 held, a request for 50 waits, since 200 exceeds 192.
  freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= bytes_; });
  held_ += bytes;
  mostHeld_ = std::max(mostHeld_, held_);
  return Share(this, bytes);
}

void MemoryBudget::GiveBack(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    held_ -= bytes;
  }
  // Waiters want different amounts, so waking just one could pick one that still does not fit.
  freed_.notify_all();
}

std::uint64_t MemoryBudget::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

std::uint64_t MemoryBudget::MostHeld() const {
  std::lock_guard lock(mutex_);
  return mostHeld_;
}

std::uint64_t ConversionBytes(PictureKind kind, std::optional<PictureSize> size,
                              std::uint64_t fileBytes) {
  constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
  switch (kind) {
    case PictureKind::kJpeg:
      // The portable decoder holds files up to 32 MB whole; libjpeg streams
      // and holds its coefficients within 24 MB.
      return std::min(fileBytes, 32 * kMegabyte) + 24 * kMegabyte;
    case PictureKind::kBitmap:
    case PictureKind::kGif:
      return fileBytes + 8 * kMegabyte;
    default: {
      // Decoded whole, four bytes a pixel, and a copy on the way.
      const std::uint64_t pixels =
          size ? static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(size->height)
               : 8 * kMegabyte;
      // With no size read, 8 * 2^20 pixels are assumed: 64 MB, plus 8 MB and the file.
      return fileBytes + 8 * kMegabyte + pixels * 8;
    }
  }
}

}  // namespace glyph::art
