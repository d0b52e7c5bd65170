#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>

namespace glyph::linux_host {

// One FreeType library instance, shared by a text service and the fonts it
// made so that a font may outlive its service. FreeType requires opening
// and closing faces of one library to be serialised; `mutex` does that.
class FreeTypeLibrary {
 public:
  static std::shared_ptr<FreeTypeLibrary> Create();  // null when FreeType fails
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  // The face at index `index` of the file, or null.
  FT_Face OpenFace(const std::string& path, int index);
  void CloseFace(FT_Face face);
  FT_Library Handle() const { return library_; }

 private:
  explicit FreeTypeLibrary(FT_Library library) : library_(library) {}
  FT_Library library_;
  std::mutex mutex_;
};

}  // namespace glyph::linux_host
