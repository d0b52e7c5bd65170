#include <string>

#include "art/art_charset.h"
#include "art/command/art_command.h"
#include "art/glyph_tone_table.h"
#include "art/program/host_services.h"
#include "platform/linux/freetype_text.h"
#include "platform/linux/linux_picture_loader.h"

namespace glyph::art {
namespace {

// The art is printed at the saver's resolution, whatever the screen's.
constexpr int kArtDotsPerInch = 96;

// Every character the art may print, so that a substitute for a missing
// art font is one that has them all.
std::u16string ArtCharacters() {
  std::u16string characters;
  for (int code = GlyphToneTable::kFirstMeasuredCode; code <= 255; ++code) {
    characters.push_back(ArtCharacter(static_cast<std::uint8_t>(code)));
  }
  return characters;
}

class LinuxArtServices final : public ArtServices {
 public:
  std::unique_ptr<TextService> MakeText() override {
    return std::make_unique<linux_host::FreeTypeTextService>(kArtDotsPerInch, ArtCharacters());
  }
  std::unique_ptr<PictureLoader> MakePictures() override {
    return std::make_unique<linux_host::LinuxPictureLoader>(kArtDotsPerInch);
  }
};

}  // namespace

std::unique_ptr<ArtServices> MakeHostServices() { return std::make_unique<LinuxArtServices>(); }

}  // namespace glyph::art
