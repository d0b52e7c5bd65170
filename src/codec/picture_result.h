#pragma once
#include <string>

#include "base/picture_size.h"
#include "codec/picture_signature.h"

namespace glyph {

// Why a picture could not be loaded, in the order the pipeline finds out.
enum class PictureFailure {
  kNone,
  kMissing,       // no file at the path
  kUnreadable,    // a folder, no permission, or a read error
  kTooLarge,      // over the size cap, or too many pixels to hold
  kNotAPicture,   // empty, or no kind the pipeline knows
  kTruncated,     // fewer bytes than its headers promise
  kUndecodable,   // a decoder refused it; the reason says which and why
};

// What a load gives: on success the kind, the natural size (upright, as a
// photo's orientation shows it) and the orientation applied; on failure what
// went wrong and a short reason for a person ("truncated", "not a GIF the
// decoder can read"), to follow the file's name in a message.
struct PictureResult {
  PictureFailure failure = PictureFailure::kNone;
  std::string reason;
  PictureKind kind = PictureKind::kUnknown;
  PictureSize natural;
  int orientation = 1;  // EXIF orientation, 1 to 8; 1 for all but JPEG
  // Loaded, but the file ended before its picture did: the part its data
  // reached is shown (only when the pipeline is asked to show such files).
  bool cutShort = false;

  bool Ok() const { return failure == PictureFailure::kNone; }
  explicit operator bool() const { return Ok(); }

  static PictureResult Failed(PictureFailure failure, std::string reason = {});
};

// The standard reason for a failure ("no such file", "truncated", ...).
const char* PictureFailureText(PictureFailure failure);

}  // namespace glyph
