// The saver on a screen of 144 DPI (LogPixels in the Wine prefix): the art
// font is 4 points at 144 DPI, and the columns are the screen's real width
// divided by that font's cell.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace saver_kit;

bool SetPrefixDpi(DWORD dpi) {
  return RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD,
                         &dpi, sizeof dpi) == ERROR_SUCCESS;
}

// The size of "A" in the art font at a DPI, as the saver measures its cell:
// the font is made with the height the DPI gives, whatever this process's.
SIZE ArtCell(int dpi) {
  LOGFONTW wanted{};
  wanted.lfHeight = -MulDiv(400, dpi, 7200);
  wanted.lfWeight = FW_NORMAL;
  wanted.lfQuality = NONANTIALIASED_QUALITY;
  wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpyW(wanted.lfFaceName, L"Lucida Console");
  HFONT font = CreateFontIndirectW(&wanted);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE cell{};
  GetTextExtentPoint32W(dc, L"A", 1, &cell);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return cell;
}

bool IsInk(std::uint32_t colour) { return colour == Rgb(0, 0, 0); }
bool IsPaper(std::uint32_t colour) { return colour == Rgb(255, 255, 255); }

// The smallest period of a sequence of ink counts, from 2 up; 0 for none.
int Period(const std::vector<int>& counts) {
  for (std::size_t p = 2; p < counts.size() / 2; ++p) {
    bool repeats = true;
    for (std::size_t i = 0; i + p < counts.size() && repeats; ++i) repeats = counts[i] == counts[i + p];
    if (repeats) return static_cast<int>(p);
  }
  return 0;
}

TEST(SaverHighDpi, TheArtFontIsFourPointsAtTheScreensDpiAndFillsItsRealWidth) {
  ASSERT_TRUE(SetPrefixDpi(144));
  const SIZE cell = ArtCell(144);
  ASSERT_GT(cell.cx, 0);
  ASSERT_NE(cell.cy, ArtCell(96).cy) << "the two DPIs give one font size";

  ProgramCopy program("high-dpi");
  const std::u16string folder = program.Subfolder(u"pics");
  MakePictureFolder(folder, {{u"grey.bmp", SolidPicture(64, 48, Rgb(128, 128, 128))}});
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 0"}}));
  Process saver = program.Start(u"/s");
  Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
  ASSERT_TRUE(window) << "no saver window";
  const Rect screen = ScreenRect();
  EXPECT_EQ(WindowRect(window), screen);

  // A grey picture is one character in every cell: the ink repeats with
  // the cell's width across and its height down.
  const int columns = screen.Width() / cell.cx;
  Pixels art;
  std::vector<int> perColumn, perRow;
  const bool drawn = WaitUntil([&] {
    art = CaptureScreen(screen);
    if (art.Empty()) return false;
    perColumn.assign(art.width, 0);
    perRow.assign(art.height, 0);
    for (int y = 0; y < art.height; ++y) {
      for (int x = 0; x < art.width; ++x) {
        // Anything but the art's two colours: the art is not on the screen yet.
        if (!IsInk(art.At(x, y)) && !IsPaper(art.At(x, y))) return false;
        if (!IsInk(art.At(x, y))) continue;
        ++perColumn[x];
        ++perRow[y];
      }
    }
    // Before its first paint the window is all black.
    long ink = 0;
    for (const int count : perRow) ink += count;
    return ink > 0 && ink < static_cast<long>(art.width) * art.height * 9 / 10;
  });
  ASSERT_TRUE(drawn) << "no art; saved as " << ToUtf8(DumpForDebugging(art, "high-dpi"));
  // Whole cells only: the strip right of the last column stays empty.
  int lastInk = 0;
  for (int x = 0; x < art.width; ++x) lastInk = perColumn[x] > 0 ? x : lastInk;
  EXPECT_LT(lastInk, columns * cell.cx);
  EXPECT_GE(lastInk, (columns - 1) * cell.cx) << "the art does not reach the last column";
  perColumn.resize(static_cast<std::size_t>(columns * cell.cx));
  const int rows = screen.Height() / cell.cy;
  perRow.resize(static_cast<std::size_t>(rows * cell.cy));
  EXPECT_EQ(Period(perColumn), cell.cx) << "cell " << cell.cx << " x " << cell.cy << "; saved as "
                                        << ToUtf8(DumpForDebugging(art, "high-dpi"));
  EXPECT_EQ(Period(perRow), cell.cy);

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
