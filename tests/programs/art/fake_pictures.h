#pragma once
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "art/command/art_services.h"
#include "base/utf.h"
#include "support/fake_text.h"

namespace glyph::art::fakes {

inline void PutLe(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// A 24-bit bottom-up BMP of width x height whose pixel (x, y) is
// colour(x, y) as 0x00RRGGBB.
inline std::string Bmp24(int width, int height, const std::function<Pixel(int, int)>& colour) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b = "BM";
  PutLe(b, 54 + stride * height, 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<std::uint32_t>(width), 4);
  PutLe(b, static_cast<std::uint32_t>(height), 4);
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Pixel p = colour(x, y);
      b.push_back(static_cast<char>(p & 0xFF));
      b.push_back(static_cast<char>(p >> 8 & 0xFF));
      b.push_back(static_cast<char>(p >> 16 & 0xFF));
    }
    b.append(static_cast<std::size_t>(stride - width * 3), '\0');
  }
  return b;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the BMPs Bmp24 writes, and nothing else, as a loader of the host
// would: false for anything it cannot read.
class FakeBmpLoader : public PictureLoader {
 public:
  FakeBmpLoader() = default;
  // Fails on the file outOfDescriptorsAt as a loader out of file
  // descriptors does, and on refusedAt as a decoder that refuses it does.
  explicit FakeBmpLoader(std::string outOfDescriptorsAt, std::string refusedAt = {})
      : outOfDescriptorsAt_(std::move(outOfDescriptorsAt)), refusedAt_(std::move(refusedAt)) {}

  Outcome LoadShowingCutShort(const std::u16string& path, Surface& target, Pixel unreached,
                              int maxWidth, int maxHeight) override {
    if (!refusedAt_.empty() && Utf16ToUtf8(path) == refusedAt_) {
      Outcome refused;
      refused.decoderReason = kRefusal;
      return refused;
    }
    return PictureLoader::LoadShowingCutShort(path, target, unreached, maxWidth, maxHeight);
  }
  static constexpr const char* kRefusal = "the decoder's library is not installed";

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int, int) override {
    if (!outOfDescriptorsAt_.empty() && Utf16ToUtf8(path) == outOfDescriptorsAt_) {
      errno = EMFILE;
      return false;
    }
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return false;
    auto le = [&](std::size_t at, int bytes) {
      std::uint32_t v = 0;
      for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
      return v;
    };
    const int width = static_cast<int>(le(18, 4)), height = static_cast<int>(le(22, 4));
    if (le(28, 2) != 24 || width <= 0 || height <= 0) return false;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (b.size() < 54 + stride * height) return false;
    if (!target.Resize(width, height)) return false;
    for (int y = 0; y < height; ++y) {
      const char* row = b.data() + 54 + stride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const auto c = [&](int i) { return static_cast<Pixel>(static_cast<unsigned char>(row[3 * x + i])); };
        target.Row(y)[x] = c(2) << 16 | c(1) << 8 | c(0);
      }
    }
    *natural = {width, height};
    return true;
  }

 private:
  std::string outOfDescriptorsAt_;
  std::string refusedAt_;
};

// The paper asked of each loader made, from whatever thread made it.
class PaperLog {
 public:
  void push(Pixel paper) {
    std::lock_guard lock(mutex_);
    papers_.push_back(paper);
  }
  std::vector<Pixel> Papers() const {
    std::lock_guard lock(mutex_);
    return papers_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Pixel> papers_;
};

// The fake fonts of support/fake_text.h and the loader above; counts what
// was made, so tests can see each thread got its own.
class FakeArtServices : public ArtServices {
 public:
  FakeArtServices(int cellWidth, int cellHeight, std::map<char16_t, int> inkPixels)
      : cellWidth_(cellWidth), cellHeight_(cellHeight), inkPixels_(std::move(inkPixels)) {}

  std::unique_ptr<TextService> MakeText() override {
    ++textServices;
    auto text = std::make_unique<glyph::testing::FakeTextService>(cellWidth_, cellHeight_, inkPixels_);
    for (const std::string& family : families) text->installedFaces.push_back(Utf8ToUtf16(family));
    return text;
  }
  std::unique_ptr<PictureLoader> MakePictures(Pixel paper) override {
    ++loaders;
    papers.push(paper);
    return std::make_unique<FakeBmpLoader>(outOfDescriptorsAt, refusedAt);
  }

  // A font file is one that starts "fake font". The families are those of
  // `families`; a missing one gets the first of them instead.
  std::string WhyNotAFontFile(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "No such file or directory";
    std::string head(9, '\0');
    in.read(head.data(), 9);
    return head == "fake font" ? "" : "not a font";
  }
  bool HasFontFamily(const std::string& family) override {
    return std::find(families.begin(), families.end(), family) != families.end();
  }

  std::vector<std::string> families = {"Lucida Console"};
  std::string outOfDescriptorsAt;  // the file every loader fails on for want of descriptors
  std::string refusedAt;  // the file every loader's decoder refuses (FakeBmpLoader::kRefusal)
  std::atomic<int> textServices{0};
  std::atomic<int> loaders{0};
  PaperLog papers;  // the paper each loader was asked for

 private:
  int cellWidth_, cellHeight_;
  std::map<char16_t, int> inkPixels_;
};

}  // namespace glyph::art::fakes
