// The bench on the Linux host's own services: the art font through
// fontconfig and FreeType, pictures through the Linux loader at natural
// size (load = reading and decoding the file).
#include <iostream>

#include "art/art_charset.h"
#include "base/memory_surface.h"
#include "bench/art_bench.h"
#include "platform/linux/freetype_text.h"
#include "platform/linux/linux_picture_loader.h"

int main(int argc, char** argv) {
  using namespace glyph;
  using namespace glyph::bench;
  std::u16string artCharacters;
  for (int code = 1; code <= 255; ++code) artCharacters += ArtCharacter(static_cast<std::uint8_t>(code));
  linux_host::FreeTypeTextService text(96, artCharacters);
  static const linux_host::LinuxPictureLoader loader;
  BenchPlatform platform{"Linux host, FreeType and the Linux loader", text,
                         [] { return std::make_unique<MemorySurface>(); }, {}, {}};
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    platform.pictures.push_back(
        {path, [path](Surface& s) { return loader.LoadFile(path, 0, 0, s).Ok(); }});
  }
  return RunArtBench(platform, std::cout);
}
