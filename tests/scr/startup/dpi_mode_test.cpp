#include <gtest/gtest.h>

#include <string>

#include "scr/startup/command_line.h"

namespace glyph {
namespace {

// The starts that draw in real pixels are those that show the saver or the
// preview; the dialog is left to the system's scaling.
TEST(DrawsSaverOrPreview, IsTheSaverAndThePreviewOnly) {
  struct Case {
    std::u16string arguments;
    bool drawsInRealPixels;
  };
  const Case cases[] = {
      {u"", true},         {u"/s", true},      {u"/S", true},  {u"-s", true},
      {u"/p 1234", true},  {u"/p:1234", true}, {u"/c", false}, {u"/c:1234", false},
      {u"/a 1234", false}, {u"x", false},      {u" ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawsSaverOrPreview(c.arguments), c.drawsInRealPixels)
        << std::string(c.arguments.begin(), c.arguments.end());
  }
}

}  // namespace
}  // namespace glyph
