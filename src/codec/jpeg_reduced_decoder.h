#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/surface.h"
#include "codec/byte_source.h"

namespace glyph {

// What the frame header of a JPEG says.
struct JpegHeader {
  int width = 0;
  int height = 0;
  int components = 0;        // 1 grey, 3 YCbCr
  bool progressive = false;
  bool arithmetic = false;
  int precision = 8;
};

// Reads markers up to the frame header. False when the data is no JPEG or
// ends before the frame header.
bool ReadJpegHeader(std::span<const std::uint8_t> data, JpegHeader* header);

// Whether the start of a JPEG holds every marker segment before its first
// scan, up to and including the scan's header: kCutShort when the data ends
// inside them, kMalformed when they are no JPEG's (bytes that are no
// marker, a segment that cannot be, an end of image before any scan).
enum class JpegHeaders { kComplete, kCutShort, kMalformed };
JpegHeaders CheckJpegHeaders(std::span<const std::uint8_t> start);

// Whether an end-of-image marker follows the scans: a file cut off inside
// its compressed data has none.
bool JpegHasEndOfImage(std::span<const std::uint8_t> data);

// The largest reduction of 1, 2, 4 or 8 whose output (sides rounded up) is
// still at least minWidth x minHeight. 1 when no minimum is given.
int ChooseJpegReduction(int width, int height, int minWidth, int minHeight);

enum class JpegDecodeStatus {
  kOk,
  kUnsupported,  // valid but not handled here (arithmetic, 12-bit, CMYK, ...)
  kCorrupt,      // malformed or truncated
  kNoMemory,     // the output surface could not be sized
};

// Decodes a baseline or progressive Huffman JPEG, 8-bit, grey or YCbCr,
// scaled by 1/reduction (1, 2, 4 or 8) in the DCT itself. target is sized to
// ceil(width / reduction) x ceil(height / reduction). Memory beyond the
// output is one row of MCUs for a baseline file. A progressive file (or a
// sequential one in several scans) has its scans found first, then decoded
// all together a row of MCUs at a time, each read from its own place in
// the data: beyond the output it holds a row of MCUs' coefficients and
// each scan's tables. One of more than 64 scans is decoded a scan after
// another into a store of every block: only the coefficients the
// reduction needs and, per block, 8 bytes saying which are nonzero, those
// 8 going before the output is sized (so the output and the masks are
// never held at once). Either way the status and pixels are the same. On
// any status but kOk the
// target's contents are undefined: decode into a scratch surface when the
// caller's must stay unchanged on failure. Every read is bounded: corrupt
// data ends in kCorrupt, never in a crash or an endless loop. Memory and
// time grow with the data's size: a frame with more blocks than the data has
// bits is kCorrupt before anything is sized, and scans that would visit
// many more blocks than the data has bits are kUnsupported.
JpegDecodeStatus DecodeJpegReduced(std::span<const std::uint8_t> data, int reduction,
                                   Surface& target);

// DecodeJpegReduced for a file read as it is decoded, so that a large
// progressive file is never held whole: start holds its first bytes (any
// number of them), already read from rest, and rest gives the others,
// read up to the end of the image. fileBytes is the whole file's size,
// which bounds the frame and the scans as the data's size does for
// DecodeJpegReduced. Memory beyond DecodeJpegReduced's own is one marker
// segment or one scan's data at a time (with up to 256 KB read ahead),
// where DecodeJpegReduced needs the whole file. When rest reads at offsets
// (ReadsAtOffsets, its offsets counted from the file's first byte, start
// included), a progressive file's scans are read once to find them and
// again, each through a window of 16 KB, as they are decoded in step; a
// stream that cannot (a pipe) has its scans decoded one after another into
// the store. A read that fails (-1) ends
// the reading as the file's end does. *endedEarly, when given, says
// whether a failure came with rest ended before the end of the image (a
// file cut short, or a read that failed): the caller tells which. With
// cutShort given, a progressive file that ends early once every component
// has had a scan is shown from the scans read (kOk, *cutShort set): every
// row is there, with less detail.
JpegDecodeStatus DecodeJpegReducedStream(std::span<const std::uint8_t> start, ByteSource& rest,
                                         std::uint64_t fileBytes, int reduction, Surface& target,
                                         bool* endedEarly = nullptr, bool* cutShort = nullptr);

// What DecodeJpegReducedParallel did.
struct JpegParallelReport {
  bool parallel = false;     // the scan's blocks came from the threads' decodes
  std::size_t chunks = 0;    // pieces of the compressed data decoded on their own
  std::size_t meetings = 0;  // pieces joined where two decodes ended a block alike
  // Blocks decoded while joining the pieces, on one thread: past a piece's
  // end until the next meeting, all the rest where pieces never meet.
  std::uint64_t joiningBlocks = 0;
};

// DecodeJpegReduced with the Huffman decoding of a sequential picture's
// single interleaved scan spread over `threads` threads, each taking a
// piece of chunkBytes of the compressed data (0: the data split evenly
// between the threads, in pieces of at least 64 KB, so a small file stays
// on one thread). With restart markers the pieces are whole restart
// intervals; without, each piece's decode guesses where its first block
// starts and is checked against the decode before it. Status and pixels
// are those DecodeJpegReduced gives, byte for byte: a progressive file, or
// data the split decode cannot account for block by block (corrupt or cut
// short), is decoded sequentially. Memory beyond DecodeJpegReduced's: per
// block of the scan 8 bytes plus 2 per coefficient the reduction keeps (1
// for a block at 1/8, 4 for a 4:2:0 chroma block at 1/8, 64 at full size):
// about 6 MB for 20 megapixels of 4:2:0 at 1/8. report, when given, says
// how the decode went.
JpegDecodeStatus DecodeJpegReducedParallel(std::span<const std::uint8_t> data, int reduction,
                                           Surface& target, int threads, std::size_t chunkBytes = 0,
                                           JpegParallelReport* report = nullptr);

}  // namespace glyph
