/*
 * Runs the picture pipeline for files, streams, byte sources and memory, and hands over the pixels
 * only once a decode has succeeded. Every entry point passes its pipeline call to IntoTarget as a
 * lambda that fills a scratch surface. Load and LoadShowingCutShort adapt the result to the
 * PictureLoader interface.
 */
#include "platform/linux/linux_picture_loader.h"

#include <thread>

#include "base/memory_surface.h"
#include "base/native_path.h"
#include "base/raster.h"
#include "platform/linux/file_byte_source.h"

namespace glyph::linux_host {

// The pipeline is built on decoder_, which the class declares first and so constructs first; keep
// that order. The options are also kept aside as the base for LoadShowingCutShort.
LinuxPictureLoader::LinuxPictureLoader(int dotsPerInch, PicturePipelineOptions options, Pixel paper)
    : decoder_(dotsPerInch, std::thread::hardware_concurrency(), paper),
      options_(options),
      pipeline_(decoder_, options) {}

// Returns a failed result before the target is touched. On success the result passes through
// unchanged, unless the target cannot take the picture's size.
template <typename Decode>
PictureResult LinuxPictureLoader::IntoTarget(Surface& target, Decode decode) const {
  MemorySurface scratch;
  PictureResult result = decode(scratch);
  if (!result) return result;
  // A memory surface takes the pixels over; any other gets a copy.
  if (auto* memory = dynamic_cast<MemorySurface*>(&target)) {
    *memory = std::move(scratch);
    return result;
  }
  // The width is compared as well, so a target that did not take on the new width is refused
  // before the copy.
  if (!target.Resize(scratch.Width(), scratch.Height()) || target.Width() != scratch.Width()) {
    return PictureResult::Failed(PictureFailure::kTooLarge, "not enough memory for the picture");
  }
  BlockCopy(scratch, 0, 0, scratch.Width(), scratch.Height(), target, 0, 0);
  return result;
}

PictureResult LinuxPictureLoader::LoadFile(const std::filesystem::path& path, int coverWidth,
                                           int coverHeight, Surface& target) const {
  return IntoTarget(target, [&](Surface& scratch) {
    FileByteSource source(path);
    return pipeline_.Load(source, coverWidth, coverHeight, scratch);
  });
}

PictureResult LinuxPictureLoader::LoadStream(std::istream& in, int coverWidth, int coverHeight,
                                             Surface& target) const {
  return IntoTarget(target, [&](Surface& scratch) {
    return pipeline_.Load(in, coverWidth, coverHeight, scratch);
  });
}

PictureResult LinuxPictureLoader::LoadSource(ByteSource& source, int coverWidth, int coverHeight,
                                             Surface& target) const {
  return IntoTarget(target, [&](Surface& scratch) {
    return pipeline_.Load(source, coverWidth, coverHeight, scratch);
  });
}

PictureResult LinuxPictureLoader::LoadBytes(std::span<const std::uint8_t> file, int coverWidth,
                                            int coverHeight, Surface& target) const {
  return IntoTarget(target, [&](Surface& scratch) {
    return pipeline_.Decode(file, coverWidth, coverHeight, scratch);
  });
}

// The limits are passed on as the cover size. The failure reason is dropped, and natural, which
// may be null, is written only on success.
bool LinuxPictureLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                              int maxWidth, int maxHeight) {
  const PictureResult result = LoadFile(NativePath(path), maxWidth, maxHeight, target);
  if (!result) return false;
  if (natural) *natural = result.natural;
  return true;
}

PictureLoader::Outcome LinuxPictureLoader::LoadShowingCutShort(const std::u16string& path,
                                                               Surface& target, Pixel unreached,
                                                               int maxWidth, int maxHeight) {
  // Works on a copy of the options with a pipeline of its own, so options_ and pipeline_ stay
  // unchanged for other loads; decoder_ is shared.
  PicturePipelineOptions options = options_;
  options.showCutShort = unreached;
  const PicturePipeline showing(decoder_, options);
  const PictureResult result = IntoTarget(target, [&](Surface& scratch) {
    FileByteSource source(NativePath(path));
    return showing.Load(source, maxWidth, maxHeight, scratch);
  });
  Outcome outcome;
  outcome.loaded = result.Ok();
  outcome.cutShort = result.cutShort;
  if (result) outcome.natural = result.natural;
  // Only an undecodable picture passes its reason on; after other failures decoderReason keeps its
  // initial value.
  if (result.failure == PictureFailure::kUndecodable) outcome.decoderReason = result.reason;
  return outcome;
}

}  // namespace glyph::linux_host
