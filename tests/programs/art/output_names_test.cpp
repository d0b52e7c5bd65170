#include "art/command/output_names.h"

#include <gtest/gtest.h>

namespace glyph::art {
namespace {

TEST(OutputNamesTest, LaterClashesGetANumber) {
  OutputNames names;
  EXPECT_EQ(names.Claim("sunset.bmp"), "sunset.bmp");
  EXPECT_EQ(names.Claim("sunset.jpg"), "sunset.jpg");  // another kind: no clash
  EXPECT_EQ(names.Claim("sunset.bmp"), "sunset.bmp~2");
  EXPECT_EQ(names.Claim("sunset.bmp"), "sunset.bmp~3");
  EXPECT_EQ(names.Claim("a/sunset.bmp"), "a/sunset.bmp");
  EXPECT_EQ(names.Claim("sunset.bmp~2"), "sunset.bmp~2~2");  // a real name that was taken
}

}  // namespace
}  // namespace glyph::art
