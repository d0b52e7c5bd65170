#include "platform/linux/giflib_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"
#include "platform/linux/failure_reason.h"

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

GifOutcome Failed(std::string* reason, const char* why) {
  Fail(reason, why);
  return GifOutcome::kFailed;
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

// Gives the screen's rows to rows: those above the frame paper, the
// frame's rows in the order they are stored (the frame's columns at their
// place in a screen row of paper), those below paper. A frame cut off gives
// the rows it holds and fails; the rows it never reached are not given.
bool DrawImage(GifFileType* gif, int transparent, std::int64_t dataBytes, Pixel paper,
               PictureRows& rows, int screenWidth, int screenHeight, std::string* reason) {
  const GifImageDesc& image = gif->Image;
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return Fail(reason, "it has no colour table");
  if (image.Width <= 0 || image.Height <= 0) return Fail(reason, "its image is empty");
  // The frame is bounded as the screen is: every row of it is decompressed,
  // even the rows and columns that fall outside the screen.
  const std::int64_t framePixels = std::int64_t{image.Width} * image.Height;
  if (image.Width > kMaxGifSide || image.Height > kMaxGifSide || framePixels > kMaxGifPixels ||
      framePixels > dataBytes * 4096) {
    return Fail(reason, "its image is larger than its data can hold");
  }
  std::vector<Pixel> palette(256, 0);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    palette[i] = static_cast<Pixel>(c.Red) << 16 | static_cast<Pixel>(c.Green) << 8 | c.Blue;
  }
  if (transparent >= 0 && transparent < 256) palette[transparent] = paper;

  const int top = std::clamp(image.Top, 0, screenHeight);
  const int bottom = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{image.Top} + image.Height, top, screenHeight));
  const std::vector<Pixel> paperRow(static_cast<std::size_t>(screenWidth), paper);
  for (int y = 0; y < top; ++y) rows.Row(y, paperRow.data());
  std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
  std::vector<Pixel> screenRow = paperRow;
  for (int y : StoredRowOrder(image.Height, image.Interlace)) {
    if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) {
      return Fail(reason, "its image data is cut off or corrupt");
    }
    const int row = image.Top + y;
    if (row < 0 || row >= screenHeight) continue;
    for (int x = 0; x < image.Width; ++x) {
      const int column = image.Left + x;
      if (column >= 0 && column < screenWidth) screenRow[column] = palette[line[x]];
    }
    rows.Row(row, screenRow.data());
  }
  for (int y = bottom; y < screenHeight; ++y) rows.Row(y, paperRow.data());
  return true;
}

// The transparent index of a graphic control extension, or -1.
int TransparentIndex(GifByteType* extension) {
  GraphicsControlBlock control{};
  if (!extension || DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK) return -1;
  return control.TransparentColor;
}

}  // namespace

GifOutcome DecodeGifWithGiflib(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                               Surface& target, PictureSize* natural, std::string* reason,
                               const Pixel* unreached, Pixel paper) {
  MemoryInput input{file};
  int error = 0;
  GifFile gif(DGifOpen(&input, ReadMemory, &error));
  if (!gif) return Failed(reason, "it is not a readable GIF");
  const int width = gif->SWidth, height = gif->SHeight;
  const std::int64_t pixels = std::int64_t{width} * height;
  if (width <= 0 || height <= 0) return Failed(reason, "its screen size is zero");
  if (pixels > kMaxGifPixels) return Failed(reason, "it is too large");
  if (pixels > static_cast<std::int64_t>(file.size()) * 4096) {
    return Failed(reason, "its size is larger than its data can hold");
  }

  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) {
      return Failed(reason, "it is cut off or corrupt");
    }
    if (record == TERMINATE_RECORD_TYPE) return Failed(reason, "it holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) {
        return Failed(reason, "it is cut off or corrupt");
      }
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndex(block);
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
          return Failed(reason, "it is cut off or corrupt");
        }
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return Failed(reason, "it is corrupt");
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return Failed(reason, "its image is corrupt");
    const PictureSize screen{width, height};
    PictureRows rows;
    if (!rows.Begin(screen, CoveringSize(screen, coverWidth, coverHeight), target)) {
      return Failed(reason, "not enough memory for the picture");
    }
    target.Clear(PixelToColour(paper));
    const auto dataBytes = static_cast<std::int64_t>(file.size());
    const bool whole =
        DrawImage(gif.get(), transparent, dataBytes, paper, rows, width, height, reason);
    rows.Finish();
    if (!whole) {
      // Only a frame cut off after some of its rows is shown in part.
      if (!unreached || input.position < input.data.size()) return GifOutcome::kFailed;
      if (rows.FillUnreached(*unreached) == 0) return GifOutcome::kFailed;
    }
    if (natural) *natural = screen;
    return whole ? GifOutcome::kDecoded : GifOutcome::kCutShort;
  }
}

}  // namespace glyph::linux_host
