#include "base/native_path.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace glyph {
namespace {

// Where the system's paths are bytes, a program path made of a file name's
// bytes names that file again, whatever the bytes; where they are UTF-16,
// the code units pass as they are.
TEST(NativePath, AFileNamesBytesComeBackWhateverTheyAre) {
  const char* const names[] = {"photos/caf\xE9.jpg", "\x89\xE6\x91\x9C/a.jpg", "a\nb\x1B.jpg",
                               "\xED\xA0\x80.jpg", "写真.jpg"};
  for (const char* name : names) {
    const std::u16string program = FileNameToUtf16(name);
    if constexpr (sizeof(std::filesystem::path::value_type) == sizeof(char)) {
      EXPECT_EQ(NativePath(program).native(), name);
    } else {
      EXPECT_EQ(NativePath(program).native(),
                std::filesystem::path::string_type(program.begin(), program.end()));
    }
  }
  // Program separators become the system's.
  if constexpr (std::filesystem::path::preferred_separator == '/') {
    EXPECT_EQ(NativePath(FileNameToUtf16("a\\caf\xE9")).native(), "a/caf\xE9");
  }
}

}  // namespace
}  // namespace glyph
