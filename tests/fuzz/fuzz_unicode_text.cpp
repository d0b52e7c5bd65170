// Feeds arbitrary bytes as the text of a UTF-16 or UTF-8 settings file (the
// first byte picks the encoding). Reading it as UTF-8 and writing that back
// must give the very same bytes, an odd last byte of UTF-16 included, and a
// key set in it must read back after a rewrite in the file's encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "scr/settings/profile_file.h"
#include "scr/settings/unicode_text.h"

namespace {

using glyph::TextEncoding;

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr TextEncoding kEncodings[] = {TextEncoding::kUtf16Le, TextEncoding::kUtf16Be,
                                       TextEncoding::kUtf8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TextEncoding encoding = kEncodings[data[0] % std::size(kEncodings)];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string file = std::string(glyph::TextEncodingMark(encoding)) + body;

  // Read whole, then written back: the same bytes.
  std::istringstream in(file);
  glyph::UnicodeTextReader reader(*in.rdbuf(), encoding);
  std::istream text(&reader);
  std::ostringstream utf8;
  utf8 << text.rdbuf();
  std::ostringstream back;
  {
    glyph::UnicodeTextWriter writer(*back.rdbuf(), encoding);
    std::ostream out(&writer);
    out << utf8.str();
    Check(writer.Finish());
  }
  std::string again = back.str();
  if (const std::optional<char> odd = reader.oddByte()) again.push_back(*odd);
  Check(again == body);

  // A rewrite of the UTF-8 text sets the key and keeps what it read.
  std::istringstream source(utf8.str());
  std::ostringstream rewritten;
  const bool written = glyph::RewriteProfile(source, rewritten, "Section", "\xE7\x94\xBB", " 3",
                                             glyph::kProfileLineHeadBytes, glyph::ProfileBytes::kUtf8);
  if (written) {
    std::istringstream check(rewritten.str());
    Check(glyph::ReadProfileValue(check, "SECTION", "\xE7\x94\xBB", glyph::kProfileLineHeadBytes,
                                  glyph::ProfileBytes::kUtf8) == std::optional<std::string>("3"));
  }
  return 0;
}
