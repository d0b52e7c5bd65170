/*
 * Turns the command's arguments into one flat list, in argument order, in which a failure is an
 * entry with its error set. ListPictures sorts out standard input, folders and files, and Walk
 * appends a folder's pictures to the same vector, calling itself for subfolders. Names alone
 * decide what is taken from a folder; no picture is opened here.
 */
#include "art/command/picture_inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalog/picture_extensions.h"

namespace glyph::art {
namespace fs = std::filesystem;
namespace {

std::string ErrorText(const std::error_code& error) {
  std::string text = error.message();
  return text.empty() ? "cannot be read" : text;
}

// Adds the pictures under folder (shown as `shown`), whose paths below the
// folder given start with `below`.
void Walk(const fs::path& folder, const std::string& shown, const std::string& below,
          std::vector<PictureInput>& out) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) {
    out.push_back({folder.string(), shown, {}, ErrorText(error)});
    return;
  }
  std::vector<fs::directory_entry> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    entries.push_back(*it);
  }
  // An iterator that fails to advance becomes the end iterator, so the loop can stop as if the
  // folder were complete; only error tells the two apart. Nothing has been added yet, so such a
  // folder gives one error entry and no partial list.
  if (error) {
    out.push_back({folder.string(), shown, {}, ErrorText(error)});
    return;
  }
  // Directory order is unspecified, so sorting keeps runs repeatable. A subfolder's pictures come
  // where its name sorts: a.png, b/x.png, c.png.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    const std::string file = entry.path().filename().string();
    const std::string entryShown = shown + (shown.ends_with('/') ? "" : "/") + file;
    const std::string entryBelow = below.empty() ? file : below + "/" + file;
    std::error_code kindError;
    // Links are tested first because is_directory follows them and would walk a linked folder.
    if (entry.is_symlink(kindError)) {
      // A link to a picture is converted; a link to a folder is not walked.
      if (!entry.is_regular_file(kindError) || !HasPictureExtension(file)) continue;
      out.push_back({entry.path().string(), entryShown, entryBelow, {}});
    } else if (entry.is_directory(kindError)) {
      Walk(entry.path(), entryShown, entryBelow, out);
    } else if (HasPictureExtension(file)) {
      out.push_back({entry.path().string(), entryShown, entryBelow, {}});
    }
  }
}

}  // namespace

bool HasPictureExtension(const std::string& fileName) {
  return !PictureKindOfName(fileName).empty();
}

std::vector<PictureInput> ListPictures(const std::vector<std::string>& arguments, bool recursive,
                                       std::vector<std::string>* emptyFolders) {
  std::vector<PictureInput> out;
  for (const std::string& argument : arguments) {
    if (argument == "-") {
      out.push_back({"-", "standard input", "standard-input", {}});
      continue;
    }
    std::error_code error;
    if (fs::is_directory(argument, error)) {
      if (!recursive) {
        out.push_back({argument, argument, {}, "is a folder (add --recursive to convert its pictures)"});
      } else {
        const std::size_t before = out.size();
        Walk(argument, argument, {}, out);
        // An unreadable folder has added its error entry, so it is not reported as empty too.
        if (out.size() == before && emptyFolders) emptyFolders->push_back(argument);
      }
      continue;
    }
    // Missing and unreadable files are found out when they are opened.
    out.push_back({argument, argument, fs::path(argument).filename().string(), {}});
  }
  return out;
}

}  // namespace glyph::art
