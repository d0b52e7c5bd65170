#include "codec/jpeg_parallel_scan.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "base/parallel_for.h"

namespace glyph::jpeg {
namespace {

// One block's DC difference and AC coefficients, the kept ones written to
// out (zeroed by the caller). False on a code the tables lack or on
// coefficients past the 64th, as the sequential decode finds them.
bool DecodeKeptBlock(BitReader& reader, const McuSlot& slot, std::int16_t* out) {
  const int s = slot.dc->Decode(reader);
  if (s < 0 || s > 11) return false;
  out[0] = static_cast<std::int16_t>(s ? reader.Extend(s) : 0);
  const std::array<std::int8_t, 64>& keep = *slot.keep;
  return DecodeAcCoefficients(reader, *slot.ac, [&](int k, int value) {
    if (keep[k] >= 0) out[keep[k]] = static_cast<std::int16_t>(value);
  });
}

constexpr int kSlotBits = 4;
constexpr std::uint64_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::size_t kSmallestChunk = 16;
constexpr int kMostThreads = 64;

}  // namespace

class ParallelScanDecoder {
 public:
  ParallelScanDecoder(std::span<const std::uint8_t> data, std::size_t start,
                      const McuLayout& layout, std::uint64_t blocks,
                      const ParallelScanOptions& options, ScanBlockList* out)
      : data_(data),
        start_(start),
        layout_(layout),
        blocks_(blocks),
        options_(options),
        out_(*out) {}

  bool Run();

 private:
  using Chunk = ScanBlockList::Chunk;
  // What a chunk's decode needs beyond the records the list keeps.
  struct Work {
    std::size_t begin = 0;
    std::uint64_t baseBits = 0;       // segment bits before its first byte
    std::uint64_t endBits = 0;        // segment bits before the next chunk's first byte
    std::vector<std::size_t> breaks;  // records that start a decode begun afresh after an error
    std::optional<BitReader> reader;  // just past its last record
    int slot = 0;                     // of the block it decodes next
    bool ended = false;               // its decode ran past the segment's end
  };
  enum class Step { kBlock, kError, kEnd };

  void FindSegmentEnd();
  bool Split();
  std::uint64_t BitsBefore(std::size_t offset) const;
  void DecodeChunks();
  void DecodeChunk(std::size_t k);
  Step DecodeNext(Work& work, Chunk& chunk);
  bool Stitch();
  bool Meet(std::uint64_t record, std::size_t* chunk, std::size_t* cursor,
            std::size_t* coefficient) const;
  int Kept(std::uint64_t record) const { return layout_.slots[record & kSlotMask].kept; }

  std::span<const std::uint8_t> data_;
  std::size_t start_;
  const McuLayout& layout_;
  std::uint64_t blocks_;
  ParallelScanOptions options_;
  ScanBlockList& out_;
  std::size_t end_ = 0;                // the marker that ends the segment
  std::vector<std::size_t> stuffing_;  // offsets of the 0xFF of each 0xFF 0x00
  std::vector<Work> work_;
  ParallelScanReport report_;
};

bool ParallelScanDecoder::Run() {
  if (layout_.count < 1 || layout_.count > static_cast<int>(layout_.slots.size())) return false;
  try {
    FindSegmentEnd();
    if (!Split()) return false;
    out_.layout_ = layout_;
    report_.chunks = work_.size();
    DecodeChunks();
    const bool stitched = Stitch();
    if (options_.report) *options_.report = report_;
    return stitched;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The bit reader takes 0xFF 0x00 for a stuffed 0xFF and any other byte
// after 0xFF for a marker; the segment ends where it would stop.
void ParallelScanDecoder::FindSegmentEnd() {
  std::size_t pos = start_;
  end_ = data_.size();
  while (pos < data_.size()) {
    const void* found = std::memchr(data_.data() + pos, 0xFF, data_.size() - pos);
    if (!found) return;
    const std::size_t at = static_cast<const std::uint8_t*>(found) - data_.data();
    if (at + 1 >= data_.size() || data_[at + 1] != 0x00) {
      end_ = at;
      return;
    }
    stuffing_.push_back(at);
    pos = at + 2;
  }
}

// Cuts the segment into chunks, none starting just after a 0xFF: the byte
// there is the 0x00 of stuffing.
bool ParallelScanDecoder::Split() {
  const std::size_t length = end_ - start_;
  std::size_t count = 0;
  if (options_.chunkBytes > 0) {
    const std::size_t size = std::max(options_.chunkBytes, kSmallestChunk);
    count = (length + size - 1) / size;
  } else {
    count = std::min<std::size_t>(static_cast<std::size_t>(std::max(options_.threads, 1)),
                                  length / kMinChunkBytes);
  }
  if (count < 2) return false;
  const std::size_t size = (length + count - 1) / count;
  std::vector<std::size_t> begins;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t begin = start_ + std::min(k * size, length);
    if (begin > start_ && begin < end_ && data_[begin - 1] == 0xFF) ++begin;
    if (begin >= end_ || (!begins.empty() && begin <= begins.back())) continue;
    begins.push_back(begin);
  }
  if (begins.size() < 2) return false;
  work_.resize(begins.size());
  out_.chunks_.resize(begins.size());
  for (std::size_t k = 0; k < begins.size(); ++k) {
    work_[k].begin = begins[k];
    work_[k].baseBits = BitsBefore(begins[k]);
    work_[k].endBits = k + 1 < begins.size() ? BitsBefore(begins[k + 1]) : BitsBefore(end_);
  }
  return true;
}

std::uint64_t ParallelScanDecoder::BitsBefore(std::size_t offset) const {
  const auto stuffed = std::lower_bound(stuffing_.begin(), stuffing_.end(), offset);
  return 8 * static_cast<std::uint64_t>(offset - start_ -
                                        static_cast<std::size_t>(stuffed - stuffing_.begin()));
}

void ParallelScanDecoder::DecodeChunks() {
  ParallelFor(work_.size(), std::clamp(options_.threads, 1, kMostThreads),
              [this](std::size_t k) { DecodeChunk(k); });
}

// Decodes chunk k from its first byte as if an MCU started there, up to the
// first block that ends in the next chunk; the last chunk up to the
// segment's end. After an error it starts afresh where the error left it.
void ParallelScanDecoder::DecodeChunk(std::size_t k) {
  // Decoded in locals and moved into place at the end: the chunks' states
  // lie side by side, and threads writing them as they go would keep
  // taking each other's cache lines.
  Work work = std::move(work_[k]);
  Chunk chunk;
  struct MoveBack {
    Work& work;
    Chunk& chunk;
    Work& workTo;
    Chunk& chunkTo;
    ~MoveBack() {
      workTo = std::move(work);
      chunkTo = std::move(chunk);
    }
  } moveBack{work, chunk, work_[k], out_.chunks_[k]};
  work.reader.emplace(data_, work.begin);
  const bool last = k + 1 == work_.size();
  const std::uint64_t bits = work.endBits - work.baseBits;
  const std::uint64_t totalBits = std::max<std::uint64_t>(BitsBefore(end_), 1);
  const std::uint64_t expected = blocks_ * bits / totalBits + 16;
  int kept = 0;
  for (int i = 0; i < layout_.count; ++i) kept += layout_.slots[i].kept;
  chunk.records.reserve(expected + expected / 8);
  chunk.coefficients.reserve((expected + expected / 8) * kept / layout_.count);
  for (;;) {
    const Step step = DecodeNext(work, chunk);
    if (step == Step::kEnd) {
      work.ended = true;
      return;
    }
    if (step == Step::kError) {
      if (work.breaks.empty() || work.breaks.back() != chunk.records.size()) {
        work.breaks.push_back(chunk.records.size());
      }
      work.slot = 0;
      continue;
    }
    if (!last && chunk.records.back() >> kSlotBits >= work.endBits) return;
  }
}

ParallelScanDecoder::Step ParallelScanDecoder::DecodeNext(Work& work, Chunk& chunk) {
  BitReader& reader = *work.reader;
  const McuSlot& slot = layout_.slots[work.slot];
  const std::size_t at = chunk.coefficients.size();
  chunk.coefficients.resize(at + slot.kept);
  const std::uint64_t before = reader.BitsConsumed();
  const bool ok = DecodeKeptBlock(reader, slot, chunk.coefficients.data() + at);
  if (reader.Overrun()) {
    chunk.coefficients.resize(at);
    return Step::kEnd;
  }
  if (!ok) {
    chunk.coefficients.resize(at);
    if (reader.BitsConsumed() == before) reader.Skip(1);  // always move on
    return Step::kError;
  }
  chunk.records.push_back((work.baseBits + reader.BitsConsumed()) << kSlotBits |
                          static_cast<std::uint64_t>(work.slot));
  work.slot = work.slot + 1 == layout_.count ? 0 : work.slot + 1;
  return Step::kBlock;
}

// Follows the true decode from the segment's start: all of chunk 0, then
// block by block on past its end until a block ends where a later chunk's
// decode ended one at the same slot; from there that chunk's records are
// the true ones, and so on. A break in the records taken is an error in
// the data itself.
bool ParallelScanDecoder::Stitch() {
  std::uint64_t count = 0;
  std::size_t t = 0, from = 0, coefficient = 0;
  auto take = [&](std::size_t last) {
    out_.segments_.push_back({t, from, last, coefficient});
    count += last - from;
  };
  for (;;) {
    Work& work = work_[t];
    Chunk& chunk = out_.chunks_[t];
    const auto broken = std::lower_bound(work.breaks.begin(), work.breaks.end(), from);
    const std::size_t sound = broken == work.breaks.end() ? chunk.records.size() : *broken;
    if (count + (sound - from) >= blocks_) {
      take(from + static_cast<std::size_t>(blocks_ - count));
      return true;
    }
    if (broken != work.breaks.end() || work.ended) return false;
    std::size_t later = t + 1, cursor = 0, laterCoefficient = 0;
    for (;;) {
      if (DecodeNext(work, chunk) != Step::kBlock) return false;
      ++report_.joiningBlocks;
      if (count + (chunk.records.size() - from) >= blocks_) {
        take(chunk.records.size());
        return true;
      }
      const std::uint64_t record = chunk.records.back();
      if (Meet(record, &later, &cursor, &laterCoefficient)) {
        take(chunk.records.size());
        ++report_.meetings;
        t = later;
        from = cursor + 1;
        coefficient = laterCoefficient + static_cast<std::size_t>(Kept(record));
        break;
      }
    }
  }
}

// Moves (chunk, cursor) to the first record of a later chunk that ends at
// or after the block `record` ends, and says whether that one ended at the
// same bit with the same slot. coefficient follows the cursor.
bool ParallelScanDecoder::Meet(std::uint64_t record, std::size_t* chunk, std::size_t* cursor,
                               std::size_t* coefficient) const {
  const std::uint64_t end = record >> kSlotBits;
  while (*chunk < work_.size()) {
    const std::vector<std::uint64_t>& records = out_.chunks_[*chunk].records;
    while (*cursor < records.size() && records[*cursor] >> kSlotBits < end) {
      *coefficient += static_cast<std::size_t>(Kept(records[*cursor]));
      ++*cursor;
    }
    if (*cursor < records.size()) return records[*cursor] == record;
    ++*chunk;
    *cursor = *coefficient = 0;
  }
  return false;
}

class RestartIntervalDecoder {
 public:
  RestartIntervalDecoder(std::span<const std::uint8_t> data, std::size_t start,
                         const McuLayout& layout, std::uint64_t mcus, int interval,
                         const ParallelScanOptions& options, ScanBlockList* out)
      : data_(data),
        start_(start),
        layout_(layout),
        mcus_(mcus),
        interval_(static_cast<std::uint64_t>(interval)),
        options_(options),
        out_(*out) {}

  bool Run();

 private:
  bool FindIntervals();
  void Group();
  bool DecodeGroup(std::size_t g);

  std::span<const std::uint8_t> data_;
  std::size_t start_;
  const McuLayout& layout_;
  std::uint64_t mcus_, interval_;
  ParallelScanOptions options_;
  ScanBlockList& out_;
  std::vector<std::size_t> begins_;      // per interval: its first byte
  std::vector<std::uint64_t> dataBits_;  // per interval but the last: its bits before its marker
  std::vector<std::size_t> groups_;      // first interval of each piece decoded on one thread
};

bool RestartIntervalDecoder::Run() {
  if (layout_.count < 1 || layout_.count > static_cast<int>(layout_.slots.size()) ||
      interval_ == 0 || interval_ >= mcus_) {
    return false;
  }
  try {
    if (!FindIntervals()) return false;
    Group();
    if (groups_.size() < 2) return false;
    out_.layout_ = layout_;
    out_.chunks_.resize(groups_.size());
    std::vector<char> decoded(groups_.size(), 0);
    ParallelFor(groups_.size(), std::clamp(options_.threads, 1, kMostThreads),
                [&](std::size_t g) { decoded[g] = DecodeGroup(g); });
    if (std::find(decoded.begin(), decoded.end(), 0) != decoded.end()) return false;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      out_.segments_.push_back({g, 0, out_.chunks_[g].records.size(), 0});
    }
    if (options_.report) *options_.report = {groups_.size(), 0, 0};
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Where each interval starts, as the sequential decode finds it: the bit
// reader stops at the first 0xFF that is no stuffing, the restart there
// skips fill bytes of 0xFF and takes RSTn, n counting up from 0 modulo 8,
// and the next interval starts past it.
bool RestartIntervalDecoder::FindIntervals() {
  const std::uint64_t count = (mcus_ + interval_ - 1) / interval_;
  if (count > data_.size()) return false;  // each marker takes two bytes
  begins_.reserve(count);
  dataBits_.reserve(count - 1);
  std::size_t pos = start_;
  for (std::uint64_t i = 0;; ++i) {
    begins_.push_back(pos);
    if (i + 1 == count) return true;
    std::size_t at = pos, stuffed = 0;
    for (;;) {
      const void* found =
          at < data_.size() ? std::memchr(data_.data() + at, 0xFF, data_.size() - at) : nullptr;
      if (!found) return false;
      at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data_.data());
      if (at + 1 < data_.size() && data_[at + 1] == 0x00) {
        ++stuffed;
        at += 2;
        continue;
      }
      break;
    }
    dataBits_.push_back(8 * static_cast<std::uint64_t>(at - pos - stuffed));
    while (at + 1 < data_.size() && data_[at + 1] == 0xFF) ++at;
    if (at + 1 >= data_.size() || data_[at + 1] != 0xD0 + (i & 7)) return false;
    pos = at + 2;
  }
}

// Consecutive intervals in pieces of about chunkBytes, or one piece per
// thread of at least kMinChunkBytes each.
void RestartIntervalDecoder::Group() {
  const std::size_t length = data_.size() - start_;
  std::size_t size = 0;
  if (options_.chunkBytes > 0) {
    size = std::max(options_.chunkBytes, kSmallestChunk);
  } else {
    const std::size_t pieces = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(options_.threads, 1)), length / kMinChunkBytes);
    if (pieces < 2) return;
    size = (length + pieces - 1) / pieces;
  }
  for (std::size_t i = 0; i < begins_.size(); ++i) {
    if (groups_.empty() || begins_[i] - begins_[groups_.back()] >= size) groups_.push_back(i);
  }
}

// Decodes the intervals of one piece as the sequential decode would: false
// where it would stop with an error.
bool RestartIntervalDecoder::DecodeGroup(std::size_t g) {
  const std::size_t first = groups_[g];
  const std::size_t last = g + 1 < groups_.size() ? groups_[g + 1] : begins_.size();
  ScanBlockList::Chunk chunk;
  std::uint64_t blocks = 0;
  for (std::size_t i = first; i < last; ++i) {
    blocks +=
        std::min(interval_, mcus_ - i * interval_) * static_cast<std::uint64_t>(layout_.count);
  }
  int kept = 0;
  for (int i = 0; i < layout_.count; ++i) kept += layout_.slots[i].kept;
  chunk.records.reserve(blocks);
  chunk.coefficients.reserve(blocks / static_cast<std::uint64_t>(layout_.count) * kept);
  for (std::size_t i = first; i < last; ++i) {
    BitReader reader(data_, begins_[i]);
    const std::uint64_t mcus = std::min(interval_, mcus_ - i * interval_);
    for (std::uint64_t m = 0; m < mcus; ++m) {
      for (int s = 0; s < layout_.count; ++s) {
        const McuSlot& slot = layout_.slots[s];
        const std::size_t at = chunk.coefficients.size();
        chunk.coefficients.resize(at + slot.kept);
        if (!DecodeKeptBlock(reader, slot, chunk.coefficients.data() + at)) return false;
        chunk.records.push_back(reader.BitsConsumed() << kSlotBits | static_cast<std::uint64_t>(s));
      }
      if (reader.Overrun()) return false;
    }
    // The restart after it needs all but the last byte's padding taken.
    if (i + 1 < begins_.size() && reader.BitsConsumed() + 8 <= dataBits_[i]) return false;
  }
  out_.chunks_[g] = std::move(chunk);
  return true;
}

bool ScanBlockList::Cursor::Next(int* slot, const std::int16_t** coefficients) {
  while (segment_ < list_.segments_.size()) {
    const Segment& segment = list_.segments_[segment_];
    if (!started_) {
      record_ = segment.first;
      coefficient_ = segment.coefficient;
      started_ = true;
    }
    if (record_ < segment.last) {
      const Chunk& chunk = list_.chunks_[segment.chunk];
      *slot = static_cast<int>(chunk.records[record_] & kSlotMask);
      *coefficients = chunk.coefficients.data() + coefficient_;
      coefficient_ += static_cast<std::size_t>(list_.layout_.slots[*slot].kept);
      ++record_;
      return true;
    }
    ++segment_;
    started_ = false;
  }
  return false;
}

bool DecodeScanInParallel(std::span<const std::uint8_t> data, std::size_t start,
                          const McuLayout& layout, std::uint64_t blocks,
                          const ParallelScanOptions& options, ScanBlockList* out) {
  *out = ScanBlockList();
  ParallelScanDecoder decoder(data, start, layout, blocks, options, out);
  return decoder.Run();
}

bool DecodeIntervalsInParallel(std::span<const std::uint8_t> data, std::size_t start,
                               const McuLayout& layout, std::uint64_t mcus, int interval,
                               const ParallelScanOptions& options, ScanBlockList* out) {
  *out = ScanBlockList();
  RestartIntervalDecoder decoder(data, start, layout, mcus, interval, options, out);
  return decoder.Run();
}

}  // namespace glyph::jpeg
