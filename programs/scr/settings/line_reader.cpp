/*
 * Splits a stream into lines by searching 64 KiB chunks for LF. Next consumes the chunk from pos_
 * and calls Fill when it is used up, so one line may span many chunks; offset_ counts the bytes
 * consumed over the whole input.
 */
#include "scr/settings/line_reader.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace glyph {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t headLimit)
    : in_(in), headLimit_(headLimit), buffer_(kChunkBytes) {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  pos_ = 0;
  size_ = 0;
  try {
    std::streambuf* source = in_.rdbuf();
    if (source != nullptr && in_.good()) {
      size_ = static_cast<std::size_t>(source->sgetn(buffer_.data(), kChunkBytes));
    }
  } catch (const std::exception&) {
    failed_ = true;
  }
  // An exception also leaves size_ at 0, so after an error or the end no further read is tried.
  if (size_ == 0) atEnd_ = true;
  return size_ > 0;
}

bool LineReader::Next() {
  head_.clear();
  const std::uint64_t start = offset_;
  bool sawByte = false;
  bool terminated = false;
  // Kept across chunks, so a CR that ends one chunk is still seen when the LF opens the next.
  char last = '\0';
  // One byte beyond the limit is kept, so that a final CR can be dropped
  // without taking a line of exactly headLimit bytes for a cut one.
  const std::size_t keep = headLimit_ + 1;
  while (!terminated) {
    if (pos_ == size_ && !Fill()) break;
    sawByte = true;
    const char* begin = buffer_.data() + pos_;
    const std::size_t available = size_ - pos_;
    const void* lf = std::memchr(begin, '\n', available);
    const std::size_t take =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : available;
    if (head_.size() < keep) head_.append(begin, std::min(take, keep - head_.size()));
    if (take > 0) last = begin[take - 1];
    pos_ += take;
    offset_ += take;
    if (lf != nullptr) {
      ++pos_;
      ++offset_;
      terminated = true;
    }
  }
  // Input that ends with LF gives no extra empty line.
  if (!sawByte) return false;
  std::uint64_t contentEnd = terminated ? offset_ - 1 : offset_;
  // For "ab\r\n" at offset 0, offset_ is 4 and contentEnd goes from 3 to 2.
  if (contentEnd > start && last == '\r') --contentEnd;
  const std::uint64_t length = contentEnd - start;
  if (head_.size() > length) head_.resize(static_cast<std::size_t>(length));
  const bool cut = length > headLimit_;
  if (head_.size() > headLimit_) head_.resize(headLimit_);
  // The head is a view into head_, so it holds only until the next call of Next.
  line_ = LineInfo{head_, cut, start, contentEnd, offset_, terminated};
  return true;
}

}  // namespace glyph
