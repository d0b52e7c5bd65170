/*
 * Answers folder listings, attribute queries and picture loads from tables in memory, and converts
 * text as plain ASCII. List and Attributes both split a path at its last backslash, look up the
 * folder and match the rest against the entry names. A listing collects its names when it is
 * opened and then hands them out one at a time. Listings and loads are logged and attribute
 * queries counted, before the lookup, so failed requests show up too.
 */
#include "scr/dialog/fake_host.h"

namespace glyph::dialog::testing {

namespace {

// Folds A to Z only; other letters have to match exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// "*", "*.*", "*.ext" or an exact name, letters in either case.
bool Matches(const std::u16string& wildcard, const std::u16string& name) {
  if (wildcard == u"*" || wildcard == u"*.*") return true;
  auto same = [](const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
  };
  if (wildcard.size() > 1 && wildcard[0] == u'*') {
    const std::u16string suffix = wildcard.substr(1);
    // The size check comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix.
    return name.size() >= suffix.size() && same(name.substr(name.size() - suffix.size()), suffix);
  }
  return same(wildcard, name);
}

// Next returns an empty name both at the end and on failure; only the flag tells them apart.
// failAfter is the number of names given out before failing: 0 fails at once, -1 never.
class FakeListing final : public FileListing {
 public:
  FakeListing(std::vector<std::u16string> names, int failAfter)
      : names_(std::move(names)), failAfter_(failAfter) {}
  std::u16string Next(bool* failed) override {
    *failed = false;
    if (failAfter_ >= 0 && next_ >= static_cast<size_t>(failAfter_)) {
      *failed = true;
      return {};
    }
    if (next_ >= names_.size()) return {};
    return names_[next_++];
  }

 private:
  std::vector<std::u16string> names_;
  int failAfter_;
  size_t next_ = 0;
};

}  // namespace

// Backslashes at the end of the folder are dropped, so "D:\a.bmp" gives "D:" and "a.bmp".
std::pair<std::u16string, std::u16string> FakeFiles::Split(const std::u16string& path) {
  const size_t cut = path.rfind(u'\\');
  if (cut == std::u16string::npos) return {u"", path};
  std::u16string folder = path.substr(0, cut);
  while (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  return {folder, path.substr(cut + 1)};
}

std::unique_ptr<FileListing> FakeFiles::List(const std::u16string& pattern, std::uint32_t mask) {
  listedPatterns.push_back(pattern);
  const auto [folder, wildcard] = Split(pattern);
  const auto found = folders_.find(folder);
  // Null means an unknown folder; a known one without a match gives a listing that ends at once.
  if (found == folders_.end()) return nullptr;
  std::vector<std::u16string> names;
  if ((mask & kAttrDirectory) != 0 && Matches(wildcard, u".")) names.push_back(u".");
  for (const Entry& entry : found->second) {
    // Hidden and system entries are skipped whatever the mask asks for.
    if ((entry.attributes & (kAttrHidden | kAttrSystem)) != 0) continue;
    if ((entry.attributes & kAttrDirectory) != 0 && (mask & kAttrDirectory) == 0) continue;
    if (Matches(wildcard, entry.name)) names.push_back(entry.name);
  }
  const auto failing = failingListings_.find(folder);
  return std::make_unique<FakeListing>(std::move(names),
                                       failing == failingListings_.end() ? -1 : failing->second);
}

std::optional<std::uint32_t> FakeFiles::Attributes(const std::u16string& path) {
  ++attributeQueries;
  if (failingAttributes_.count(path) != 0) return std::nullopt;
  const auto [folder, name] = Split(path);
  const auto found = folders_.find(folder);
  if (found == folders_.end()) return std::nullopt;
  for (const Entry& entry : found->second) {
    if (Matches(name, entry.name)) return entry.attributes;
  }
  return std::nullopt;
}

bool FakePictures::Load(const std::u16string& path, Surface& target, PictureSize* natural, int,
                        int) {
  loaded.push_back(path);
  const auto found = pictures_.find(path);
  if (found == pictures_.end()) return false;
  const Picture& picture = found->second;
  // The target is first touched here, so a path that is not found leaves the earlier picture in
  // place.
  if (!target.Resize(picture.width, picture.height)) return false;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) target.Row(y)[x] = picture.colour;
  }
  *natural = {picture.width, picture.height};
  return true;
}

std::string AsciiCodePage::Encode(std::u16string_view text, bool* lossless) const {
  std::string bytes;
  *lossless = true;
  for (char16_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      // One question mark per UTF-16 unit, so a surrogate pair gives two.
      bytes += '?';
      *lossless = false;
    }
  }
  return bytes;
}

std::u16string AsciiCodePage::Decode(std::string_view bytes) const {
  std::u16string text;
  // Without the step through unsigned char, a signed char would turn byte 0xE9 into 0xFFE9 instead
  // of 0x00E9.
  for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  return text;
}

}  // namespace glyph::dialog::testing
