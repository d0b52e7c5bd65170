#include "platform/linux/libjpeg_decoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace glyph::linux_host {
namespace {

// libjpeg's error handler must not return; it jumps back to the decoder,
// which then frees everything through jpeg_destroy_decompress.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool endedEarly;  // the file ended before its end-of-image marker
  // Whether a file ending early goes on (libjpeg reads an end-of-image
  // marker in place of the missing data) to show the rows it reached.
  bool keepCutShort;
  int firstMissingRow;  // the first output row whose data was missing, or -1
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  error->manager.format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings are dropped, except that a file ending early is an error: the
// library would show the missing part grey, as the other platforms never
// do. When the part reached is kept, the row being output when the
// entropy decoder first ran out of data is the first one not reached: rows
// before it are whole. A progressive file's scans are all read before any
// row is output, and a missing scan only lowers detail, so every row of
// it is kept.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  if (info->err->msg_code == JWRN_JPEG_EOF) {
    error->endedEarly = true;
    if (!error->keepCutShort) JumpOnError(info);
  } else if (info->err->msg_code == JWRN_HIT_MARKER && error->keepCutShort &&
             error->firstMissingRow < 0) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!decompress->progressive_mode) {
      error->firstMissingRow = static_cast<int>(decompress->output_scanline);
    }
  }
}

// A streamed file: first the start the caller read, then the rest from its
// source into buffer, a chunk at a time.
struct StreamInput {
  ByteSource* rest = nullptr;
  std::vector<JOCTET> buffer;
  std::uint64_t total = 0;  // bytes of the file given to libjpeg so far
  bool ended = false;
  bool readFailed = false;
};

// What libjpeg holds as its source: its own manager first, so that the
// pointer it is given leads back to the input.
struct StreamManager {
  jpeg_source_mgr manager;
  StreamInput* input;
};

StreamInput& InputOf(j_decompress_ptr info) {
  return *reinterpret_cast<StreamManager*>(info->src)->input;
}

void StartStream(j_decompress_ptr) {}
void EndStream(j_decompress_ptr) {}

boolean FillFromStream(j_decompress_ptr info) {
  StreamInput& in = InputOf(info);
  const std::size_t chunk = std::min(in.buffer.size(), kJpegStreamChunk);
  const std::int64_t got = in.ended ? 0 : in.rest->Read(in.buffer.data(), chunk);
  if (got < 0) {
    in.readFailed = true;
    ERREXIT(info, JERR_FILE_READ);
  }
  if (got == 0) {
    in.ended = true;
    // As libjpeg's own sources do: a warning (which ends the decode here)
    // and an end-of-image marker in place of the missing data.
    WARNMS(info, JWRN_JPEG_EOF);
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  in.total += static_cast<std::uint64_t>(got);
  info->src->next_input_byte = in.buffer.data();
  info->src->bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

void SkipInStream(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *info->src;
  while (count > static_cast<long>(source.bytes_in_buffer)) {
    count -= static_cast<long>(source.bytes_in_buffer);
    (*source.fill_input_buffer)(info);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void UseStream(j_decompress_ptr info, std::span<const std::uint8_t> start, StreamManager& manager) {
  manager.manager.init_source = StartStream;
  manager.manager.fill_input_buffer = FillFromStream;
  manager.manager.skip_input_data = SkipInStream;
  manager.manager.resync_to_restart = jpeg_resync_to_restart;
  manager.manager.term_source = EndStream;
  manager.manager.next_input_byte = start.data();
  manager.manager.bytes_in_buffer = start.size();
  manager.input->total = start.size();
  info->src = &manager.manager;
}

// Reads ahead until the file has given at least `need` bytes or has ended,
// keeping what libjpeg has not taken yet in front. Called between libjpeg's
// calls, never from them, as the buffer may grow. A failure's reason, or
// null.
const char* ReadAhead(j_decompress_ptr info, std::uint64_t need) noexcept {
  StreamInput& in = InputOf(info);
  if (in.total >= need || in.ended) return nullptr;
  jpeg_source_mgr& source = *info->src;
  try {
    std::size_t held = source.bytes_in_buffer;
    std::vector<JOCTET> ahead(std::max(kJpegStreamChunk, held * 2));
    if (held > 0) std::memcpy(ahead.data(), source.next_input_byte, held);
    while (in.total < need) {
      if (held == ahead.size()) ahead.resize(ahead.size() * 2);
      const std::int64_t got = in.rest->Read(ahead.data() + held, ahead.size() - held);
      if (got < 0) {
        in.readFailed = true;
        return "it cannot be read";
      }
      if (got == 0) {
        in.ended = true;
        break;
      }
      held += static_cast<std::size_t>(got);
      in.total += static_cast<std::uint64_t>(got);
    }
    in.buffer = std::move(ahead);
    source.next_input_byte = in.buffer.data();
    source.bytes_in_buffer = held;
  } catch (const std::bad_alloc&) {
    return "not enough memory for the picture";
  }
  return nullptr;
}

int CeilEighths(int side, int eighths) {
  return static_cast<int>((std::int64_t{side} * eighths + 7) / 8);
}

// Adobe's CMYK JPEGs store the inks inverted: 255 is no ink.
void CmykRowToPixels(const JSAMPLE* cmyk, int width, bool inverted, Pixel* out) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const auto channel = [k](int v) { return static_cast<Pixel>((v * k + 127) / 255); };
    out[x] = channel(c) << 16 | channel(m) << 8 | channel(y);
  }
}

// The decoding itself, between setjmp and the library's cleanup. Only
// plain values live in this frame, so a jump out of the library skips no
// destructor.
// The file is in memory (stream null) or streamed from its start on.
bool Decode(jpeg_decompress_struct& info, ErrorJump& error, std::span<const std::uint8_t> file,
            StreamManager* stream, int coverWidth, int coverHeight, long memoryLimit,
            Surface& target, PictureSize* natural, const char** failure) {
  if (setjmp(error.jump)) {
    *failure = error.message;
    return false;
  }
  jpeg_create_decompress(&info);
  if (stream) {
    UseStream(&info, file, *stream);
  } else {
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  }
  jpeg_read_header(&info, TRUE);

  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  // Every block costs the entropy-coded data at least one bit: a streamed
  // file is read that far before anything is sized.
  const std::int64_t blocks = (std::int64_t{width} + 7) / 8 * ((std::int64_t{height} + 7) / 8);
  std::uint64_t fileBytes = file.size();
  if (stream) {
    if ((*failure = ReadAhead(&info, (static_cast<std::uint64_t>(blocks) + 7) / 8))) return false;
    fileBytes = stream->input->total;
  }
  if (static_cast<std::uint64_t>(blocks) > fileBytes * 8) {
    *failure = "its size is larger than its data can hold";
    return false;
  }
  const int eighths = JpegScaleEighths(width, height, coverWidth, coverHeight);
  info.scale_num = static_cast<unsigned int>(eighths);
  info.scale_denom = 8;
  if (eighths < 8) {
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_calc_output_dimensions(&info);
  const int outWidth = static_cast<int>(info.output_width);
  const int outHeight = static_cast<int>(info.output_height);
  if (std::int64_t{outWidth} * outHeight > kMaxJpegOutputPixels) {
    *failure = "it is too large";
    return false;
  }
  // The output itself may take more than the limit when the full size is
  // asked for; libjpeg may then take up to twice the output.
  if (memoryLimit > 0) {
    info.mem->max_memory_to_use = std::max<long>(memoryLimit, 8L * outWidth * outHeight);
  }
  if (!target.Resize(outWidth, outHeight) || target.Width() != outWidth) {
    *failure = "not enough memory for the picture";
    return false;
  }
  jpeg_start_decompress(&info);
  JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                        JPOOL_IMAGE, info.output_width * 4, 1)
                            : nullptr;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (cmyk) {
      jpeg_read_scanlines(&info, cmykRow, 1);
      CmykRowToPixels(cmykRow[0], outWidth, info.saw_Adobe_marker, target.Row(y));
    } else {
      Pixel* pixels = target.Row(y);
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
      jpeg_read_scanlines(&info, &row, 1);
      // The library fills the fourth byte with 0xFF; pixels keep it 0.
      for (int x = 0; x < outWidth; ++x) pixels[x] &= 0x00FFFFFFu;
    }
  }
  if (error.endedEarly) {
    // The end-of-image marker is missing: nothing more can be checked.
    jpeg_abort_decompress(&info);
  } else {
    jpeg_finish_decompress(&info);
  }
  *natural = {width, height};
  return true;
}

}  // namespace

int JpegScaleEighths(int width, int height, int coverWidth, int coverHeight) {
  if (coverWidth <= 0 || coverHeight <= 0) return 8;
  for (int eighths = 1; eighths < 8; ++eighths) {
    if (CeilEighths(width, eighths) >= coverWidth && CeilEighths(height, eighths) >= coverHeight) {
      return eighths;
    }
  }
  return 8;
}

namespace {

// A decode with libjpeg's errors caught and its memory freed. *endedEarly
// says whether a failure was the file's end.
// With unreached given, a file ending early is shown as far as it
// reached, the rest painted *unreached; *endedEarly tells it apart.
bool DecodeOnce(std::span<const std::uint8_t> file, StreamManager* stream, int coverWidth,
                int coverHeight, long memoryLimit, Surface& target, PictureSize* natural,
                std::string* reason, bool* endedEarly, const Pixel* unreached = nullptr) {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  error.keepCutShort = unreached != nullptr;
  error.firstMissingRow = -1;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOnError;
  error.manager.emit_message = OnMessage;
  const char* failure = nullptr;
  PictureSize size;
  const bool decoded = Decode(info, error, file, stream, coverWidth, coverHeight, memoryLimit,
                              target, &size, &failure);
  jpeg_destroy_decompress(&info);
  *endedEarly = error.endedEarly;
  if (!decoded) {
    if (reason) *reason = failure ? failure : "it cannot be decoded";
    return false;
  }
  if (error.endedEarly && error.firstMissingRow >= 0) {
    if (error.firstMissingRow == 0) {
      if (reason) *reason = "it ends before its first row";
      return false;
    }
    for (int y = error.firstMissingRow; y < target.Height(); ++y) {
      std::fill(target.Row(y), target.Row(y) + target.Width(), *unreached);
    }
  }
  if (natural) *natural = size;
  return true;
}

}  // namespace

bool DecodeJpegWithLibjpeg(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Surface& target, PictureSize* natural, std::string* reason,
                           long memoryLimit) {
  bool endedEarly = false;
  return DecodeOnce(file, nullptr, coverWidth, coverHeight, memoryLimit, target, natural, reason,
                    &endedEarly);
}

PictureDecoder::Partial DecodeCutShortJpegWithLibjpeg(std::span<const std::uint8_t> file,
                                                      int coverWidth, int coverHeight,
                                                      Surface& target, PictureSize* natural,
                                                      std::string* reason, Pixel unreached,
                                                      long memoryLimit) {
  bool endedEarly = false;
  if (!DecodeOnce(file, nullptr, coverWidth, coverHeight, memoryLimit, target, natural, reason,
                  &endedEarly, &unreached)) {
    return PictureDecoder::Partial::kFailed;
  }
  return endedEarly ? PictureDecoder::Partial::kCutShort : PictureDecoder::Partial::kDecoded;
}

StreamedJpeg DecodeJpegStreamWithLibjpeg(std::span<const std::uint8_t> start, ByteSource& rest,
                                         int coverWidth, int coverHeight, Surface& target,
                                         PictureSize* natural, std::string* reason,
                                         const Pixel* unreached, long memoryLimit) {
  StreamInput input;
  input.rest = &rest;
  try {
    input.buffer.resize(kJpegStreamChunk);
  } catch (const std::bad_alloc&) {
    if (reason) *reason = "not enough memory for the picture";
    return StreamedJpeg::kFailed;
  }
  StreamManager manager{{}, &input};
  bool endedEarly = false;
  if (DecodeOnce(start, &manager, coverWidth, coverHeight, memoryLimit, target, natural, reason,
                 &endedEarly, unreached)) {
    return endedEarly ? StreamedJpeg::kCutShort : StreamedJpeg::kDecoded;
  }
  if (input.readFailed) {
    if (reason) *reason = "it cannot be read";
    return StreamedJpeg::kFailed;
  }
  return endedEarly ? StreamedJpeg::kTruncated : StreamedJpeg::kFailed;
}

}  // namespace glyph::linux_host
