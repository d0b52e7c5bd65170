#pragma once
// The portable JPEG decoder's state, shared by its files: the decode of the
// markers and of one scan at a time (jpeg_reduced_decoder.cpp), and the
// decode of a file's scans in step (jpeg_scans_in_step.cpp). Not for use
// beyond them: the public interface is jpeg_reduced_decoder.h.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/surface.h"
#include "codec/byte_source.h"
#include "codec/jpeg_bits.h"
#include "codec/jpeg_frame.h"
#include "codec/jpeg_parallel_scan.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/jpeg_scaled_idct.h"
#include "codec/jpeg_scan_bytes.h"

namespace glyph::jpeg_reduced {

using jpeg::BitReader;
using jpeg::Frame;
using jpeg::HuffmanTable;
using jpeg::kZigzag;
using jpeg::MarkerWalker;
using jpeg::Scan;
using jpeg::Tables;
using Status = JpegDecodeStatus;

// How one component becomes output samples.
struct Plan {
  int nx = 8, ny = 8;  // IDCT output size of a block
  int rx = 1, ry = 1;  // repetition of each sample across and down
  int BlockSize() const { return nx * ny; }
  std::array<std::int8_t, 64> keep{};  // zigzag position -> index in the nx x ny block, or -1
  std::array<std::uint16_t, 64> quant{};  // natural order, fixed at the component's first scan
  bool quantFixed = false;
  bool dcCoded = false;  // a progressive first DC scan has carried the component
  std::vector<std::uint8_t> plane;  // one MCU row of samples at output size
  int storeWide = 0, storeHigh = 0;  // blocks in the coefficient store
  std::vector<std::int16_t> coefficients;  // nx x ny per block, not dequantized
  std::vector<std::uint64_t> nonzero;      // per block: which zigzag positions are nonzero
};

// Where the decode of one scan has got to, beyond its reader: each scan
// starts its DC predictions and end-of-band run afresh.
struct ScanState {
  explicit ScanState(int restartInterval) : interval(restartInterval), untilRestart(interval) {}
  int interval;  // MCUs per restart interval, 0 for none
  int untilRestart;
  int restartNumber = 0;
  int eobRun = 0;
  std::array<int, 4> prediction{};  // per frame component
};

// A scan's header with the tables it was coded with, as they stood at the
// scan: a later table of the same number is another scan's.
struct ScanCoding {
  Scan scan;
  std::array<const HuffmanTable*, 4> dc{}, ac{};  // per scan component
  int restartInterval = 0;
};

// A scan of a file decoded in step with its other scans: its header and
// tables, and where its data lies in the file.
struct IndexedScan {
  ScanCoding coding;
  std::array<std::shared_ptr<const HuffmanTable>, 4> dcHeld, acHeld;
  std::uint64_t begin = 0, end = 0;
  // Whether the file had run out by the time the scan was read, which
  // decides, should its data fail, whether that is the file cut short.
  bool fileEnded = false;
};

// A file of more scans than this is decoded into a store of every block:
// each scan decoded in step keeps a window of the file.
constexpr std::size_t kMaxScansInStep = 64;

// Adds a block's coded DC difference to its component's prediction.
inline bool AddDcDifference(BitReader& reader, const HuffmanTable& dc, int& prediction) {
  const int s = dc.Decode(reader);
  if (s < 0 || s > 11) return false;
  prediction += s ? reader.Extend(s) : 0;
  return true;
}

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> data, int reduction, Surface& target,
          const jpeg::ParallelScanOptions& parallel = {}, JpegParallelReport* report = nullptr)
      : data_(data),
        reduction_(reduction),
        target_(target),
        parallel_(parallel),
        parallelReport_(report) {}

  // The file read from rest as it is decoded, start being its first bytes
  // and fileBytes its whole size.
  Decoder(std::span<const std::uint8_t> start, ByteSource& rest, std::uint64_t fileBytes,
          int reduction, Surface& target, bool keepCutShort)
      : reduction_(reduction),
        target_(target),
        rest_(&rest),
        fileBytes_(fileBytes),
        keepCutShort_(keepCutShort) {
    window_.assign(start.begin(), start.end());
    data_ = window_;
  }

  Status Run();
  // Whether rest ended (or could not be read) before the end of the image.
  bool RestEnded() const { return restEnded_; }
  // Whether the picture came from the scans read before the file ended.
  bool CutShort() const { return cutShort_; }

 private:
  Status RunMarkers();
  std::uint64_t DataBytes() const { return rest_ ? fileBytes_ : data_.size(); }
  Status Refill(MarkerWalker* walker);
  Status ReadTo(std::size_t size);
  Status Prepare();
  bool DataCanHoldFrame() const;
  std::uint64_t ScanBlocks(const Scan& scan) const;
  Status PrepareStore();
  bool FixQuant(const Scan& scan);
  bool TablesDefined(const Scan& scan, bool needDc, bool needAc) const;
  ScanCoding CodingNow(const Scan& scan) const;
  Status StreamScan(const Scan& scan, std::size_t start);
  Status CheckBufferedScan(const Scan& scan);
  Status BufferScan(const Scan& scan, std::size_t start, std::size_t* end);
  Status IndexScan(const Scan& scan, std::size_t start, std::size_t* end);
  Status EmitFromStore();
  void TransformStoredRow(int mcuRow);
  Status SizeTarget();
  Status FinishInStep(Status indexed);
  Status DecodeInStep(bool emit, bool showFault, std::size_t* firstFailed);
  Status MoveToStore();
  std::unique_ptr<jpeg::ScanBytes> BytesOf(const IndexedScan& scan) const;
  template <typename BeforeFn>
  Status DecodeIntoStore(const ScanCoding& coding, BitReader& reader, BeforeFn beforeMcu);
  void UnfixQuantAfter(std::span<const IndexedScan> scans, std::size_t failed);

  // Dequantized coefficients of one block, and the extent of the nonzero ones.
  struct Block {
    float values[64];
    int usedX = 1, usedY = 1;
  };
  // The block of a component's stored coefficients (nx x ny, not
  // dequantized), its DC coefficient being `dc` in place of the stored one.
  static void Dequantize(const Plan& plan, const std::int16_t* coefficients, int dc, Block* block);
  bool DecodeSequentialBlock(BitReader& reader, const HuffmanTable& dc, const HuffmanTable& ac,
                             Plan& plan, int& prediction, Block* out);
  bool StreamScanInParallel(const Scan& scan, std::size_t start, Status* status);
  jpeg::McuLayout LayoutOf(const Scan& scan) const;
  bool TransformKept(int scanComponent, int blockX, int blockY, const Scan& scan,
                     ScanState& state, const std::int16_t* coefficients, Block* block);
  bool DecodeBufferedBlock(const ScanCoding& coding, ScanState& state, int scanComponent,
                           int blockX, int blockY, BitReader& reader);
  bool DecodeSequentialToStore(BitReader& reader, const HuffmanTable& dc,
                               const HuffmanTable& ac, Plan& plan, int& prediction,
                               std::int16_t* out);
  static bool DecodeDcFirst(BitReader& reader, const HuffmanTable& dc, int& prediction,
                            std::int16_t* out, int al);
  static bool DecodeAcFirst(BitReader& reader, const HuffmanTable& ac, const Plan& plan,
                            int& eobRun, std::int16_t* out, std::uint64_t* nonzero,
                            const Scan& scan);
  static bool DecodeAcRefine(BitReader& reader, const HuffmanTable& ac, const Plan& plan,
                             int& eobRun, std::int16_t* out, std::uint64_t* nonzero,
                             const Scan& scan);
  void TransformInto(Plan& plan, const Block& block, int blockX, int blockY);
  void EmitRows(int mcuRow);
  template <typename BlockFn, typename RowFn>
  Status ForEachScanBlock(const Scan& scan, ScanState& state, BitReader& reader, BlockFn fn,
                          RowFn rowDone, bool readsMarkers = true);
  template <typename BlockFn, typename BeforeFn>
  bool DecodeScanRow(const Scan& scan, ScanState& state, BitReader& reader, int mcuRow,
                     BlockFn fn, BeforeFn beforeMcu, bool readsMarkers);

  std::span<const std::uint8_t> data_;
  int reduction_;
  Surface& target_;
  jpeg::ParallelScanOptions parallel_;
  JpegParallelReport* parallelReport_ = nullptr;
  // A file read as it is decoded: window_ holds its bytes from the marker
  // being read on, data_ shows it, and windowAt_ is where window_ starts
  // in the file.
  ByteSource* rest_ = nullptr;
  std::uint64_t fileBytes_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowAt_ = 0;
  bool restEnded_ = false;
  bool keepCutShort_ = false;
  bool cutShort_ = false;
  Frame frame_;
  Tables tables_;
  std::array<Plan, 4> plans_{};
  jpeg::ScaledIdct idct_;
  bool prepared_ = false;
  bool buffered_ = false;
  // The scans of a buffered file found while its markers are read, then
  // decoded together a row of MCUs at a time (inStep_), so that the store
  // holds one row of MCUs rather than every block. Not for a stream that
  // cannot be read at offsets, and given up for a file of too many scans.
  bool inStep_ = false;
  std::vector<IndexedScan> indexed_;
  std::array<std::shared_ptr<const HuffmanTable>, 4> dcHeld_, acHeld_;  // as defined now
  bool rgb_ = false;
  int rowHeight_ = 0;  // output rows per MCU row
  int rowWidth_ = 0;   // output samples per MCU row, padding included
  std::uint64_t blockVisits_ = 0;  // of the buffered scans so far
  std::array<int, 256> crToR_{}, cbToB_{}, crToG_{}, cbToG_{};
};

// Runs fn(scanComponent, blockX, blockY) for every block of the scan in
// coding order and rowDone(mcuRow) after each row of MCUs, handling
// restart intervals and checking for overruns. With readsMarkers false the
// blocks come from elsewhere, already decoded: the predictions still
// restart with each interval, but the reader is left be.
template <typename BlockFn, typename RowFn>
Status Decoder::ForEachScanBlock(const Scan& scan, ScanState& state, BitReader& reader,
                                 BlockFn fn, RowFn rowDone, bool readsMarkers) {
  for (int my = 0; my < frame_.mcusHigh; ++my) {
    if (!DecodeScanRow(scan, state, reader, my, fn, [] {}, readsMarkers)) return Status::kCorrupt;
    rowDone(my);
  }
  return Status::kOk;
}

// Every block of a buffered scan into the store of every block, one
// after another, beforeMcu() ahead of each MCU.
template <typename BeforeFn>
Status Decoder::DecodeIntoStore(const ScanCoding& coding, BitReader& reader, BeforeFn beforeMcu) {
  ScanState state(coding.restartInterval);
  for (int my = 0; my < frame_.mcusHigh; ++my) {
    if (!DecodeScanRow(
            coding.scan, state, reader, my,
            [&](int i, int bx, int by) {
              return DecodeBufferedBlock(coding, state, i, bx, by, reader);
            },
            beforeMcu, true)) {
      return Status::kCorrupt;
    }
  }
  return Status::kOk;
}

// The blocks of one row of the frame's MCUs that the scan codes, in coding
// order, beforeMcu() ahead of each of the scan's MCUs: a scan of one
// component codes its blocks one by one, row by row of them, and a row of
// the frame's MCUs holds v rows of the component's blocks.
template <typename BlockFn, typename BeforeFn>
bool Decoder::DecodeScanRow(const Scan& scan, ScanState& state, BitReader& reader, int mcuRow,
                            BlockFn fn, BeforeFn beforeMcu, bool readsMarkers) {
  auto restart = [&]() {
    if (state.interval == 0) return true;
    if (state.untilRestart == 0) {
      if (readsMarkers && !reader.Restart(state.restartNumber)) return false;
      state.restartNumber = (state.restartNumber + 1) & 7;
      state.untilRestart = state.interval;
      state.prediction = {};
      state.eobRun = 0;
    }
    --state.untilRestart;
    return true;
  };
  if (scan.count == 1) {
    const jpeg::Component& c = frame_.components[scan.component[0]];
    const int last = std::min((mcuRow + 1) * c.v, c.blocksHigh);
    for (int by = mcuRow * c.v; by < last; ++by) {
      for (int bx = 0; bx < c.blocksWide; ++bx) {
        beforeMcu();
        if (!restart() || !fn(0, bx, by) || reader.Overrun()) return false;
      }
    }
    return true;
  }
  for (int mx = 0; mx < frame_.mcusWide; ++mx) {
    beforeMcu();
    if (!restart()) return false;
    for (int i = 0; i < scan.count; ++i) {
      const jpeg::Component& c = frame_.components[scan.component[i]];
      for (int v = 0; v < c.v; ++v) {
        for (int h = 0; h < c.h; ++h) {
          if (!fn(i, mx * c.h + h, mcuRow * c.v + v)) return false;
        }
      }
    }
    if (reader.Overrun()) return false;
  }
  return true;
}

}  // namespace glyph::jpeg_reduced
