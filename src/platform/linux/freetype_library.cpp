/*
 * Starts FreeType, opens and closes faces under one lock, and turns a FreeType error into a null
 * result. Close each face before the last shared_ptr goes, because FT_Done_FreeType also destroys
 * faces still open.
 */
#include "platform/linux/freetype_library.h"

namespace glyph::linux_host {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Create() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return std::shared_ptr<FreeTypeLibrary>(new FreeTypeLibrary(library));
}

FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(library_); }

FT_Face FreeTypeLibrary::OpenFace(const std::string& path, int index) {
  std::lock_guard lock(mutex_);
  FT_Face face = nullptr;
  if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return nullptr;
  return face;
}

void FreeTypeLibrary::CloseFace(FT_Face face) {
  if (!face) return;
  std::lock_guard lock(mutex_);
  FT_Done_Face(face);
}

}  // namespace glyph::linux_host
