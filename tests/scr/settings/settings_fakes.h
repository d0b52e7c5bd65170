#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace glyph::testing {

// Code page 932 for ASCII and a handful of characters; anything else has
// no form and becomes "?", as the system's code page would do.
class FakeCp932 final : public AnsiCodePage {
 public:
  std::string Encode(std::u16string_view text, bool* lossless) const override {
    *lossless = true;
    std::string out;
    for (const char16_t c : text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (const auto* entry = Find(c)) {
        out += entry->second;
      } else {
        out.push_back('?');
        *lossless = false;
      }
    }
    return out;
  }
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
      if (static_cast<unsigned char>(bytes[i]) < 0x80) {
        out.push_back(static_cast<char16_t>(bytes[i++]));
        continue;
      }
      bool found = false;
      for (const auto& [c, form] : Table()) {
        if (bytes.substr(i, form.size()) == form) {
          out.push_back(c);
          i += form.size();
          found = true;
          break;
        }
      }
      if (!found) {
        out.push_back(u'\xFFFD');
        ++i;
      }
    }
    return out;
  }

 private:
  using Entry = std::pair<char16_t, std::string>;
  static const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {u'画', "\x89\xE6"}, {u'像', "\x91\x9C"}, {u'の', "\x82\xCC"}, {u'表', "\x95\x5C"},
        {u'写', "\x8E\xCA"}, {u'真', "\x90\x5E"}, {u'ﾌ', "\xCC"},     {u'ア', "\x83\x41"},
    };
    return table;
  }
  static const Entry* Find(char16_t c) {
    for (const Entry& entry : Table()) {
      if (entry.first == c) return &entry;
    }
    return nullptr;
  }
};

// A listing of a fixed list of names.
class FakeListing final : public FileListing {
 public:
  explicit FakeListing(std::vector<std::u16string> names) : names_(std::move(names)) {}
  std::u16string Next(bool* failed) override {
    *failed = false;
    return next_ < names_.size() ? names_[next_++] : std::u16string();
  }

 private:
  std::vector<std::u16string> names_;
  std::size_t next_ = 0;
};

// Folders holding ordinary files (attribute 0), addressed with "\".
class FakeFileSystem final : public FileSystem {
 public:
  void AddFolder(const std::u16string& folder, std::vector<std::u16string> files) {
    folders_[folder] = std::move(files);
  }
  int listings() const { return listings_; }

  std::unique_ptr<FileListing> List(const std::u16string& pattern, std::uint32_t mask) override {
    ++listings_;
    const std::size_t slash = pattern.rfind(u'\\');
    if (slash == std::u16string::npos) return nullptr;
    const auto folder = folders_.find(pattern.substr(0, slash));
    if (folder == folders_.end()) return nullptr;
    const std::u16string wildcard = pattern.substr(slash + 1);
    std::vector<std::u16string> names;
    if ((mask & kAttrDirectory) != 0) names = {u".", u".."};
    for (const std::u16string& name : folder->second) {
      if (wildcard == u"*.*" || EndsWith(name, wildcard.substr(1))) names.push_back(name);
    }
    return std::make_unique<FakeListing>(std::move(names));
  }
  std::optional<std::uint32_t> Attributes(const std::u16string& path) override {
    const std::size_t slash = path.rfind(u'\\');
    const auto folder = folders_.find(path.substr(0, slash));
    if (folder == folders_.end()) return std::nullopt;
    const auto& files = folder->second;
    if (std::find(files.begin(), files.end(), path.substr(slash + 1)) == files.end()) {
      return std::nullopt;
    }
    return 0u;
  }
  std::u16string LastErrorText() override { return u"failed"; }

 private:
  static bool EndsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  std::map<std::u16string, std::vector<std::u16string>> folders_;
  int listings_ = 0;
};

class FakeProcess final : public ProcessInfo {
 public:
  explicit FakeProcess(std::u16string folder) : folder_(std::move(folder)) {}
  std::u16string ArgumentText() const override { return {}; }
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

class UnusedPictures final : public PictureLoader {
 public:
  bool Load(const std::u16string&, Surface&, PictureSize*, int, int) override { return false; }
};

class UnusedRandom final : public RandomSource {
 public:
  void Reseed() override {}
  double Draw() override { return 0.0; }
};

// A fresh folder of its own for one test, removed afterwards.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::filesystem::path& name = "glyph-settings") {
    std::random_device device;
    std::ostringstream unique;
    unique << name.string() << '-' << std::hex << device() << device();
    path_ = std::filesystem::temp_directory_path() / unique.str();
    std::filesystem::create_directories(path_);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }
  // The folder as the program spells paths: UTF-16.
  std::u16string text() const { return path_.u16string(); }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace glyph::testing
