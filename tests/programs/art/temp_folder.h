/*
 * Gives a test its own folder under the system's temporary one, tied to the lifetime of an object.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace glyph::art::fakes {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "art-test.XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken away the owner's rights, which remove_all needs.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace glyph::art::fakes
