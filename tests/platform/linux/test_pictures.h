#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph::linux_host::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::filesystem::path& path);
bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes ToBytes(const std::string& s);

// Runs an ImageMagick convert command line (arguments after "convert");
// true when it succeeded.
bool Convert(const std::string& arguments);

// A binary PPM (P6) or PGM (P5) as a surface; empty when unreadable.
MemorySurface ReadNetpbm(const std::filesystem::path& path);

// The largest difference of one colour channel between two pixels.
int ChannelDistance(Pixel a, Pixel b);

// A GIF made byte by byte, so that every part a decoder must handle is
// present exactly where a test wants it. Pixels are colour indices; codes
// are written uncompressed (a clear code often enough that the code width
// never grows), which every GIF decoder reads.
struct GifColour {
  std::uint8_t r, g, b;
};
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // width x height, rows top-down
  std::vector<GifColour> localColours;  // none: the global table serves
  int transparent = -1;                 // -1: no graphic control extension
  bool interlaced = false;
};
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifColour>& globalColours,
              const std::vector<GifFrame>& frames);

// The JPEG with an EXIF segment after its start marker whose first IFD
// holds only the orientation tag (0x0112), little-endian.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation);

// A temporary folder removed with its files when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace glyph::linux_host::testing
