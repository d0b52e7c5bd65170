#pragma once
#include <windows.h>

#include <string>

#include "platform/pictures.h"

namespace glyph::win32 {

// Loads .bmp, .gif, .jpg and placeable .wmf files through the system's
// picture object (IPicture). JPEGs larger than the asked size are decoded
// reduced by the portable decoder, so a huge photo never sits in memory at
// full size; what it cannot decode goes to the system decoder. Failures are
// silent (no message box) and leave the target as it was.
// COM is initialised lazily on the calling thread.
class Win32PictureLoader final : public PictureLoader {
 public:
  Win32PictureLoader() = default;
  ~Win32PictureLoader() override;
  Win32PictureLoader(const Win32PictureLoader&) = delete;
  Win32PictureLoader& operator=(const Win32PictureLoader&) = delete;

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural,
            int maxWidth = 0, int maxHeight = 0) override;

 private:
  bool EnsureCom();
  bool comStarted_ = false;    // CoInitialize succeeded and needs a CoUninitialize
  bool comAvailable_ = false;
};

}  // namespace glyph::win32
