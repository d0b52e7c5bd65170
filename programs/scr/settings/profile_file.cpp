#include "scr/settings/profile_file.h"

#include "scr/settings/unicode_text.h"

#include <exception>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

namespace glyph {
namespace {

namespace fs = std::filesystem;

// The owner's write permission is what the file's read-only state maps to
// on Windows and what a user clears to protect a file. It is checked by
// hand because a rename replaces a read-only file on POSIX, and a
// privileged process could write to it anyway.
bool IsReadOnly(const fs::file_status& status) {
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool CanOpenForWriting(const fs::path& file) {
  std::ofstream probe(file, std::ios::binary | std::ios::app);
  return probe.is_open();
}

// A name beside the file that no other file has; empty when none is found.
fs::path FreeTemporaryPath(const fs::path& file) {
  std::uint32_t seed = 0;
  try {
    std::random_device device;
    seed = device();
  } catch (const std::exception&) {
    seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&file));
  }
  std::minstd_rand generator(seed == 0 ? 1 : seed);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream suffix;
    suffix << '.' << std::hex << generator() << ".tmp";
    fs::path candidate = file;
    candidate += suffix.str();
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) return candidate;
  }
  return {};
}

bool ReadToTheEnd(std::ifstream& old, std::uintmax_t size) {
  const std::streampos at = old.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
  return at != std::streampos(std::streamoff(-1)) &&
         static_cast<std::uintmax_t>(std::streamoff(at)) == size;
}

// Removes the temporary file unless it was put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    std::error_code error;
    if (!kept_) fs::remove(path_, error);
  }
  const fs::path& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

// One key to set, with its names and value in the form the file's text is
// read in.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
  ProfileBytes bytes = ProfileBytes::kCodePage932;
};

ProfileEntry EntryForFile(TextEncoding encoding, std::string_view section, std::string_view key,
                          std::string_view value, const ProfileTextConverter& converter) {
  if (encoding == TextEncoding::kCodePage) {
    return {std::string(section), std::string(key), std::string(value)};
  }
  return {converter.ToUtf8(section), converter.ToUtf8(key), converter.ToUtf8(value),
          ProfileBytes::kUtf8};
}

// The encoding of the file, read from its first bytes; the stream is left
// at its start. Nothing when it cannot be read.
std::optional<TextEncoding> EncodingOfStream(std::ifstream& in) {
  char start[3] = {};
  const std::streamsize got = in.rdbuf()->sgetn(start, sizeof start);
  if (got < 0 || in.rdbuf()->pubseekpos(0, std::ios::in) != std::streampos(0)) {
    return std::nullopt;
  }
  return TextEncodingOf(std::string_view(start, static_cast<std::size_t>(got)));
}

// Copies the old text (none for a new file) to out with the entry set, in
// the file's encoding.
bool RewriteInEncoding(std::ifstream* old, std::ofstream& out, TextEncoding encoding,
                       const ProfileEntry& entry) {
  std::istringstream empty;
  if (encoding == TextEncoding::kCodePage) {
    std::istream& source = old != nullptr ? static_cast<std::istream&>(*old) : empty;
    return RewriteProfile(source, out, entry.section, entry.key, entry.value,
                          kProfileLineHeadBytes, entry.bytes);
  }
  const std::string_view mark = TextEncodingMark(encoding);
  if (!out.write(mark.data(), static_cast<std::streamsize>(mark.size()))) return false;
  UnicodeTextReader reader(*old->rdbuf(), encoding);
  std::istream source(&reader);
  UnicodeTextWriter writer(*out.rdbuf(), encoding);
  std::ostream sink(&writer);
  if (!RewriteProfile(source, sink, entry.section, entry.key, entry.value,
                      kProfileLineHeadBytes, entry.bytes) ||
      !writer.Finish()) {
    return false;
  }
  // A stray last byte is kept where it was: at the very end.
  if (const std::optional<char> odd = reader.oddByte()) out.put(*odd);
  return static_cast<bool>(out);
}

// Writes the new content to a temporary file and puts it in place. The old
// file (null when there is none) is closed first: Windows cannot replace an
// open file.
bool ReplaceWithRewrite(const fs::path& file, std::ifstream* old,
                        const fs::file_status& oldStatus, TextEncoding encoding,
                        const ProfileEntry& entry) {
  const fs::path temporaryPath = FreeTemporaryPath(file);
  if (temporaryPath.empty()) return false;
  TemporaryFile temporary(temporaryPath);
  std::error_code error;
  const std::uintmax_t oldSize = old != nullptr ? fs::file_size(file, error) : 0;
  if (error) return false;
  {
    std::ofstream out(temporary.path(), std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return false;
    if (!RewriteInEncoding(old, out, encoding, entry)) return false;
    out.close();
    if (out.fail()) return false;
  }
  // A stream reports a read error as the end of the file: only a copy that
  // read the old file to its very end may replace it.
  if (old != nullptr && !ReadToTheEnd(*old, oldSize)) return false;
  if (old != nullptr) {
    old->close();
    // Keep the old file's permissions; failing to do so loses nothing.
    fs::permissions(temporary.path(), oldStatus.permissions(), error);
  }
  fs::rename(temporary.path(), file, error);
  if (error) return false;
  temporary.Keep();
  return true;
}

}  // namespace

std::optional<std::string> ReadProfileFileValue(const fs::path& file, std::string_view section,
                                                std::string_view key,
                                                const ProfileTextConverter& converter) {
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    const std::optional<TextEncoding> encoding = EncodingOfStream(in);
    if (!encoding) return std::nullopt;
    if (*encoding == TextEncoding::kCodePage) return ReadProfileValue(in, section, key);
    UnicodeTextReader reader(*in.rdbuf(), *encoding);
    std::istream text(&reader);
    const std::optional<std::string> value =
        ReadProfileValue(text, converter.ToUtf8(section), converter.ToUtf8(key),
                         kProfileLineHeadBytes, ProfileBytes::kUtf8);
    if (!value) return std::nullopt;
    return converter.FromUtf8(*value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteProfileFileValue(const fs::path& file, std::string_view section, std::string_view key,
                           std::string_view value, const ProfileTextConverter& converter) {
  // Checked before anything is opened, and again in the file's own form.
  if (!IsStorableProfileEntry(section, key, value)) return false;
  try {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error && status.type() != fs::file_type::not_found) return false;
    const bool existed = fs::exists(status);
    if (existed && (!fs::is_regular_file(status) || IsReadOnly(status) ||
                    !CanOpenForWriting(file))) {
      return false;
    }
    if (!existed) {
      return ReplaceWithRewrite(file, nullptr, status, TextEncoding::kCodePage,
                                EntryForFile(TextEncoding::kCodePage, section, key, value,
                                             converter));
    }
    std::ifstream old(file, std::ios::binary);
    if (!old.is_open()) return false;
    const std::optional<TextEncoding> encoding = EncodingOfStream(old);
    if (!encoding) return false;
    const ProfileEntry entry = EntryForFile(*encoding, section, key, value, converter);
    if (!IsStorableProfileEntry(entry.section, entry.key, entry.value, kProfileLineHeadBytes,
                                entry.bytes)) {
      return false;
    }
    return ReplaceWithRewrite(file, &old, status, *encoding, entry);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace glyph
