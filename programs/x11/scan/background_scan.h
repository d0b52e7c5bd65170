#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "x11/scan/picture_walk.h"

namespace glyph::x11 {

// A picture walk on a thread of its own, so that a large tree never holds
// up the event loop, with what is known of the folder for the show to take
// when it suits it.
//
// The first walk publishes its pictures as it finds them: the show can
// start on the first while the walk goes on. Each later walk (Begin again)
// publishes its whole result at its end, in place of the one before, and
// only when it differs; meanwhile the last result stands. The pictures are
// program paths ("/"-separated UTF-16) in the walk's order.
class BackgroundScan {
 public:
  explicit BackgroundScan(PictureWalk walk);
  // Stops a walk still running and waits for it.
  ~BackgroundScan();
  BackgroundScan(const BackgroundScan&) = delete;
  BackgroundScan& operator=(const BackgroundScan&) = delete;

  // Starts a walk unless one is running.
  void Begin();

  struct State {
    bool running = false;
    bool finishedOnce = false;  // a walk has ended: the known pictures are a whole tree's
    FolderProblem problem = FolderProblem::kNone;  // of the last walk that ended
    std::uint64_t version = 0;                     // moves whenever the known pictures change
  };
  State Peek() const;

  struct Known {
    std::vector<std::u16string> paths;  // the part asked for
    std::size_t total = 0;              // how many are known in all
    std::uint64_t version = 0;          // of the pictures known
    bool whole = false;                 // a finished walk's, not the first walk's so far
  };
  // The known pictures from `from` on, at most `most` of them.
  Known Take(std::size_t from = 0, std::size_t most = SIZE_MAX) const;

 private:
  void Run(bool first);

  PictureWalk walk_;
  mutable std::mutex mutex_;
  State state_;
  std::vector<std::u16string> known_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace glyph::x11
