#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>

#include "codec/picture_pipeline.h"
#include "codec/picture_result.h"
#include "platform/linux/linux_picture_decoder.h"
#include "platform/pictures.h"

namespace glyph::linux_host {

// Loads BMP, GIF, JPEG, WMF, PNG, WebP, HEIC and AVIF files on Linux,
// each known by its content whatever its name: the portable picture
// pipeline (capped read, sniffing by content, completeness check, bitmap
// reader, reduced JPEG decoder, EXIF orientation) with LinuxPictureDecoder
// for the rest. A failed load leaves the target as it was: pictures are
// decoded into a scratch surface and copied over on success. Loads may run
// on several threads at once.
class LinuxPictureLoader final : public PictureLoader {
 public:
  // dotsPerInch sizes metafiles (0 or less: 96); options cap the file size.
  // paper (0x00RRGGBB) shows wherever a picture is transparent or leaves
  // its canvas undrawn, for every kind (LinuxPictureDecoder): black, the
  // default, for the savers; the art command gives its own background.
  explicit LinuxPictureLoader(int dotsPerInch = 96, PicturePipelineOptions options = {},
                              Pixel paper = 0);

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural,
            int maxWidth = 0, int maxHeight = 0) override;
  // JPEG, GIF and bitmaps cut short show the rows their data reaches.
  Outcome LoadShowingCutShort(const std::u16string& path, Surface& target, Pixel unreached,
                              int maxWidth = 0, int maxHeight = 0) override;

  // The same with the reason of a failure, for messages that name the file.
  // cover is the asked size as for Load (0 x 0: natural size).
  PictureResult LoadFile(const std::filesystem::path& path, int coverWidth, int coverHeight,
                         Surface& target) const;
  // A picture from an open stream (standard input).
  PictureResult LoadStream(std::istream& in, int coverWidth, int coverHeight,
                           Surface& target) const;
  // A picture from a source of the caller's (opened here).
  PictureResult LoadSource(ByteSource& source, int coverWidth, int coverHeight,
                           Surface& target) const;
  // A picture already in memory.
  PictureResult LoadBytes(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                          Surface& target) const;

 private:
  template <typename Decode>
  PictureResult IntoTarget(Surface& target, Decode decode) const;

  mutable LinuxPictureDecoder decoder_;
  PicturePipelineOptions options_;
  PicturePipeline pipeline_;
};

}  // namespace glyph::linux_host
