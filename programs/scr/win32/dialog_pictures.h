#pragma once
#include <windows.h>

#include <array>

#include "platform/win32/dib_surface.h"

namespace glyph::win32 {

// The settings dialog's stored pictures, taken from the program's resources.
// Each loads by itself: a picture that is missing stays empty (and is then
// simply not drawn).
class DialogPictures {
 public:
  explicit DialogPictures(HINSTANCE module);
  ~DialogPictures();
  DialogPictures(const DialogPictures&) = delete;
  DialogPictures& operator=(const DialogPictures&) = delete;

  DibSurface texture;       // tiled onto both panels
  DibSurface buttonFace;    // behind the command buttons' captions
  DibSurface headerPlate;   // under the header texts
  std::array<DibSurface, 2> optionMarks;  // off, on
  std::array<DibSurface, 2> checkMarks;   // off, on
  HCURSOR pointer = nullptr;  // over the clickable controls; the arrow when missing
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
};

// Decodes a JPEG resource (RT_RCDATA) into the surface. False when the
// resource is missing or does not decode; the surface is then empty.
bool LoadJpegResource(HINSTANCE module, int id, DibSurface& target);
// Copies a bitmap resource into the surface.
bool LoadBitmapResource(HINSTANCE module, int id, DibSurface& target);

}  // namespace glyph::win32
