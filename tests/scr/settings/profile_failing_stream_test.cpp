// The settings rewrite over a file whose reading fails part of the way: by
// an error the stream reports (an exception), or by the file ending sooner
// than it did when it was scanned. Either way the rewrite must not pass
// for a whole copy, so that the old file stays in place.
#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>

#include "scr/settings/profile_file.h"

namespace glyph {
namespace {

// Serves a text a few bytes at a time. Reading starts over at every seek to
// the start (the rewrite scans the file, then copies it); in the pass
// `failPass` (1 the first) the stream fails once `failAt` bytes of that pass
// have been served: by throwing, or by ending there.
class FailingBuffer : public std::streambuf {
 public:
  enum class Failure { kThrows, kEndsEarly };

  FailingBuffer(std::string text, int failPass, std::size_t failAt, Failure failure)
      : text_(std::move(text)), failPass_(failPass), failAt_(failAt), failure_(failure) {}

  int Passes() const { return pass_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (pass_ == failPass_ && served_ >= failAt_) {
      if (failure_ == Failure::kThrows) throw std::ios_base::failure("the disk went away");
      return traits_type::eof();
    }
    std::size_t end = std::min(text_.size(), served_ + kChunk);
    if (pass_ == failPass_) end = std::min(end, std::max(failAt_, served_));
    if (end <= served_) return traits_type::eof();
    char* begin = text_.data() + served_;
    setg(begin, begin, text_.data() + end);
    served_ = end;
    return traits_type::to_int_type(*gptr());
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode) override {
    if (position != pos_type(0)) return pos_type(off_type(-1));
    ++pass_;
    served_ = 0;
    setg(nullptr, nullptr, nullptr);
    return pos_type(0);
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    if (direction == std::ios_base::beg) return seekpos(pos_type(offset), which);
    if (direction == std::ios_base::cur && offset == 0) {
      return pos_type(off_type(served_ - static_cast<std::size_t>(egptr() - gptr())));
    }
    return pos_type(off_type(-1));
  }

 private:
  static constexpr std::size_t kChunk = 7;
  std::string text_;
  int failPass_;
  std::size_t failAt_;
  Failure failure_;
  int pass_ = 1;
  std::size_t served_ = 0;
};

const std::string kFile =
    "; my notes\r\n[Other]\r\nkey=1\r\n[S]\r\nx=1\r\nkey=old\r\ny=2\r\n[Tail]\r\nz=3\r\n";

TEST(ProfileFailingStreamTest, AReadErrorAnywhereFailsTheRewrite) {
  const std::size_t keyAt = kFile.find("key=old");
  const struct {
    const char* what;
    int pass;
    std::size_t at;
  } cases[] = {
      {"while scanning, at once", 1, 0},
      {"while scanning, before the section", 1, 15},
      {"while copying, before the key", 2, keyAt - 3},
      {"while copying, inside the replaced value", 2, keyAt + 5},
      {"while copying the tail", 2, kFile.size() - 4},
  };
  for (const auto& c : cases) {
    FailingBuffer buffer(kFile, c.pass, c.at, FailingBuffer::Failure::kThrows);
    std::istream in(&buffer);
    std::ostringstream out;
    EXPECT_FALSE(RewriteProfile(in, out, "S", "key", "new")) << c.what;
  }
}

// A stream reports a read error as its end, so the copy cannot tell a file
// cut short from a whole one; the caller compares where the reading
// stopped with the file's size. A copy that ends early must therefore fail,
// or leave the stream short of the end.
TEST(ProfileFailingStreamTest, AFileEndingSoonerThanScannedIsNeverTakenForWhole) {
  const std::size_t keyAt = kFile.find("key=old");
  for (const std::size_t at : {std::size_t{0}, std::size_t{5}, keyAt - 1, keyAt + 5,
                               keyAt + 9, kFile.size() - 1}) {
    FailingBuffer buffer(kFile, 2, at, FailingBuffer::Failure::kEndsEarly);
    std::istream in(&buffer);
    std::ostringstream out;
    const bool rewritten = RewriteProfile(in, out, "S", "key", "new");
    ASSERT_EQ(buffer.Passes(), 2) << "scanned, then copied";
    const std::streampos stopped = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    EXPECT_TRUE(!rewritten || stopped != std::streampos(std::streamoff(kFile.size())))
        << "cut at " << at << " of " << kFile.size() << ", wrote " << out.str().size();
  }
  // The same stream whole is copied whole, and ends at the end.
  FailingBuffer whole(kFile, 3, 0, FailingBuffer::Failure::kEndsEarly);
  std::istream in(&whole);
  std::ostringstream out;
  ASSERT_TRUE(RewriteProfile(in, out, "S", "key", "new"));
  EXPECT_EQ(out.str(), std::string(kFile).replace(kFile.find("old"), 3, "new"));
  EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in),
            std::streampos(std::streamoff(kFile.size())));
}

}  // namespace
}  // namespace glyph
