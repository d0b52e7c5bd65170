#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "base/picture_size.h"
#include "codec/picture_signature.h"

namespace glyph::art {

// The bytes the pictures being converted at once may take together.
// Conversions on several threads each take their share before loading and
// give it back when their picture's memory is let go; one whose share does
// not fit waits until enough is given back. A share larger than the whole
// budget is taken when nothing else is held, so that any picture is
// converted, alone.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::uint64_t bytes) : bytes_(bytes) {}

  // A share held until it is destroyed (or moved from and destroyed).
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
      other.budget_ = nullptr;
    }
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { Release(); }
    void Release();

   private:
    friend class MemoryBudget;
    Share(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    MemoryBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
  };

  // Waits until `bytes` fit beside the shares held (or none is held), and
  // takes them.
  Share Take(std::uint64_t bytes);

  // The bytes held now, and the most held at once so far.
  std::uint64_t Held() const;
  std::uint64_t MostHeld() const;

 private:
  void GiveBack(std::uint64_t bytes);

  const std::uint64_t bytes_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t held_ = 0;
  std::uint64_t mostHeld_ = 0;
};

// The bytes the pictures converted at once take together at most, beyond
// the program itself: with its fonts and threads, a batch stays under
// 256 MB.
inline constexpr std::uint64_t kPictureMemoryBudget = std::uint64_t{192} << 20;

// The most memory a picture's conversion takes, from its kind, the size
// its header claims (when read) and its file's size: a file read whole is
// held while it decodes (a JPEG only up to the size past which it is
// streamed), and the decoders that reduce rows as they come (JPEG, GIF,
// bitmaps) need a few megabytes beyond; the others may hold the picture
// at its natural size.
std::uint64_t ConversionBytes(PictureKind kind, std::optional<PictureSize> size,
                              std::uint64_t fileBytes);

}  // namespace glyph::art
