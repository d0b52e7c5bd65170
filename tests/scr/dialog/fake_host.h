#pragma once
// In-memory stand-ins for the host services the dialog's behaviour calls.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "platform/process.h"
#include "base/random.h"
#include "platform/services.h"
#include "scr/dialog/dialog_controller.h"
#include "scr/settings/settings.h"
#include "platform/text.h"

namespace glyph::dialog::testing {

// Folders of named files with attribute values. Paths use "\"; a folder is
// named without its trailing separators ("C:" for the root of drive C).
class FakeFiles final : public FileSystem {
 public:
  struct Entry {
    std::u16string name;
    std::uint32_t attributes = 0;
  };

  void Add(const std::u16string& folder, const std::u16string& name, std::uint32_t attributes = 0) {
    folders_[folder].push_back({name, attributes});
  }
  void AddFolder(const std::u16string& folder) { folders_[folder]; }
  void Remove(const std::u16string& folder, const std::u16string& name) {
    auto& entries = folders_[folder];
    std::erase_if(entries, [&](const Entry& e) { return e.name == name; });
  }
  // The attribute query of this path fails (a file that vanished).
  void FailAttributesOf(const std::u16string& path) { failingAttributes_.insert(path); }
  // Every listing whose pattern lies in this folder fails after its first
  // `names` names.
  void FailListingsOf(const std::u16string& folder, int names) { failingListings_[folder] = names; }
  void SetErrorText(std::u16string text) { errorText_ = std::move(text); }

  std::unique_ptr<FileListing> List(const std::u16string& pattern, std::uint32_t mask) override;
  std::optional<std::uint32_t> Attributes(const std::u16string& path) override;
  std::u16string LastErrorText() override { return errorText_; }

  std::vector<std::u16string> listedPatterns;
  int attributeQueries = 0;

 private:
  static std::pair<std::u16string, std::u16string> Split(const std::u16string& path);

  std::map<std::u16string, std::vector<Entry>> folders_;
  std::set<std::u16string> failingAttributes_;
  std::map<std::u16string, int> failingListings_;
  std::u16string errorText_ = u"The system cannot find the file specified.";
};

// Pictures by path, each a solid colour of a size.
class FakePictures final : public PictureLoader {
 public:
  void Add(const std::u16string& path, int width, int height, Pixel colour) {
    pictures_[path] = {width, height, colour};
  }
  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;

  std::vector<std::u16string> loaded;

 private:
  struct Picture {
    int width, height;
    Pixel colour;
  };
  std::map<std::u16string, Picture> pictures_;
};

// ASCII passes; every other character becomes "?" and is reported lost.
class AsciiCodePage final : public AnsiCodePage {
 public:
  std::string Encode(std::u16string_view text, bool* lossless) const override;
  std::u16string Decode(std::string_view bytes) const override;
};

class FixedProcess final : public ProcessInfo {
 public:
  explicit FixedProcess(std::u16string folder) : folder_(std::move(folder)) {}
  std::u16string ArgumentText() const override { return u"/c"; }
  std::u16string ProgramFolder() const override { return folder_; }

 private:
  std::u16string folder_;
};

class UnusedText final : public TextService {
 public:
  std::unique_ptr<Font> CreateFont(std::u16string_view, double, bool, TextQuality) override {
    return nullptr;
  }
};

class FixedRandom final : public RandomSource {
 public:
  void Reseed() override {}
  double Draw() override { return 0.5; }
};

// "p" followed by the number and the extension, such as p1000.bmp.
inline std::u16string NumberedName(int number, std::u16string_view extension) {
  std::u16string name = u"p";
  for (char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  name.append(extension);
  return name;
}

// The services together, as the program's entry point owns them.
struct FakeHost {
  explicit FakeHost(std::u16string programFolder = u"C:\\Program")
      : process(std::move(programFolder)) {}
  FakeFiles files;
  UnusedText text;
  FakePictures pictures;
  FixedRandom random;
  AsciiCodePage codePage;
  FixedProcess process;
  HostServices services{files, text, pictures, random, codePage, process};
  // What the dialog takes of them, saving beside the program.
  DialogServices Dialog() { return {files, pictures, codePage, SettingsFilePath(process)}; }
};

}  // namespace glyph::dialog::testing
