/*
 * Builds failed results and words them, with standard text when no reason is given.
 */
#include "codec/picture_result.h"

#include <utility>

namespace glyph {

PictureResult PictureResult::Failed(PictureFailure failure, std::string reason) {
  // The other members keep their defaults, so the kind is still unknown.
  PictureResult result;
  result.failure = failure;
  result.reason = reason.empty() ? PictureFailureText(failure) : std::move(reason);
  return result;
}

const char* PictureFailureText(PictureFailure failure) {
  switch (failure) {
    case PictureFailure::kNone: return "";
    case PictureFailure::kMissing: return "no such file";
    case PictureFailure::kUnreadable: return "cannot be read";
    case PictureFailure::kTooLarge: return "too large";
    case PictureFailure::kNotAPicture: return "not a picture";
    case PictureFailure::kTruncated: return "truncated";
    case PictureFailure::kUndecodable: return "cannot be decoded";
  }
  // Reached only by a value that is none of the enumerators, as each of those returns above.
  return "";
}

}  // namespace glyph
