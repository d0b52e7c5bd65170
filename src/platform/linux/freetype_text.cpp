/*
 * Turns a face name and a point size into a Font. CreateFont has Locate find a file and OpenSized
 * open and size it, then hands the face to a FreeTypeFont; when no face results, it returns a
 * BlankFont instead of null. The service's mutex covers only the cache of located files, so font
 * lookups run outside it.
 */
#include "platform/linux/freetype_text.h"

#include <cmath>

#include "base/utf.h"

namespace glyph::linux_host {
namespace {

// Prints and measures nothing: the font of a system without any font.
class BlankFont final : public Font {
 public:
  BlankFont(std::u16string face, int points, int lineHeight)
      : face_(std::move(face)), points_(points), lineHeight_(lineHeight) {}
  std::u16string FaceName() const override { return face_; }
  int Points() const override { return points_; }
  TextSize Measure(std::u16string_view text) const override {
    return {0, lineHeight_ * static_cast<int>(TextLines(text).size())};
  }
  void Print(Surface&, int, int, std::u16string_view, Colour, Colour) const override {}

 private:
  std::u16string face_;
  int points_;
  int lineHeight_;
};

bool IsPath(std::u16string_view face) { return face.find(u'/') != std::u16string_view::npos; }

// fontconfig's generic families name no face of their own: what fontconfig
// gives for them is the face the system's (or the user's) rules chose, the
// one a terminal prints in for "monospace".
bool IsGenericFamily(std::string_view name) {
  for (const std::string_view generic : {"monospace", "mono", "sans-serif", "sans", "serif"}) {
    if (name == generic) return true;
  }
  return false;
}

// Joins the lines without their CR LF, so a substitute need not cover those two characters.
std::u32string Decoded(std::u16string_view text) {
  std::u32string all;
  for (const std::u32string& line : TextLines(text)) all += line;
  return all;
}

// A bitmap font's strike nearest to the size asked for.
bool SelectNearestStrike(FT_Face face, double pixelsPerEm) {
  // Strike sizes are in 64ths of a pixel. The strict comparison keeps the earlier strike on a tie:
  // for 12 pixels, strikes of 11 and 13 in that order give 11.
  if (face->num_fixed_sizes <= 0) return false;
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    const double a = std::fabs(face->available_sizes[i].y_ppem / 64.0 - pixelsPerEm);
    const double b = std::fabs(face->available_sizes[best].y_ppem / 64.0 - pixelsPerEm);
    if (a < b) best = i;
  }
  return FT_Select_Size(face, best) == 0;
}

}  // namespace

FreeTypeTextService::FreeTypeTextService(int dotsPerInch, std::u16string substituteCovers)
    : dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : 96),
      substituteCovers_(Decoded(substituteCovers)),
      library_(FreeTypeLibrary::Create()) {}

// Only successes are cached, so a failed search is repeated on the next call. Two threads that
// miss together both search, and the later one overwrites the entry.
bool FreeTypeTextService::Locate(std::u16string_view face, bool fixedPitch, FontFile* file) {
  const auto key = std::make_tuple(std::u16string(face), fixedPitch);
  {
    std::lock_guard lock(mutex_);
    const auto known = located_.find(key);
    if (known != located_.end()) {
      *file = known->second;
      return true;
    }
  }
  const std::string name = Utf16ToUtf8(face);
  bool found = false;
  // A path is accepted unopened; CreateFont deals with one that fails to open.
  if (IsPath(face)) {
    file->path = name;
    file->index = 0;
    found = true;
  } else {
    found = FindFamily(name, file);
  }
  // This comes before the fixed-pitch substitute, so "monospace" keeps the face the rules chose
  // even when fixedPitch is set.
  if (!found && IsGenericFamily(name)) found = FindAnyFace(name, file);
  if (!found) {
    found = fixedPitch ? FindFixedPitchSubstitute(substituteCovers_, file)
                       : FindAnyFace(name, file);
  }
  if (!found) return false;
  std::lock_guard lock(mutex_);
  located_[key] = *file;
  return true;
}

FT_Face FreeTypeTextService::OpenSized(const FontFile& file, double points) {
  FT_Face face = library_->OpenFace(file.path, file.index);
  if (!face) return nullptr;
  // FreeType takes sizes in 64ths of a point: 10.5 points become 672. The caller owns the returned
  // face.
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(points * 64.0));
  const bool sized = FT_IS_SCALABLE(face)
                         ? FT_Set_Char_Size(face, 0, size, dotsPerInch_, dotsPerInch_) == 0
                         : SelectNearestStrike(face, points * dotsPerInch_ / 72.0);
  if (!sized) {
    library_->CloseFace(face);
    return nullptr;
  }
  return face;
}

std::unique_ptr<Font> FreeTypeTextService::CreateFont(std::u16string_view face, double points,
                                                      bool fixedPitch, TextQuality quality) {
  // Only the reported size is whole: 10.5 reports 10, while the face is still sized from 10.5.
  const int wholePoints = static_cast<int>(std::lrint(points));  // halves to even
  if (library_ && points > 0) {
    FontFile file;
    FT_Face opened = Locate(face, fixedPitch, &file) ? OpenSized(file, points) : nullptr;
    // A font file that cannot be opened is a missing face too.
    if (!opened && IsPath(face)) {
      FontFile substitute;
      // Only paths need this second search, since Locate has already tried substitutes for family
      // names. Its result is not cached.
      const bool found = fixedPitch ? FindFixedPitchSubstitute(substituteCovers_, &substitute)
                                    : FindAnyFace("sans-serif", &substitute);
      if (found) {
        opened = OpenSized(substitute, points);
        file = substitute;
      }
    }
    if (opened) {
      const std::string family =
          !file.family.empty() ? file.family : (opened->family_name ? opened->family_name : "");
      // The font now owns the opened face and closes it when destroyed.
      return std::make_unique<FreeTypeFont>(library_, opened, Utf8ToUtf16(family), wholePoints,
                                            quality);
    }
  }
  // At 96 dpi, 9 points give 12 pixels; zero or negative sizes still get a height of 1.
  const int lineHeight = std::max(1, static_cast<int>(std::lround(points * dotsPerInch_ / 72.0)));
  return std::make_unique<BlankFont>(std::u16string(face), wholePoints, lineHeight);
}

}  // namespace glyph::linux_host
