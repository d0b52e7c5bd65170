#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/linux/font_lookup.h"
#include "platform/linux/freetype_font.h"
#include "platform/text.h"

namespace glyph::linux_host {

// Fonts through fontconfig and FreeType at a given screen resolution.
//
// The face is a family name looked up with fontconfig, or the path of a
// font file (anything with a '/'; bitmap fonts, which fontconfig hides,
// are opened this way). A generic family (monospace, sans-serif, serif)
// is the face fontconfig gives for it. When the face is missing and
// fixedPitch is set,
// the fixed-pitch substitute of FindFixedPitchSubstitute stands in: one
// that covers every character of `substituteCovers` (give it the art's
// characters). Otherwise fontconfig's best match for the name stands in.
// When no font at all can be opened, the font prints and measures nothing.
class FreeTypeTextService final : public TextService {
 public:
  // dotsPerInch of 0 or less means unknown: 96.
  explicit FreeTypeTextService(int dotsPerInch = 96, std::u16string substituteCovers = {});

  std::unique_ptr<Font> CreateFont(std::u16string_view face, double points, bool fixedPitch,
                                   TextQuality quality) override;

  int DotsPerInch() const { return dotsPerInch_; }

 private:
  // The file that serves a request; cached, since fontconfig's matching
  // takes longer than rendering a whole character set.
  bool Locate(std::u16string_view face, bool fixedPitch, FontFile* file);
  FT_Face OpenSized(const FontFile& file, double points);

  int dotsPerInch_;
  std::u32string substituteCovers_;
  std::shared_ptr<FreeTypeLibrary> library_;
  std::mutex mutex_;
  std::map<std::tuple<std::u16string, bool>, FontFile> located_;
};

}  // namespace glyph::linux_host
