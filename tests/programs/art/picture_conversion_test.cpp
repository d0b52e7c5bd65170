#include "art/command/picture_conversion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake_pictures.h"
#include "temp_folder.h"

namespace glyph::art {
namespace {

using fakes::Bmp24;
using fakes::FakeArtServices;
using fakes::TempFolder;
using fakes::WriteFile;

// Facts of an earlier check are taken as found: the file is not checked
// again, so what its header says now reaches the decoder, not the check.
TEST(PictureConversionTest, AFileCheckedBeforeIsNotCheckedAgain) {
  TempFolder folder;
  const std::string path = folder / "a.bmp";
  WriteFile(path, Bmp24(4, 2, [](int, int) { return 0x808080u; }));
  PictureFacts facts;
  ASSERT_EQ(CheckBeforeLoading(path, &facts), "");
  // Since its check, the file's header came to claim a width of about 8
  // million pixels, which the check refuses and the decoder cannot read.
  std::string huge = Bmp24(4, 2, [](int, int) { return 0u; });
  huge[18] = huge[19] = huge[20] = '\x7F';
  WriteFile(path, huge);
  struct Case {
    const char* what;
    const PictureFacts* checked;
    std::string error;
  } cases[] = {
      {"checked again", nullptr,
       "too large (8355711 x 2; the limit is 65535 pixels a side and 268435456 in all)"},
      {"checked before", &facts, WhyNotLoaded(path)},
  };
  for (const Case& c : cases) {
    FakeArtServices services(3, 6, {});
    Worker worker;
    const Loaded loaded = LoadPicture(path, worker, services, 4, 2, 0, nullptr, c.checked);
    EXPECT_EQ(loaded.error, c.error) << c.what;
  }
  EXPECT_NE(cases[0].error, cases[1].error);
}

}  // namespace
}  // namespace glyph::art
