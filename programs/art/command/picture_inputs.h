#pragma once
#include <string>
#include <vector>

namespace glyph::art {

// One picture to convert, or one argument that gives none.
struct PictureInput {
  std::string path;      // what the loader opens ("-" for standard input)
  std::string name;      // what messages call it: the path as given or found
  std::string outputName;  // for --output: file name, or path below a folder given
  std::string error;     // not empty: this entry failed already (a folder not read)
};

// The pictures the arguments name, in order. A file is taken whatever its
// name: its content says what it is. A folder gives, with recursive, the
// files of it and its subfolders whose names end in an extension of
// catalog/picture_extensions.h (in any case), sorted by path, with outputName their path
// below that folder; links to folders are not followed, so a loop of links
// cannot make the walk endless. Without recursive a folder is an error
// entry, as is a folder that cannot be read. A folder given that holds no
// picture at all, below it either, is added to emptyFolders when given.
std::vector<PictureInput> ListPictures(const std::vector<std::string>& arguments, bool recursive,
                                       std::vector<std::string>* emptyFolders = nullptr);

// Whether the name ends in one of the picture extensions.
bool HasPictureExtension(const std::string& fileName);

}  // namespace glyph::art
