#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "art/command/removed_on_signal.h"

namespace glyph::art {

// A file written under a temporary name beside its place and renamed into
// it when complete, so that a failed write never leaves half a file and
// never destroys the file that was there before.
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile() { Abandon(); }

  // The stream to write to, or null with Error() set.
  std::FILE* Open(const std::string& path);
  // Flushes, syncs and renames into place; false with Error() set on failure.
  bool Commit();
  // Removes the temporary file (also done by the destructor when not committed).
  void Abandon();

  const std::string& Error() const { return error_; }

  // Reads the process's file mode mask, which the files it makes then
  // follow, without changing it. Where /proc does not give it, reading it
  // means setting it for a moment: call once before threads start.
  static void ReadUmask();

 private:
  std::string path_, temporary_, error_;
  std::FILE* file_ = nullptr;
  RemovedOnSignal removal_;
};

// The whole of `bytes` into path, by AtomicFile; "" or the reason it failed.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace glyph::art
