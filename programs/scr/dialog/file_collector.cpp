#include "scr/dialog/file_collector.h"

#include <iterator>
#include <utility>

#include "catalog/catalog.h"

namespace glyph::dialog {

DialogFileCollector::DialogFileCollector(FileSystem& files, std::u16string folder,
                                         const KindSwitches& kindEnabled)
    : files_(files), folder_(std::move(folder)), kindEnabled_(kindEnabled) {}

std::int16_t DialogFileCollector::Attribute() const { return kPassAttributes[pass_]; }

bool DialogFileCollector::AdvancePattern() {
  for (;;) {
    if (++kind_ == kKindCount) {
      kind_ = 0;
      if (++pass_ == static_cast<int>(std::size(kPassAttributes))) {
        pass_ = static_cast<int>(std::size(kPassAttributes)) - 1;
        return false;
      }
    }
    if (KindOn(kindEnabled_[static_cast<std::size_t>(kPictureKinds[kind_].index)])) return true;
  }
}

DialogFileCollector::Step DialogFileCollector::Next() {
  while (!done_) {
    if (Count() >= kMaxPictures) {
      // The count is a signed 16-bit number: the collection stops adding here.
      done_ = true;
      break;
    }
    if (!listing_) {
      if (!AdvancePattern()) {
        done_ = true;
        break;
      }
      const std::u16string pattern = KindPattern(folder_, kPictureKinds[kind_]);
      folderPart_ = ParentPath(pattern) + u"\\";
      listing_ = files_.List(pattern, static_cast<std::uint32_t>(Attribute()));
      if (!listing_) {
        // The folder itself cannot be listed: no later pattern can be either,
        // so the failure is shown once and the collection ends.
        done_ = true;
        return Step::kFailed;
      }
    }
    bool failed = false;
    const std::u16string name = listing_->Next(&failed);
    if (failed) {
      listing_.reset();  // the message is shown once; the pattern ends
      return Step::kFailed;
    }
    if (name.empty()) {
      listing_.reset();
      continue;
    }
    const std::u16string path = folderPart_ + name;
    const std::optional<std::uint32_t> attributes = files_.Attributes(path);
    if (!attributes) {
      listing_.reset();
      return Step::kFailed;
    }
    if (*attributes == static_cast<std::uint32_t>(Attribute())) {
      paths_.push_back(path);
      return Step::kTaken;
    }
  }
  return Step::kFinished;
}

}  // namespace glyph::dialog
