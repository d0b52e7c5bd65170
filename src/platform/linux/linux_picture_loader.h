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

// Loads .bmp, .gif, .jpg and .wmf files on Linux: the portable picture
// pipeline (capped read, sniffing by content, completeness check, bitmap
// reader, reduced JPEG decoder, EXIF orientation) with LinuxPictureDecoder
// for the rest. A failed load leaves the target as it was: pictures are
// decoded into a scratch surface and copied over on success. Loads may run
// on several threads at once.
class LinuxPictureLoader final : public PictureLoader {
 public:
  // dotsPerInch sizes metafiles (0 or less: 96); options cap the file size.
  explicit LinuxPictureLoader(int dotsPerInch = 96, PicturePipelineOptions options = {});

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural,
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
  PicturePipeline pipeline_;
};

}  // namespace glyph::linux_host
