// Feeds arbitrary bytes to the font lookup cache's reader, as a corrupt or
// hostile cache file would. Nothing may read past the bytes; and whatever
// it accepts must be written back to bytes that read as the same record,
// so that the reader accepts nothing the writer could not have meant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/linux/font_lookup_record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glyph::linux_host;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto record = ParseFontLookupRecord(bytes);
  if (!record) return 0;
  const std::string written = FormatFontLookupRecord(*record);
  const auto again = ParseFontLookupRecord(written);
  Check(again.has_value() && *again == *record);
  return 0;
}
