#include <new>

#include "catalog/catalog.h"

namespace glyph {
namespace {

// The whole attribute value must equal the pass's value: a file that is
// read-only and archive (33), or carries any further bit, is taken by no pass.
bool TakenInPass(std::uint32_t fileAttributes, std::int16_t attribute) {
  return attribute >= 0 && fileAttributes == static_cast<std::uint32_t>(attribute);
}

// The listing mask of a pass: the attribute's 16 bits as the host reads them.
std::uint32_t MaskOf(std::int16_t attribute) {
  return static_cast<std::uint16_t>(attribute);
}

}  // namespace

bool FolderExists(FileSystem& files, std::u16string_view path) {
  const std::u16string pattern = WithTrailingBackslash(path) + u"*.*";
  try {
    const std::unique_ptr<FileListing> listing = files.List(pattern, kAttrDirectory);
    if (!listing) return false;
    bool failed = false;
    return !listing->Next(&failed).empty();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CollectFiles(Catalogue& catalogue, FileSystem& files, std::u16string_view pattern,
                  std::int16_t attribute) {
  if (catalogue.Full()) return;
  try {
    const std::u16string folderPart = ParentPath(pattern) + u"\\";
    const std::unique_ptr<FileListing> listing = files.List(std::u16string(pattern), MaskOf(attribute));
    if (!listing) return;
    for (;;) {
      bool failed = false;
      const std::u16string name = listing->Next(&failed);
      // A host may hand out a valid name together with the failure of the
      // step after it; the name is still taken, then the pattern ends.
      if (!name.empty()) {
        std::u16string path = folderPart + name;
        const std::optional<std::uint32_t> value = files.Attributes(path);
        if (!value) return;
        if (TakenInPass(*value, attribute)) {
          if (!catalogue.Append(std::move(path))) return;
        }
      }
      if (failed || name.empty()) return;
    }
  } catch (const std::bad_alloc&) {
    // Growing a text or the list failed: the pattern ends, the pictures
    // appended so far stay.
  }
}

void ScanFolder(Catalogue& catalogue, FileSystem& files, std::u16string_view folder,
                const KindSwitches& kinds) {
  catalogue.Clear();
  if (folder.empty()) return;
  for (const std::int16_t attribute : kPassAttributes) {
    for (const PictureKindEntry& kind : kPictureKinds) {
      if (!KindOn(kinds[static_cast<std::size_t>(kind.index)])) continue;
      if (catalogue.Full()) break;
      CollectFiles(catalogue, files, KindPattern(folder, kind), attribute);
    }
  }
  if (catalogue.Count() > 1) catalogue.Sort();
}

}  // namespace glyph
