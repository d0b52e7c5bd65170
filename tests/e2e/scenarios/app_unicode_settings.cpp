// A settings file that an editor saved as Unicode: the saver reads it as it
// reads the code page file, and the dialog saves it in its own encoding.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

struct Encoding {
  const char* name;
  std::string_view mark;
  bool utf16;
};

// The bytes of a settings file in the encoding, mark first.
std::string Encoded(const Encoding& encoding, std::u16string_view text) {
  std::string bytes(encoding.mark);
  if (!encoding.utf16) return bytes + ToUtf8(text);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

class UnicodeSettings : public ::testing::TestWithParam<Encoding> {};

// The folder's name needs Unicode: code page 932 holds its Japanese part
// but not its Korean one.
constexpr char16_t kFolderName[] = u"写真 사진";

TEST_P(UnicodeSettings, TheSaverShowsThePicturesOfTheFolderItNames) {
  ProgramCopy program("unicode-saver");
  const std::u16string folder = program.Subfolder(kFolderName);
  MakePictureFolder(folder, {{u"left.bmp", saver_kit::HalfBlackPortrait(true)}});
  // Speed 0: no overlay, so the whole screen is art.
  ASSERT_TRUE(program.WriteSettingsBytes(Encoded(
      GetParam(), u"[Section]\r\n画像のﾌｫﾙﾀﾞ=" + folder + u"\r\nﾌｪｰﾄﾞｲﾝｱｳﾄ速さ= 0\r\n")));

  Process saver = program.Start(u"/s");
  Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
  ASSERT_TRUE(window) << "no saver window"
                      << (WaitForMessageBox(u"Glyphorama", Duration{0}) ? ": it found no pictures"
                                                                         : "");
  saver_kit::Strips strips{};
  EXPECT_TRUE(WaitUntil([&] {
    strips = saver_kit::ArtStrips();
    return strips.left > 0.25 && strips.right < 0.02;
  })) << "ink left " << strips.left << ", right " << strips.right;
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST_P(UnicodeSettings, TheDialogShowsTheSettingsAndSavesThemInTheFilesEncoding) {
  ProgramCopy program("unicode-dialog");
  const std::u16string folder = program.Subfolder(kFolderName);
  const std::u16string before = u"; 사진 😀\r\n[Section]\r\n画像ﾁｪﾝｼﾞ= 1\r\nﾌｪｰﾄﾞｲﾝｱｳﾄ回数=4\r\n"
                                u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ=20\r\n画像のﾌｫﾙﾀﾞ=" +
                                folder +
                                u"\r\n画像種類_0= 1\r\n画像種類_1=0\r\n画像種類_2= 1\r\n"
                                u"画像種類_3= 1\r\n[Other]\r\n表=kept\r\n";
  ASSERT_TRUE(program.WriteSettingsBytes(Encoded(GetParam(), before)));
  {
    dialog_kit::OpenDialog dialog = dialog_kit::StartDialog(program);
    ASSERT_TRUE(dialog.window) << "no settings dialog";
    EXPECT_TRUE(dialog_kit::WaitForCaption(dialog_kit::Control(dialog, IDC_DLG_COUNT_TEXT), u"4"));
    EXPECT_TRUE(dialog_kit::WaitForCaption(dialog_kit::Control(dialog, IDC_DLG_FOLDER_PATH), folder));
    ASSERT_TRUE(dialog_kit::PressButton(FindChild(dialog.window, u"設定")));
    ASSERT_TRUE(dialog.process.WaitForExit());
  }
  // The same text, each number now in the program's own form.
  const std::u16string after = u"; 사진 😀\r\n[Section]\r\n画像ﾁｪﾝｼﾞ= 1\r\nﾌｪｰﾄﾞｲﾝｱｳﾄ回数= 4\r\n"
                               u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ= 20\r\n画像のﾌｫﾙﾀﾞ=" +
                               folder +
                               u"\r\n画像種類_0= 1\r\n画像種類_1= 0\r\n画像種類_2= 1\r\n"
                               u"画像種類_3= 1\r\n[Other]\r\n表=kept\r\n";
  const std::optional<std::string> saved = program.ReadSettingsBytes();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, Encoded(GetParam(), after)) << ToUtf8(FromUtf8(*saved));
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnicodeSettings,
                         ::testing::Values(Encoding{"Utf16Le", "\xFF\xFE", true},
                                           Encoding{"Utf8", "\xEF\xBB\xBF", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyph::e2e
