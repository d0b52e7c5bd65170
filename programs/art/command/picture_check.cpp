#include "art/command/picture_check.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace glyph::art {
namespace {

// Enough for the headers of every kind, and for a JPEG's frame header
// behind a large Exif block.
constexpr std::size_t kHeadBytes = 256 * 1024;
constexpr std::size_t kFirstHeadBytes = 16 * 1024;

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}
std::uint32_t Be16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] << 8 | b[at + 1];
}

std::optional<PictureSize> BitmapSize(std::span<const std::uint8_t> b) {
  if (b.size() < 26) return std::nullopt;
  const std::uint32_t header = Le16(b, 14) | Le16(b, 16) << 16;
  if (header == 12) return PictureSize{static_cast<int>(Le16(b, 18)), static_cast<int>(Le16(b, 20))};
  if (b.size() < 26 + 4) return std::nullopt;
  auto side = [&](std::size_t at) {
    const auto v = static_cast<std::int32_t>(Le16(b, at) | Le16(b, at + 2) << 16);
    // The magnitude: a negative height means top-down rows. The most
    // negative value has no positive twin, and is absurd anyway.
    return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v);
  };
  return PictureSize{side(18), side(22)};
}

std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const int marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = Be16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PictureSize{static_cast<int>(Be16(b, at + 7)), static_cast<int>(Be16(b, at + 5))};
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // scan data before any frame
    at += 2 + length;
  }
  return std::nullopt;
}

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return Be16(b, at) << 16 | Be16(b, at + 2);
}
std::uint32_t Le24(std::span<const std::uint8_t> b, std::size_t at) {
  return Le16(b, at) | std::uint32_t{b[at + 2]} << 16;
}

// The header chunk's sides, which may be up to 2^31 - 1 each.
std::optional<PictureSize> PngSize(std::span<const std::uint8_t> b) {
  if (b.size() < 24) return std::nullopt;
  const auto side = [&](std::size_t at) {
    return static_cast<int>(std::min<std::uint32_t>(Be32(b, at), INT32_MAX));
  };
  return PictureSize{side(16), side(20)};
}

// The first chunk's: the extended header's canvas, or a lossless or lossy
// picture's own header.
std::optional<PictureSize> WebpSize(std::span<const std::uint8_t> b) {
  if (b.size() < 30) return std::nullopt;
  if (std::memcmp(&b[12], "VP8X", 4) == 0) {
    return PictureSize{static_cast<int>(Le24(b, 24)) + 1, static_cast<int>(Le24(b, 27)) + 1};
  }
  if (std::memcmp(&b[12], "VP8L", 4) == 0) {
    const std::uint32_t bits = Le16(b, 21) | Le16(b, 23) << 16;
    return PictureSize{static_cast<int>((bits & 0x3FFF) + 1),
                       static_cast<int>((bits >> 14 & 0x3FFF) + 1)};
  }
  if (std::memcmp(&b[12], "VP8 ", 4) == 0) {
    return PictureSize{static_cast<int>(Le16(b, 26) & 0x3FFF),
                       static_cast<int>(Le16(b, 28) & 0x3FFF)};
  }
  return std::nullopt;
}

// A box of a HEIF file: its type, where its body begins and where it ends.
struct Box {
  std::string_view type;
  std::size_t body;
  std::uint64_t end;
};

// The box at `at`, which must end by `parentEnd`: its header by its 32-bit
// size, or by the 64-bit size after its type when that is 1 (0: to the
// parent's end). Nothing when its header is not within the bytes read or
// its size is shorter than its header or longer than its parent.
std::optional<Box> BoxAt(std::span<const std::uint8_t> b, std::size_t at, std::uint64_t parentEnd) {
  if (at + 8 > b.size() || at + 8 > parentEnd) return std::nullopt;
  const std::string_view type(reinterpret_cast<const char*>(&b[at + 4]), 4);
  std::uint64_t size = Be32(b, at);
  std::size_t body = at + 8;
  if (size == 1) {
    if (at + 16 > b.size()) return std::nullopt;
    size = std::uint64_t{Be32(b, at + 8)} << 32 | Be32(b, at + 12);
    body = at + 16;
  } else if (size == 0) {
    size = parentEnd - at;
  }
  if (size < body - at || size > parentEnd - at) return std::nullopt;
  return Box{type, body, at + size};
}

// The first box of `type` among those from `at` to `end`.
std::optional<Box> FindBox(std::span<const std::uint8_t> b, std::size_t at, std::uint64_t end,
                           std::string_view type) {
  while (const std::optional<Box> box = BoxAt(b, at, end)) {
    if (box->type == type) return box;
    if (box->end >= b.size()) break;  // the next box is not read
    at = static_cast<std::size_t>(box->end);
  }
  return std::nullopt;
}

// The largest picture an image spatial extent property (ispe) gives, as
// the boxes hold them: the file type, then meta (a full box) holding the
// item properties (iprp), whose container (ipco) holds the properties.
// The primary picture, or the grid its tiles make, is no smaller than any
// tile or thumbnail. Nothing unless the whole container is read, so that
// a property left unread cannot be the largest.
std::optional<PictureSize> HeifSize(std::span<const std::uint8_t> b) {
  constexpr std::uint64_t kFileEnd = UINT64_MAX;
  const std::optional<Box> type = BoxAt(b, 0, kFileEnd);
  if (!type || type->type != "ftyp" || type->end >= b.size()) return std::nullopt;
  const auto meta = FindBox(b, static_cast<std::size_t>(type->end), kFileEnd, "meta");
  if (!meta || meta->body + 4 > b.size()) return std::nullopt;
  const auto properties = FindBox(b, meta->body + 4, meta->end, "iprp");
  if (!properties) return std::nullopt;
  const auto container = FindBox(b, properties->body, properties->end, "ipco");
  if (!container || container->end > b.size()) return std::nullopt;
  std::optional<PictureSize> largest;
  std::int64_t mostPixels = -1;
  for (std::size_t at = container->body; at < container->end;) {
    const std::optional<Box> box = BoxAt(b, at, container->end);
    if (!box) return std::nullopt;  // a property that does not fit: no size is trusted
    at = static_cast<std::size_t>(box->end);
    // Version and flags, then the width and the height.
    if (box->type != "ispe" || box->end < box->body + 12) continue;
    const auto side = [&](std::size_t from) {
      return static_cast<int>(std::min<std::uint32_t>(Be32(b, from), INT32_MAX));
    };
    const PictureSize size{side(box->body + 4), side(box->body + 8)};
    const std::int64_t pixels = std::int64_t{size.width} * size.height;
    if (pixels > mostPixels) {
      mostPixels = pixels;
      largest = size;
    }
  }
  return largest;
}

std::optional<PictureSize> MetafileSize(std::span<const std::uint8_t> b) {
  if (b.size() < 16) return std::nullopt;
  auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(Le16(b, at)); };
  const int inch = static_cast<int>(Le16(b, 14));
  if (inch == 0) return std::nullopt;
  const long long width = std::llabs(static_cast<long long>(s16(10)) - s16(6)) * 96 / inch;
  const long long height = std::llabs(static_cast<long long>(s16(12)) - s16(8)) * 96 / inch;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

constexpr const char* kNotAPicture = "not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF)";

std::string ErrnoText(int error) { return std::strerror(error); }

// "W x H" as the header stores them: a bitmap's signed sides as written
// (-2147483648 is no 2147483647), every other kind's size as read.
std::string SizeAsStored(PictureKind kind, std::span<const std::uint8_t> b, PictureSize size) {
  if (kind == PictureKind::kBitmap && b.size() >= 26 && (Le16(b, 14) | Le16(b, 16) << 16) != 12) {
    const auto stored = [&](std::size_t at) {
      return std::to_string(static_cast<std::int32_t>(Le16(b, at) | Le16(b, at + 2) << 16));
    };
    return stored(18) + " x " + stored(22);
  }
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Opens the file for reading; "" and a descriptor, or the reason.
std::string OpenForReading(const std::string& path, int* fd, struct stat* info) {
  *fd = -1;
  if (::stat(path.c_str(), info) != 0) return ErrnoText(errno);
  if (S_ISDIR(info->st_mode)) return "is a folder (add --recursive to convert its pictures)";
  if (!S_ISREG(info->st_mode)) return "not a regular file";
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (*fd < 0) return ErrnoText(errno);
  return {};
}

}  // namespace

std::optional<PictureSize> HeaderSize(PictureKind kind, std::span<const std::uint8_t> head) {
  switch (kind) {
    case PictureKind::kBitmap: return BitmapSize(head);
    case PictureKind::kGif:
      if (head.size() < 10) return std::nullopt;
      return PictureSize{static_cast<int>(Le16(head, 6)), static_cast<int>(Le16(head, 8))};
    case PictureKind::kJpeg: return JpegSize(head);
    case PictureKind::kPlaceableMetafile: return MetafileSize(head);
    case PictureKind::kPng:
      return PngSize(head);
    case PictureKind::kWebp:
      return WebpSize(head);
    case PictureKind::kPlainMetafile:  // no size of its own: drawn at the size asked for
      return std::nullopt;
    case PictureKind::kHeic:
    case PictureKind::kAvif:
      return HeifSize(head);
    case PictureKind::kUnknown: break;
  }
  return std::nullopt;
}

std::string CheckBeforeLoading(const std::string& path, PictureFacts* facts) {
  int fd;
  struct stat info;
  if (std::string reason = OpenForReading(path, &fd, &info); !reason.empty()) return reason;
  // Read a little first and more only while the header is not reached:
  // most headers lie in the first few kilobytes, and every page read costs
  // a page fault.
  std::vector<std::uint8_t> head;
  std::size_t have = 0;
  bool ended = false;
  PictureKind kind = PictureKind::kUnknown;
  std::optional<PictureSize> size;
  for (std::size_t want = kFirstHeadBytes;; want = std::min(want * 4, kHeadBytes)) {
    head.resize(want);
    while (have < head.size()) {
      const ssize_t got = ::read(fd, head.data() + have, head.size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int error = errno;
        ::close(fd);
        return ErrnoText(error);
      }
      if (got == 0) {
        ended = true;
        break;
      }
      have += static_cast<std::size_t>(got);
    }
    const std::span<const std::uint8_t> bytes(head.data(), have);
    kind = have > 0 ? SniffPicture(bytes) : PictureKind::kUnknown;
    size = HeaderSize(kind, bytes);
    // A plain metafile's header holds no size, whatever is read.
    if (ended || size || kind == PictureKind::kUnknown || kind == PictureKind::kPlainMetafile ||
        want == kHeadBytes) {
      break;
    }
  }
  ::close(fd);
  if (have == 0) return "empty file";
  if (kind == PictureKind::kUnknown) return kNotAPicture;
  if (size) {
    const std::int64_t w = size->width, h = size->height;
    const std::span<const std::uint8_t> bytes(head.data(), have);
    if (w == 0 || h == 0) return "empty: its header gives " + SizeAsStored(kind, bytes, *size) + " pixels";
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
      return "too large (" + SizeAsStored(kind, bytes, *size) + "; the limit is " +
             std::to_string(kMaxSide) + " pixels a side and " + std::to_string(kMaxPixels) +
             " in all)";
    }
  }
  if (facts) *facts = {kind, size, static_cast<std::uint64_t>(info.st_size)};
  return {};
}

std::string WhyNotLoaded(const std::string& path, const std::string& decoderReason) {
  int fd;
  struct stat info;
  if (std::string reason = OpenForReading(path, &fd, &info); !reason.empty()) return reason;
  const auto size = static_cast<std::size_t>(info.st_size);
  std::string reason = decoderReason.empty() ? "damaged: the picture cannot be decoded"
                                             : "cannot be decoded: " + decoderReason;
  if (size == 0) {
    reason = "empty file";
  } else if (void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
             mapped != MAP_FAILED) {
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped), size);
    const PictureKind kind = SniffPicture(bytes);
    if (kind == PictureKind::kUnknown) {
      reason = kNotAPicture;
    } else if (!PictureLooksComplete(kind, bytes)) {
      reason = "truncated: the file ends before its picture does";
    }
    ::munmap(mapped, size);
  }
  ::close(fd);
  return reason;
}

}  // namespace glyph::art
