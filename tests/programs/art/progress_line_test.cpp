/*
 * Drives ProgressLine with a clock set by hand and a string stream for standard error, so timing
 * and exact bytes are checked without waiting.
 */
#include "art/command/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace glyph::art {
namespace {

using namespace std::chrono_literals;

class ProgressLineTest : public ::testing::Test {
 protected:
  // Reads elapsed anew at each call, so a test moves time on by assigning to it.
  ProgressLine::Now Clock() {
    return [this] { return ProgressLine::Clock::time_point{} + elapsed; };
  }
  std::ostringstream err;
  std::chrono::milliseconds elapsed{0};
};

TEST_F(ProgressLineTest, ShownOnlyAfterASecondAndWipedAtTheEnd) {
  ProgressLine progress(err, true, 40, Clock());
  elapsed = 900ms;
  progress.Update(3);
  EXPECT_EQ(err.str(), "");  // a short run shows nothing
  progress.Wipe();
  EXPECT_EQ(err.str(), "");

  elapsed = 1100ms;
  progress.Update(5);
  EXPECT_EQ(err.str(), "\rglyphorama-art: 5/40 pictures");
  // 50 ms after the last drawing is too soon; the 150 ms reached below is enough.
  elapsed = 1150ms;
  progress.Update(6);  // too soon to draw again
  EXPECT_EQ(err.str(), "\rglyphorama-art: 5/40 pictures");
  elapsed = 1250ms;
  progress.Update(7);
  EXPECT_EQ(err.str(), "\rglyphorama-art: 5/40 pictures\rglyphorama-art: 7/40 pictures");
  progress.Wipe();
  EXPECT_TRUE(err.str().ends_with("\r\x1b[K"));
  // After a wipe (for an error line) it is drawn again at once.
  err.str("");
  // Only 10 ms after the last drawing, so it is the wipe that lets this one through.
  elapsed = 1260ms;
  progress.Update(8);
  EXPECT_EQ(err.str(), "\rglyphorama-art: 8/40 pictures");
}

TEST_F(ProgressLineTest, NothingWhenStandardErrorIsNoTerminal) {
  ProgressLine progress(err, false, 40, Clock());
  // Well past the first second, so only the false flag keeps it silent.
  elapsed = 5s;
  progress.Update(20);
  progress.Wipe();
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace glyph::art
