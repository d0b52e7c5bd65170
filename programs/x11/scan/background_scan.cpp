#include "x11/scan/background_scan.h"

#include <algorithm>
#include <utility>

#include "base/utf.h"

namespace glyph::x11 {

BackgroundScan::BackgroundScan(PictureWalk walk) : walk_(std::move(walk)) {}

BackgroundScan::~BackgroundScan() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void BackgroundScan::Begin() {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (state_.running) return;
    state_.running = true;
    first = !state_.finishedOnce;
  }
  if (thread_.joinable()) thread_.join();  // the last walk has ended: at once
  thread_ = std::thread([this, first] { Run(first); });
}

BackgroundScan::State BackgroundScan::Peek() const {
  std::lock_guard lock(mutex_);
  return state_;
}

BackgroundScan::Known BackgroundScan::Take(std::size_t from, std::size_t most) const {
  std::lock_guard lock(mutex_);
  Known known;
  known.total = known_.size();
  known.version = state_.version;
  known.whole = state_.finishedOnce;
  if (from < known_.size()) {
    const std::size_t count = std::min(most, known_.size() - from);
    known.paths.assign(known_.begin() + static_cast<std::ptrdiff_t>(from),
                       known_.begin() + static_cast<std::ptrdiff_t>(from + count));
  }
  return known;
}

void BackgroundScan::Run(bool first) {
  std::vector<std::u16string> found;
  if (first) {
    std::lock_guard lock(mutex_);
    known_.clear();
  }
  const FolderProblem problem = walk_.Walk(
      [&](const std::string& path) {
        std::u16string text = FileNameToUtf16(path);  // a name of any bytes
        // Each at once (an uncontended lock is cheap beside a file's
        // listing), so that the first picture is never held back.
        if (first) {
          std::lock_guard lock(mutex_);
          known_.push_back(text);
          ++state_.version;
        }
        found.push_back(std::move(text));
      },
      stop_);
  // In the walk's order, as the first walk published them: a walk that
  // found what that one did changes nothing, and one of a tree that stood
  // still finds it in the same order.
  std::lock_guard lock(mutex_);
  if (found != known_) {
    known_ = std::move(found);
    ++state_.version;
  }
  state_.problem = problem;
  state_.running = false;
  state_.finishedOnce = true;
}

}  // namespace glyph::x11
