// The preview inside a host window of the test's own: "/p <handle>".
#include <gtest/gtest.h>

#include "driver/driver.h"

namespace glyph::e2e {
namespace {

// The preview child of the host, once it is there.
Window WaitForPreview(Window host) {
  Window preview;
  WaitUntil([&] { return static_cast<bool>(preview = FindChild(host, u"Preview Window")); });
  return preview;
}

TEST(AppPreview, IsAChildAtTheTopLeftAsLargeAsTheHost) {
  for (const auto& [width, height] : {std::pair{152, 112}, {200, 150}, {100, 80}}) {
    HostWindow host(width, height);
    ProgramCopy program("preview");
    Process preview = program.Start(u"/p " + host.Handle().Decimal());
    Window child = WaitForPreview(host.Handle());
    ASSERT_TRUE(child) << width << "x" << height << ": no preview window in the host";
    EXPECT_EQ(Parent(child), host.Handle());
    EXPECT_TRUE(Style(child) & style::kChild);
    EXPECT_FALSE(Style(child) & style::kPopup);
    EXPECT_EQ(ProcessIdOf(child), preview.Id());
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(child); }));
    EXPECT_EQ(WindowRect(child), ClientRect(host.Handle())) << width << "x" << height;
    // Nothing of its own beside it (the system's hidden IME window aside).
    for (Window other : TopLevelWindowsOf(preview.Id())) {
      EXPECT_FALSE(IsVisible(other)) << "a top-level window beside it: " << ToUtf8(Caption(other));
    }

    host.Destroy();
    EXPECT_TRUE(preview.WaitForExit()) << "the preview outlived its host window";
  }
}

TEST(AppPreview, TheColonFormWorksAndNoSettingsAreRead) {
  HostWindow host(152, 112);
  ProgramCopy program("preview-colon");
  // A settings file that would fail the saver: the preview never reads it.
  ASSERT_TRUE(program.WriteSettingsBytes("[Section]\r\n"));
  Process preview = program.Start(u"/P:" + host.Handle().Decimal());
  ASSERT_TRUE(WaitForPreview(host.Handle()));
  EXPECT_FALSE(WaitForMessageBox({}, Duration{300}));
  host.Destroy();
  EXPECT_TRUE(preview.WaitForExit());
}

TEST(AppPreview, EndsWhenTheHostProcessEndsWithoutDestroyingItsWindow) {
  HostProcess host(152, 112);
  ASSERT_TRUE(host.Handle()) << "no host process";
  ProgramCopy program("preview-orphan");
  Process preview = program.Start(u"/p " + host.Handle().Decimal());
  ASSERT_TRUE(WaitForPreview(host.Handle()));
  host.KillAbruptly();
  EXPECT_TRUE(preview.WaitForExit()) << "the preview outlived its host process";
}

TEST(AppPreview, EndsAtOnceWithoutAWindowToDrawIn) {
  ProgramCopy program("preview-none");
  for (std::u16string_view arguments : {u"/p", u"/p 0", u"/p abc", u"/p 12345678"}) {
    Process preview = program.Start(arguments);
    EXPECT_TRUE(preview.WaitForExit()) << ToUtf8(arguments);
    EXPECT_TRUE(TopLevelWindowsOf(preview.Id()).empty()) << ToUtf8(arguments);
  }
}

}  // namespace
}  // namespace glyph::e2e
