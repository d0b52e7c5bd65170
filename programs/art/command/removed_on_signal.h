#pragma once
#include <string>

namespace glyph::art {

// Temporary files (standard input's copy, an output not yet renamed into
// place) that a signal ending the program must not leave behind. The
// handlers installed here remove every file held by a RemovedOnSignal and
// then end the program by the same signal, so its status still tells how
// it ended. A signal that was ignored when the program started (SIGHUP
// under nohup) stays ignored. Call once, from main, before threads start.
void RemoveTemporariesOnEndingSignals();

// Holds one path at a time for removal, until released or destroyed. A
// path that does not fit, or more files at once than there is room for,
// are simply not held: the program works the same, only a signal may then
// leave that file.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  ~RemovedOnSignal() { Release(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // Holds path, in place of any path held before.
  void Hold(const std::string& path);
  // No longer held: the file was renamed into place or removed.
  void Release();
  bool Held() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

}  // namespace glyph::art
