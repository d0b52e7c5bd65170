#pragma once
#include <string_view>
#include <vector>

namespace glyph {

// One file name extension the Linux programs take for a picture, and the
// kind it belongs to. A kind's name is what switches it: `--kinds jpg`,
// `--no-jpg` and the check box of the hack's settings page.
struct PictureExtension {
  std::string_view extension;  // lower case, with its dot
  std::string_view kind;
};

// Every extension a picture on Linux is known by. A new kind joins with its
// rows here; its decoder decides by content, so a row only says which files
// are worth opening. (The Windows saver lists its four kinds by their
// wildcards in picture_kinds.h instead.)
inline constexpr PictureExtension kPictureExtensions[] = {
    {".bmp", "bmp"},   {".dib", "bmp"},   {".gif", "gif"},   {".jpg", "jpg"},
    {".jpeg", "jpg"},  {".jpe", "jpg"},   {".jfif", "jpg"},  {".wmf", "wmf"},
    {".png", "png"},   {".webp", "webp"}, {".heic", "heic"}, {".heif", "heic"},
    {".avif", "avif"},
};

// The kind a file name's extension gives, its letters in any ASCII case;
// empty when the name ends in none of the table (or in nothing but the
// extension, as a hidden file ".jpg" does).
std::string_view PictureKindOfName(std::string_view fileName);

// The kind of one extension (with its dot), in any ASCII case; empty when
// the table lacks it.
std::string_view PictureKindOfExtension(std::string_view extension);

// The kinds of the table, each once, in the order they first appear.
std::vector<std::string_view> PictureKindNames();

}  // namespace glyph
