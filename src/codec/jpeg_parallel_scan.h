#pragma once
// Huffman decoding of one sequential scan on several threads.
//
// Without restart markers the segment is cut into chunks at byte offsets
// and each chunk is decoded on its own from its first byte as if a new MCU
// began there: Huffman-coded data falls back into step with the true block
// boundaries a few blocks after a decode starts at an arbitrary bit. A
// decode that has run into the next chunk and ends a block where that
// chunk's decode also ended one, at the same place in the MCU, shows that
// the chunk's blocks from there on are the true ones; following such
// meetings from the segment's start gives the scan's blocks in coding
// order. Where no meeting comes, the joining decodes on by itself.
//
// With restart markers every interval starts afresh after its marker, so
// the intervals are found by the markers and decoded on their own, exactly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codec/jpeg_bits.h"

namespace glyph::jpeg {

// How one block of an MCU is coded, and which of its coefficients the
// caller needs.
struct McuSlot {
  const HuffmanTable* dc = nullptr;
  const HuffmanTable* ac = nullptr;
  // Zigzag position -> index among the kept coefficients, or -1.
  const std::array<std::int8_t, 64>* keep = nullptr;
  int kept = 1;  // coefficients kept, 1 to 64; index 0 is the DC one
};

// The blocks of one MCU in coding order (at most 10 in a valid frame).
struct McuLayout {
  int count = 0;
  std::array<McuSlot, 10> slots{};
};

// What a parallel decode did.
struct ParallelScanReport {
  std::size_t chunks = 0;    // pieces of the segment decoded on their own
  std::size_t meetings = 0;  // chunks joined where two decodes ended a block alike
  // Blocks the joining decoded itself, past the end of a chunk's decode
  // before a meeting (all of them when chunks never meet).
  std::uint64_t joiningBlocks = 0;
};

struct ParallelScanOptions {
  int threads = 1;
  // Bytes of entropy-coded data per chunk; 0 splits the segment evenly
  // between the threads, in chunks of at least kMinChunkBytes.
  std::size_t chunkBytes = 0;
  ParallelScanReport* report = nullptr;  // filled in when given
};
constexpr std::size_t kMinChunkBytes = 64 * 1024;

// The decoded blocks of a scan, each as its slot and its kept coefficients
// (natural order within the kept ones, not dequantized; the DC one is the
// coded difference from the block before it of the same component).
// Memory: 8 bytes per block and 2 bytes per kept coefficient, plus those of
// the few blocks decoded twice where two chunks meet.
class ScanBlockList {
 public:
  // Steps through the blocks in coding order.
  class Cursor {
   public:
    explicit Cursor(const ScanBlockList& list) : list_(list) {}
    // False past the last block.
    bool Next(int* slot, const std::int16_t** coefficients);

   private:
    const ScanBlockList& list_;
    std::size_t segment_ = 0, record_ = 0, coefficient_ = 0;
    bool started_ = false;
  };

 private:
  friend class ParallelScanDecoder;
  friend class RestartIntervalDecoder;
  struct Chunk {
    std::vector<std::uint64_t> records;  // end bit << 4 | slot, per block decoded
    std::vector<std::int16_t> coefficients;
  };
  // Records first..last - 1 of a chunk, whose coefficients start at
  // `coefficient`.
  struct Segment {
    std::size_t chunk, first, last, coefficient;
  };
  std::vector<Chunk> chunks_;
  std::vector<Segment> segments_;
  McuLayout layout_;
};

// Decodes the scan whose entropy-coded segment starts at data[start] into
// `blocks` blocks laid out as `layout` says. False when the data does not
// hold that many blocks without error in its segment, when the segment is
// too short to split, or when memory runs out: the caller's sequential
// decode then gives the answer. Only for a scan without restart markers.
bool DecodeScanInParallel(std::span<const std::uint8_t> data, std::size_t start,
                          const McuLayout& layout, std::uint64_t blocks,
                          const ParallelScanOptions& options, ScanBlockList* out);

// Decodes the scan whose entropy-coded segment starts at data[start], of
// `mcus` MCUs laid out as `layout` says, with a restart marker after every
// `interval` of them, into `blocks` (the DC differences restart from 0 at
// each interval, as the caller's prediction must). Each interval is
// decoded from just past its marker, where a sequential decode would take
// it up. False when the data is not such a scan as a sequential decode
// reads it (a marker missing, out of turn or not straight after its
// interval's data, a code the tables lack, data running out), when the
// scan is too short to split, or when memory runs out: the caller's
// sequential decode then gives the answer.
bool DecodeIntervalsInParallel(std::span<const std::uint8_t> data, std::size_t start,
                               const McuLayout& layout, std::uint64_t mcus, int interval,
                               const ParallelScanOptions& options, ScanBlockList* out);

}  // namespace glyph::jpeg
