#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// One line of a file as the reader saw it. Offsets count bytes from the
// start of the file.
struct LineInfo {
  std::string_view head;      // the first bytes of the content, at most the limit
  bool cut = false;           // the content is longer than head
  std::uint64_t start = 0;    // first byte of the line
  std::uint64_t contentEnd = 0;  // end of the content: before CR LF, LF or a final CR
  std::uint64_t end = 0;      // after the line break, or the end of the file
  bool terminated = false;    // ended by LF (not by the end of the file)
};

// Splits a stream into lines at LF and keeps only the first headLimit bytes
// of each, so a line of any length costs bounded memory. A CR just before
// the LF (or at the very end) is not part of the content.
class LineReader {
 public:
  LineReader(std::istream& in, std::size_t headLimit);

  // Reads the next line; false at the end of the input or on a read error.
  bool Next();
  const LineInfo& line() const { return line_; }
  // True when reading stopped on an error rather than at the end.
  bool failed() const { return failed_; }

 private:
  bool Fill();

  std::istream& in_;
  std::size_t headLimit_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  std::uint64_t offset_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  std::string head_;
  LineInfo line_;
};

}  // namespace glyph
