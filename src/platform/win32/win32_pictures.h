#pragma once
#include <windows.h>

#include <string>

#include "codec/picture_decoder.h"
#include "codec/picture_pipeline.h"
#include "platform/pictures.h"

namespace glyph::win32 {

// Decodes .bmp, .gif, .jpg and placeable .wmf files through the system's
// picture object (IPicture), rendered at the covering size over black. A
// plain metafile is refused: it gives no size to render it at.
// COM is initialised lazily on the calling thread.
class SystemPictureDecoder final : public PictureDecoder {
 public:
  SystemPictureDecoder() = default;
  ~SystemPictureDecoder() override;
  SystemPictureDecoder(const SystemPictureDecoder&) = delete;
  SystemPictureDecoder& operator=(const SystemPictureDecoder&) = delete;

  bool Decode(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
              int coverHeight, Surface& target, PictureSize* natural,
              std::string* reason) override;

 private:
  bool EnsureCom();
  bool comStarted_ = false;    // CoInitialize succeeded and needs a CoUninitialize
  bool comAvailable_ = false;
};

// Loads pictures through the portable picture pipeline with the system's
// decoder: JPEGs larger than the asked size are decoded reduced by the
// portable decoder, so a huge photo never sits in memory at full size; what
// it cannot decode goes to the system decoder. Failures are silent (no
// message box) and leave the target as it was.
class Win32PictureLoader final : public PictureLoader {
 public:
  Win32PictureLoader();

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural,
            int maxWidth = 0, int maxHeight = 0) override;
  // As Load, with the reason when it fails.
  PictureResult LoadPicture(const std::u16string& path, Surface& target, int maxWidth = 0,
                            int maxHeight = 0);

 private:
  SystemPictureDecoder decoder_;
  PicturePipeline pipeline_;
};

}  // namespace glyph::win32
