/*
 * Writes a file so that its final name appears only once the content is complete. Open makes a
 * temporary file beside the target, the caller writes to the stream, and Commit syncs and renames
 * it, while Abandon throws it away. The file mode comes from a process-wide mask that ReadUmask
 * stores beforehand.
 */
#include "art/command/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace glyph::art {
namespace {

// Until ReadUmask runs, 022 stands, which gives new files mode 0644.
mode_t& Umask() {
  static mode_t mask = 022;
  return mask;
}

// The mask as the kernel reports it ("Umask:" in /proc/self/status, since
// Linux 4.7), read without changing it.
std::optional<mode_t> UmaskFromProc() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Umask:")) continue;
    const std::size_t at = line.find_first_not_of(" \t", 6);
    if (at == std::string::npos) return std::nullopt;
    unsigned long mask = 0;
    // The mask is octal text: "0022" is read as 18.
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), mask, 8);
    if (error != std::errc() || mask > 0777) return std::nullopt;
    return static_cast<mode_t>(mask);
  }
  return std::nullopt;
}

}  // namespace

void AtomicFile::ReadUmask() {
  if (const std::optional<mode_t> mask = UmaskFromProc()) {
    Umask() = *mask;
    return;
  }
  // Without /proc the only way is to set it and put it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  Umask() = mask;
}

std::FILE* AtomicFile::Open(const std::string& path) {
  Abandon();
  path_ = path;
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated copy. Staying in
  // the target's directory lets rename replace it in one step.
  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error_ = std::strerror(errno);
    return nullptr;
  }
  temporary_ = name.data();
  removal_.Hold(temporary_);
  // mkstemp makes the file for its owner alone; what the user saves is for
  // everyone the umask allows.
  ::fchmod(fd, 0666 & ~Umask());
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    error_ = std::strerror(errno);
    ::close(fd);
    ::unlink(temporary_.c_str());
    removal_.Release();
  }
  return file_;
}

bool AtomicFile::Commit() {
  if (!file_) return false;
  // The sync comes before the rename, so the final name does not point at data still waiting to
  // reach the disk.
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
  // Saved at once, because fclose may change errno.
  int error = errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    error_ = std::strerror(error);
    ::unlink(temporary_.c_str());
  }
  // Released only after the temporary name has been renamed or unlinked.
  removal_.Release();
  return ok;
}

void AtomicFile::Abandon() {
  // After Commit the stream is null, so the destructor's call does nothing and the renamed file
  // stays.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  ::unlink(temporary_.c_str());
  removal_.Release();
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file;
  std::FILE* out = file.Open(path);
  if (!out) return file.Error();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    // Copied before Abandon, whose own calls may change errno.
    const std::string error = std::strerror(errno);
    file.Abandon();
    return error;
  }
  if (!file.Commit()) return file.Error();
  return {};
}

}  // namespace glyph::art
