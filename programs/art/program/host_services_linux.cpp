#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "art/art_charset.h"
#include "art/command/art_command.h"
#include "art/glyph_tone_table.h"
#include "art/program/host_services.h"
#include "platform/linux/font_lookup.h"
#include "platform/linux/freetype_library.h"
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
  std::unique_ptr<PictureLoader> MakePictures(Pixel paper) override {
    return std::make_unique<linux_host::LinuxPictureLoader>(kArtDotsPerInch,
                                                            PicturePipelineOptions{}, paper);
  }
  std::string WhyNotAFontFile(const std::string& path) override {
    // Opened first, for the system's own reason (missing, a folder, no
    // permission); then FreeType, which reads every kind the text service does.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    char byte;
    const bool readable = ::read(fd, &byte, 1) >= 0;
    const int error = errno;
    ::close(fd);
    if (!readable) return std::strerror(error);
    const std::shared_ptr<linux_host::FreeTypeLibrary> library = linux_host::FreeTypeLibrary::Create();
    if (!library) return {};  // no FreeType: the art's own error says so
    FT_Face face = library->OpenFace(path, 0);
    if (!face) return "not a font (no face FreeType can read)";
    library->CloseFace(face);
    return {};
  }
  bool HasFontFamily(const std::string& family) override {
    linux_host::FontFile file;
    return linux_host::FindFamily(family, &file);
  }
};

}  // namespace

std::unique_ptr<ArtServices> MakeHostServices() { return std::make_unique<LinuxArtServices>(); }

}  // namespace glyph::art
