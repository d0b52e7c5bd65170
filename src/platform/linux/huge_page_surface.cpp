#include "platform/linux/huge_page_surface.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace glyph::linux_host {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

HugePageSurface::~HugePageSurface() { Release(); }

bool HugePageSurface::Resize(int width, int height) {
  width_ = height_ = 0;
  if (width <= 0 || height <= 0) return true;
  const std::size_t bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Pixel);
  if (bytes <= capacity_) {
    std::memset(pixels_, 0, bytes);
  } else if (!Reserve(bytes)) {
    return false;
  }  // else fresh anonymous memory, already black
  width_ = width;
  height_ = height;
  return true;
}

// Maps a huge page more than asked, so that the pixels can start on a huge
// page boundary: the kernel only backs whole aligned 2 MB runs with one.
bool HugePageSurface::Reserve(std::size_t bytes) {
  Release();
  const std::size_t usable = RoundUp(bytes, kHugePage);
  const std::size_t length = usable + kHugePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  const auto start = RoundUp(reinterpret_cast<std::uintptr_t>(mapping), kHugePage);
  // Only a hint: without huge pages the surface works the same, slower.
  madvise(reinterpret_cast<void*>(start), usable, MADV_HUGEPAGE);
  mapping_ = mapping;
  mappingBytes_ = length;
  pixels_ = reinterpret_cast<Pixel*>(start);
  capacity_ = usable;
  return true;
}

void HugePageSurface::Release() {
  if (mapping_) munmap(mapping_, mappingBytes_);
  mapping_ = nullptr;
  mappingBytes_ = capacity_ = 0;
  pixels_ = nullptr;
}

}  // namespace glyph::linux_host
