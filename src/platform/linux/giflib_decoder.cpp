#include "platform/linux/giflib_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace glyph::linux_host {
namespace {

struct MemoryInput {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const std::size_t left = input->data.size() - input->position;
  const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
  std::memcpy(buffer, input->data.data() + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

// The rows of an interlaced image in the order they are stored: every 8th
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> StoredRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

bool DrawImage(GifFileType* gif, int transparent, std::int64_t dataBytes, Surface& target,
               std::string* reason) {
  const GifImageDesc& image = gif->Image;
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return Fail(reason, "it has no colour table");
  if (image.Width <= 0 || image.Height <= 0) return Fail(reason, "its image is empty");
  // The frame is bounded as the screen is: every row of it is decompressed,
  // even the rows and columns that fall outside the screen.
  const std::int64_t framePixels = std::int64_t{image.Width} * image.Height;
  if (framePixels > kMaxGifPixels || framePixels > dataBytes * 4096) {
    return Fail(reason, "its image is larger than its data can hold");
  }
  std::vector<Pixel> palette(256, 0);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    palette[i] = static_cast<Pixel>(c.Red) << 16 | static_cast<Pixel>(c.Green) << 8 | c.Blue;
  }
  if (transparent >= 0 && transparent < 256) palette[transparent] = 0;

  std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
  for (int y : StoredRowOrder(image.Height, image.Interlace)) {
    if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) {
      return Fail(reason, "its image data is cut off or corrupt");
    }
    const int row = image.Top + y;
    if (row < 0 || row >= target.Height()) continue;
    Pixel* out = target.Row(row);
    for (int x = 0; x < image.Width; ++x) {
      const int column = image.Left + x;
      if (column >= 0 && column < target.Width()) out[column] = palette[line[x]];
    }
  }
  return true;
}

// The transparent index of a graphic control extension, or -1.
int TransparentIndex(GifByteType* extension) {
  GraphicsControlBlock control{};
  if (!extension || DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK) return -1;
  return control.TransparentColor;
}

}  // namespace

bool DecodeGifWithGiflib(std::span<const std::uint8_t> file, Surface& target,
                         PictureSize* natural, std::string* reason) {
  MemoryInput input{file};
  int error = 0;
  GifFile gif(DGifOpen(&input, ReadMemory, &error));
  if (!gif) return Fail(reason, "it is not a readable GIF");
  const int width = gif->SWidth, height = gif->SHeight;
  const std::int64_t pixels = std::int64_t{width} * height;
  if (width <= 0 || height <= 0) return Fail(reason, "its screen size is zero");
  if (pixels > kMaxGifPixels || pixels > static_cast<std::int64_t>(file.size()) * 4096) {
    return Fail(reason, "its size is larger than its data can hold");
  }

  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) {
      return Fail(reason, "it is cut off or corrupt");
    }
    if (record == TERMINATE_RECORD_TYPE) return Fail(reason, "it holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) {
        return Fail(reason, "it is cut off or corrupt");
      }
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndex(block);
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
          return Fail(reason, "it is cut off or corrupt");
        }
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return Fail(reason, "it is corrupt");
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return Fail(reason, "its image is corrupt");
    if (!target.Resize(width, height) || target.Width() != width) {
      return Fail(reason, "not enough memory for the picture");
    }
    target.Clear(0);
    const auto dataBytes = static_cast<std::int64_t>(file.size());
    if (!DrawImage(gif.get(), transparent, dataBytes, target, reason)) return false;
    if (natural) *natural = {width, height};
    return true;
  }
}

}  // namespace glyph::linux_host
