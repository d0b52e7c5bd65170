#include "codec/jpeg_reduced_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "codec/jpeg_bits.h"
#include "codec/jpeg_frame.h"
#include "codec/jpeg_parallel_scan.h"
#include "codec/jpeg_scaled_idct.h"
#include "codec/jpeg_scan_bytes.h"

namespace glyph {
namespace {

using jpeg::BitReader;
using jpeg::Frame;
using jpeg::HuffmanTable;
using jpeg::kZigzag;
using jpeg::MarkerWalker;
using jpeg::Scan;
using jpeg::Tables;
using Status = JpegDecodeStatus;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Whether max / factor is a whole power of two (1, 2 or 4 for factors 1..4).
bool PowerOfTwoRatio(int max, int factor) {
  if (max % factor) return false;
  const int ratio = max / factor;
  return (ratio & (ratio - 1)) == 0;
}

// Bits first..last of a block's mask of nonzero coefficients (last <= 63).
std::uint64_t BandMask(int first, int last) {
  if (first > last) return 0;
  return (~std::uint64_t{0} >> (63 - last)) & (~std::uint64_t{0} << first);
}

bool IsUnsupportedFrame(int marker) {
  // Lossless, hierarchical and arithmetic-coded frames.
  return (marker >= 0xC3 && marker <= 0xCF && marker != jpeg::kDht && marker != 0xC8 &&
          marker != jpeg::kDac) ||
         marker == jpeg::kDac;
}

// Each scan of a progressive file visits every block of its components,
// and a run of blocks without coefficients in the scan's band costs a few
// bits however long it is: the time a file takes grows with its blocks
// times its scans rather than with its size. Bounding the visits by the
// file's bits keeps that time in proportion to the size. Encoders stay well
// below the bound: even a flat picture, about one bit per block in each DC
// scan, takes three visits per bit with the usual scans, and about seven
// with the most finely split ones.
constexpr std::uint64_t kBlockVisitsPerBit = 16;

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
bool AddDcDifference(BitReader& reader, const HuffmanTable& dc, int& prediction) {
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

// A progressive file read while decoded that ends early still has every
// block's coefficients from the scans before: shown when asked, it lacks
// only detail.
Status Decoder::Run() {
  const Status status = RunMarkers();
  if (inStep_) return FinishInStep(status);
  if (status != Status::kCorrupt || !keepCutShort_ || !restEnded_ || !buffered_ ||
      !frame_.Progressive()) {
    return status;
  }
  data_ = {};
  std::vector<std::uint8_t>().swap(window_);
  cutShort_ = true;
  return EmitFromStore();
}

Status Decoder::RunMarkers() {
  if (rest_) {
    if (const Status read = ReadTo(4); read != Status::kOk) return read;
    data_ = window_;
  }
  if (data_.size() < 4 || data_[0] != 0xFF || data_[1] != jpeg::kSoi) return Status::kCorrupt;
  if (reduction_ != 1 && reduction_ != 2 && reduction_ != 4 && reduction_ != 8) {
    return Status::kUnsupported;
  }
  MarkerWalker walker(data_, 2);
  bool haveFrame = false;
  for (;;) {
    if (rest_) {
      if (const Status read = Refill(&walker); read != Status::kOk) return read;
    }
    int marker = 0;
    std::span<const std::uint8_t> segment;
    if (!walker.Next(&marker, &segment)) return Status::kCorrupt;
    bool ok = true;
    if (marker == jpeg::kSof0 || marker == jpeg::kSof1 || marker == jpeg::kSof2) {
      if (haveFrame) return Status::kCorrupt;
      ok = haveFrame = jpeg::ParseFrame(segment, marker, &frame_);
    } else if (IsUnsupportedFrame(marker)) {
      return Status::kUnsupported;
    } else if (marker == jpeg::kDht) {
      ok = jpeg::ParseHuffmanTables(segment, &tables_);
      dcHeld_ = acHeld_ = {};  // the scans indexed so far keep their copies
    } else if (marker == jpeg::kDqt) {
      ok = jpeg::ParseQuantTables(segment, &tables_);
    } else if (marker == jpeg::kDri) {
      ok = jpeg::ParseRestartInterval(segment, &tables_);
    } else if (marker == jpeg::kApp14) {
      jpeg::NoteAdobeSegment(segment, &tables_);
    } else if (marker == jpeg::kSos) {
      Scan scan;
      if (!haveFrame || !jpeg::ParseScan(segment, frame_, &scan)) return Status::kCorrupt;
      if (!prepared_) {
        const Status status = Prepare();
        if (status != Status::kOk) return status;
      }
      const std::size_t start = walker.Position();
      std::size_t end = 0;
      if (!buffered_ && !frame_.Progressive() && scan.count == frame_.count) {
        // One interleaved sequential scan holds the whole picture.
        return StreamScan(scan, start);
      }
      if (!buffered_) {
        inStep_ = !rest_ || rest_->ReadsAtOffsets();
        const Status status = PrepareStore();
        if (status != Status::kOk) return status;
      }
      if (inStep_ && indexed_.size() == kMaxScansInStep) {
        if (const Status moved = MoveToStore(); moved != Status::kOk) return moved;
      }
      const Status status =
          inStep_ ? IndexScan(scan, start, &end) : BufferScan(scan, start, &end);
      if (status != Status::kOk) return status;
      walker.SetPosition(end);
      walker.SkipEntropyData();
    } else if (marker == jpeg::kEoi) {
      if (rest_) {  // the file is read: its bytes go before the output is sized
        data_ = {};
        std::vector<std::uint8_t>().swap(window_);
      }
      if (inStep_) return Status::kOk;  // decoded from the index
      return buffered_ ? EmitFromStore() : Status::kCorrupt;
    } else if (marker == jpeg::kSoi) {
      return Status::kCorrupt;
    }
    if (!ok) return Status::kCorrupt;
  }
}

// Bytes read from the rest of a file at a time.
constexpr std::size_t kReadStep = std::size_t{256} << 10;

// Grows the window to at least size bytes, or to the file's end.
Status Decoder::ReadTo(std::size_t size) {
  try {
    while (window_.size() < size && !restEnded_) {
      const std::size_t held = window_.size();
      window_.resize(held + std::max(kReadStep, size - held));
      const std::int64_t got = rest_->Read(window_.data() + held, window_.size() - held);
      window_.resize(held + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
      if (got <= 0) restEnded_ = true;
    }
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
  return Status::kOk;
}

// Drops the bytes before the walker, then reads on until the window holds
// the whole next marker segment and, after a scan's header, the scan's
// data up to the marker that ends it: only one segment or scan of the file
// is held at a time. A file that ends first is left to the walker and the
// scan's reader, which find it cut short.
Status Decoder::Refill(MarkerWalker* walker) {
  windowAt_ += walker->Position();
  window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(walker->Position()));
  std::size_t at = 0;
  for (;; ++at) {  // the marker's fill bytes
    if (const Status s = ReadTo(at + 1); s != Status::kOk) return s;
    if (at >= window_.size() || window_[at] != 0xFF) break;
  }
  const bool standalone = at >= window_.size() || window_[at] == jpeg::kSoi ||
                          window_[at] == jpeg::kEoi || window_[at] == 0x01 ||
                          (window_[at] >= jpeg::kRst0 && window_[at] <= jpeg::kRst0 + 7);
  if (!standalone && at > 0) {
    const bool scan = window_[at] == jpeg::kSos;
    if (const Status s = ReadTo(at + 3); s != Status::kOk) return s;
    if (window_.size() >= at + 3) {
      const std::size_t end = at + 1 + (std::size_t{window_[at + 1]} << 8 | window_[at + 2]);
      if (const Status s = ReadTo(end); s != Status::kOk) return s;
      // The scan's data ends at a 0xFF followed by neither a stuffed 0 nor
      // a restart marker (fill bytes may come between).
      for (std::size_t i = end; scan && window_.size() >= end;) {
        if (i + 2 > window_.size()) {
          if (restEnded_) break;
          if (const Status s = ReadTo(window_.size() + kReadStep); s != Status::kOk) return s;
          continue;
        }
        const void* ff = std::memchr(window_.data() + i, 0xFF, window_.size() - i - 1);
        if (!ff) {
          i = window_.size() - 1;
          continue;
        }
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - window_.data());
        const std::uint8_t next = window_[i + 1];
        if (next != 0x00 && next != 0xFF && !(next >= jpeg::kRst0 && next <= jpeg::kRst0 + 7)) {
          break;
        }
        ++i;
      }
    }
  }
  data_ = window_;
  *walker = MarkerWalker(data_, 0);
  return Status::kOk;
}

Status Decoder::Prepare() {
  prepared_ = true;
  if (frame_.precision != 8) return Status::kUnsupported;
  if (frame_.width == 0 || frame_.height == 0) return Status::kUnsupported;  // height in DNL
  if (frame_.count != 1 && frame_.count != 3) return Status::kUnsupported;   // CMYK and others
  if (frame_.count == 3) {
    const auto& c = frame_.components;
    rgb_ = tables_.adobeTransform == 0 || (c[0].id == 'R' && c[1].id == 'G' && c[2].id == 'B');
  }
  const int base = 8 / reduction_;
  for (int i = 0; i < frame_.count; ++i) {
    const jpeg::Component& c = frame_.components[i];
    // The transform sizes are powers of two, so a component's blocks must
    // stand for a power-of-two number of the finest ones: 3 x 1 sampling is
    // left to other decoders.
    if (!PowerOfTwoRatio(frame_.hMax, c.h) || !PowerOfTwoRatio(frame_.vMax, c.v)) {
      return Status::kUnsupported;
    }
    Plan& p = plans_[i];
    // A block covers 8 * hMax / h by 8 * vMax / v output samples before the
    // reduction. A subsampled component decodes straight at the output's
    // resolution where the transform allows, and is repeated beyond that.
    const int across = base * (frame_.hMax / c.h), down = base * (frame_.vMax / c.v);
    p.nx = std::min(across, 8);
    p.ny = std::min(down, 8);
    p.rx = across / p.nx;
    p.ry = down / p.ny;
    for (int k = 0; k < 64; ++k) {
      const int u = kZigzag[k] % 8, v = kZigzag[k] / 8;
      p.keep[k] = static_cast<std::int8_t>(u < p.nx && v < p.ny ? v * p.nx + u : -1);
    }
  }
  if (!DataCanHoldFrame()) return Status::kCorrupt;
  rowWidth_ = frame_.mcusWide * 8 * frame_.hMax / reduction_;
  rowHeight_ = 8 * frame_.vMax / reduction_;
  try {
    for (int i = 0; i < frame_.count; ++i) {
      plans_[i].plane.assign(static_cast<std::size_t>(rowWidth_) * rowHeight_, 0);
    }
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
  for (int i = 0; i < 256; ++i) {
    const double d = i - 128;
    crToR_[i] = static_cast<int>(1.402 * d * 65536 + (d < 0 ? -32768 : 32768));
    cbToB_[i] = static_cast<int>(1.772 * d * 65536 + (d < 0 ? -32768 : 32768));
    crToG_[i] = static_cast<int>(-0.714136 * d * 65536);
    cbToG_[i] = static_cast<int>(-0.344136 * d * 65536);
  }
  return Status::kOk;
}

// Every block of every component is coded in at least one bit: a Huffman
// code is never shorter, and a progressive component's first scan codes its
// DC coefficients. A frame with more blocks than the file has bits cannot be
// decoded from it; refusing it before any allocation keeps a tiny file that
// claims 65535 x 65535 from asking for gigabytes.
bool Decoder::DataCanHoldFrame() const {
  std::uint64_t blocks = 0;
  for (int i = 0; i < frame_.count; ++i) {
    const jpeg::Component& c = frame_.components[i];
    blocks += static_cast<std::uint64_t>(c.blocksWide) * static_cast<std::uint64_t>(c.blocksHigh);
  }
  return blocks <= 8 * DataBytes();
}

Status Decoder::PrepareStore() {
  buffered_ = true;
  try {
    for (int i = 0; i < frame_.count; ++i) {
      Plan& p = plans_[i];
      p.storeWide = frame_.mcusWide * frame_.components[i].h;
      p.storeHigh = frame_.components[i].v * (inStep_ ? 1 : frame_.mcusHigh);
      const std::size_t blocks = static_cast<std::size_t>(p.storeWide) * p.storeHigh;
      p.coefficients.assign(blocks * p.BlockSize(), 0);
      if (frame_.Progressive()) p.nonzero.assign(blocks, 0);
    }
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
  return Status::kOk;
}

bool Decoder::FixQuant(const Scan& scan) {
  for (int i = 0; i < scan.count; ++i) {
    Plan& p = plans_[scan.component[i]];
    if (p.quantFixed) continue;
    const int table = frame_.components[scan.component[i]].quantTable;
    if (!tables_.quantDefined[table]) return false;
    p.quant = tables_.quant[table];
    p.quantFixed = true;
  }
  return true;
}

// The blocks a scan codes: the component's own for a scan of one, whole
// MCUs for an interleaved scan.
std::uint64_t Decoder::ScanBlocks(const Scan& scan) const {
  if (scan.count == 1) {
    const jpeg::Component& c = frame_.components[scan.component[0]];
    return static_cast<std::uint64_t>(c.blocksWide) * static_cast<std::uint64_t>(c.blocksHigh);
  }
  std::uint64_t perMcu = 0;
  for (int i = 0; i < scan.count; ++i) {
    const jpeg::Component& c = frame_.components[scan.component[i]];
    perMcu += static_cast<std::uint64_t>(c.h) * c.v;
  }
  return perMcu * static_cast<std::uint64_t>(frame_.mcusWide) *
         static_cast<std::uint64_t>(frame_.mcusHigh);
}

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

bool Decoder::DecodeSequentialBlock(BitReader& reader, const HuffmanTable& dc,
                                    const HuffmanTable& ac, Plan& plan, int& prediction,
                                    Block* out) {
  std::fill(std::begin(out->values), std::end(out->values), 0.0f);
  out->usedX = out->usedY = 1;
  if (!AddDcDifference(reader, dc, prediction)) return false;
  if (prediction < -32768 || prediction > 32767) return false;
  out->values[0] = static_cast<float>(prediction * plan.quant[0]);
  return DecodeAcCoefficients(reader, ac, [&](int k, int value) {
    const int index = plan.keep[k];
    if (index < 0) return;
    const int natural = kZigzag[k];
    out->values[index] = static_cast<float>(value * plan.quant[natural]);
    out->usedX = std::max(out->usedX, natural % 8 + 1);
    out->usedY = std::max(out->usedY, natural / 8 + 1);
  });
}

bool Decoder::DecodeSequentialToStore(BitReader& reader, const HuffmanTable& dc,
                                      const HuffmanTable& ac, Plan& plan, int& prediction,
                                      std::int16_t* out) {
  if (!AddDcDifference(reader, dc, prediction)) return false;
  if (prediction < -32768 || prediction > 32767) return false;
  out[0] = static_cast<std::int16_t>(prediction);
  return DecodeAcCoefficients(reader, ac, [&](int k, int value) {
    if (plan.keep[k] >= 0) out[plan.keep[k]] = static_cast<std::int16_t>(value);
  });
}

bool Decoder::DecodeDcFirst(BitReader& reader, const HuffmanTable& dc, int& prediction,
                            std::int16_t* out, int al) {
  if (!AddDcDifference(reader, dc, prediction)) return false;
  const int value = prediction * (1 << al);
  if (value < -32768 || value > 32767) return false;
  out[0] = static_cast<std::int16_t>(value);
  return true;
}

bool Decoder::DecodeAcFirst(BitReader& reader, const HuffmanTable& ac, const Plan& plan,
                            int& eobRun, std::int16_t* out, std::uint64_t* nonzero,
                            const Scan& scan) {
  if (eobRun > 0) {
    --eobRun;
    return true;
  }
  for (int k = scan.ss; k <= scan.se; ++k) {
    const int rs = ac.Decode(reader);
    if (rs < 0) return false;
    const int run = rs >> 4, size = rs & 15;
    if (size == 0) {
      if (run < 15) {
        eobRun = (1 << run) - 1;
        if (run) eobRun += static_cast<int>(reader.Bits(run));
        break;
      }
      k += 15;
      continue;
    }
    k += run;
    if (k > scan.se) return false;
    const int value = reader.Extend(size) * (1 << scan.al);
    if (value < -32768 || value > 32767) return false;
    *nonzero |= std::uint64_t{1} << k;
    if (plan.keep[k] >= 0) out[plan.keep[k]] = static_cast<std::int16_t>(value);
  }
  return true;
}

bool Decoder::DecodeAcRefine(BitReader& reader, const HuffmanTable& ac, const Plan& plan,
                             int& eobRun, std::int16_t* out, std::uint64_t* nonzero,
                             const Scan& scan) {
  const int p1 = 1 << scan.al, m1 = -p1;
  // A refinement bit for an already nonzero coefficient moves it away from 0.
  auto refine = [&](int k) {
    if (!reader.Bit()) return;
    const int index = plan.keep[k];
    if (index < 0) return;
    std::int16_t& c = out[index];
    if ((c & p1) == 0) c = static_cast<std::int16_t>(c >= 0 ? c + p1 : c + m1);
  };
  int k = scan.ss;
  if (eobRun == 0) {
    for (; k <= scan.se; ++k) {
      const int rs = ac.Decode(reader);
      if (rs < 0) return false;
      int run = rs >> 4;
      const int size = rs & 15;
      int value = 0;
      if (size) {
        if (size != 1) return false;
        value = reader.Bit() ? p1 : m1;
      } else if (run != 15) {
        eobRun = 1 << run;
        if (run) eobRun += static_cast<int>(reader.Bits(run));
        break;
      }
      // Skip run zero coefficients, refining the nonzero ones passed on the way.
      for (; k <= scan.se; ++k) {
        if (*nonzero >> k & 1) {
          refine(k);
        } else if (run-- == 0) {
          break;
        }
      }
      if (value) {
        if (k > scan.se) return false;
        *nonzero |= std::uint64_t{1} << k;
        if (plan.keep[k] >= 0) out[plan.keep[k]] = static_cast<std::int16_t>(value);
      }
    }
  }
  if (eobRun > 0) {
    // Only the nonzero coefficients left in the band take a bit: visiting
    // just those keeps a long run over blocks without any cheap.
    for (std::uint64_t pending = *nonzero & BandMask(k, scan.se); pending;
         pending &= pending - 1) {
      refine(std::countr_zero(pending));
    }
    --eobRun;
  }
  return true;
}

void Decoder::TransformInto(Plan& plan, const Block& block, int blockX, int blockY) {
  const int across = plan.nx * plan.rx, down = plan.ny * plan.ry;
  std::uint8_t* at = plan.plane.data() + static_cast<std::size_t>(blockY) * down * rowWidth_ +
                     static_cast<std::size_t>(blockX) * across;
  idct_.Transform(block.values, plan.nx, plan.ny, block.usedX, block.usedY, at, rowWidth_, plan.rx,
                  plan.ry);
}

void Decoder::EmitRows(int mcuRow) {
  const int width = target_.Width();
  for (int r = 0; r < rowHeight_; ++r) {
    const int y = mcuRow * rowHeight_ + r;
    if (y >= target_.Height()) return;
    Pixel* out = target_.Row(y);
    const std::uint8_t* p0 = plans_[0].plane.data() + static_cast<std::size_t>(r) * rowWidth_;
    if (frame_.count == 1) {
      for (int x = 0; x < width; ++x) out[x] = p0[x] * 0x010101u;
      continue;
    }
    const std::uint8_t* p1 = plans_[1].plane.data() + static_cast<std::size_t>(r) * rowWidth_;
    const std::uint8_t* p2 = plans_[2].plane.data() + static_cast<std::size_t>(r) * rowWidth_;
    if (rgb_) {
      for (int x = 0; x < width; ++x) out[x] = p0[x] << 16 | p1[x] << 8 | p2[x];
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const int luma = p0[x] << 16;
      const int r8 = std::clamp((luma + crToR_[p2[x]]) >> 16, 0, 255);
      const int g8 = std::clamp((luma + cbToG_[p1[x]] + crToG_[p2[x]] + 32768) >> 16, 0, 255);
      const int b8 = std::clamp((luma + cbToB_[p1[x]]) >> 16, 0, 255);
      out[x] = static_cast<Pixel>(r8 << 16 | g8 << 8 | b8);
    }
  }
}

bool Decoder::TablesDefined(const Scan& scan, bool needDc, bool needAc) const {
  for (int i = 0; i < scan.count; ++i) {
    if (needDc && !tables_.dc[scan.dcTable[i]].Defined()) return false;
    if (needAc && !tables_.ac[scan.acTable[i]].Defined()) return false;
  }
  return true;
}

Status Decoder::StreamScan(const Scan& scan, std::size_t start) {
  if (const Status sized = SizeTarget(); sized != Status::kOk) return sized;
  if (scan.ss != 0 || scan.se != 63 || scan.ah != 0 || scan.al != 0) return Status::kCorrupt;
  if (!FixQuant(scan) || !TablesDefined(scan, true, true)) return Status::kCorrupt;
  Status parallelStatus = Status::kOk;
  if (StreamScanInParallel(scan, start, &parallelStatus)) return parallelStatus;
  BitReader reader(data_, start);
  Block block;
  ScanState state(tables_.restartInterval);
  return ForEachScanBlock(
      scan, state, reader,
      [&](int i, int bx, int by) {
        Plan& plan = plans_[scan.component[i]];
        if (!DecodeSequentialBlock(reader, tables_.dc[scan.dcTable[i]],
                                   tables_.ac[scan.acTable[i]], plan,
                                   state.prediction[scan.component[i]], &block)) {
          return false;
        }
        TransformInto(plan, block, bx, by % frame_.components[scan.component[i]].v);
        return true;
      },
      [&](int mcuRow) { EmitRows(mcuRow); });
}

// The blocks of one MCU of the scan; count 0 when there are more than an
// MCU of a valid frame holds, which the parallel decode leaves alone.
jpeg::McuLayout Decoder::LayoutOf(const Scan& scan) const {
  jpeg::McuLayout layout;
  for (int i = 0; i < scan.count; ++i) {
    const int component = scan.component[i];
    const jpeg::Component& c = frame_.components[component];
    const jpeg::McuSlot slot{&tables_.dc[scan.dcTable[i]], &tables_.ac[scan.acTable[i]],
                             &plans_[component].keep, plans_[component].BlockSize()};
    // A scan of one component codes one block per MCU whatever its sampling.
    const int blocks = scan.count == 1 ? 1 : c.h * c.v;
    if (layout.count + blocks > static_cast<int>(layout.slots.size())) return {};
    for (int b = 0; b < blocks; ++b) layout.slots[layout.count++] = slot;
  }
  return layout;
}

// The scan's blocks decoded on several threads, then put out in coding
// order as StreamScan does. False, with nothing of the decode's state
// changed but the output, when the sequential decode must answer instead:
// the threads could not account for every block, or a DC coefficient went
// out of range, which the sequential decode reports itself.
bool Decoder::StreamScanInParallel(const Scan& scan, std::size_t start, Status* status) {
  if (parallel_.threads < 2) return false;
  const jpeg::McuLayout layout = LayoutOf(scan);
  if (layout.count == 0) return false;
  const std::uint64_t blockCount = ScanBlocks(scan);
  const std::uint64_t mcus = blockCount / static_cast<std::uint64_t>(layout.count);
  // An interval as long as the scan never reaches its marker.
  const int interval = tables_.restartInterval;
  const bool restarts = interval > 0 && static_cast<std::uint64_t>(interval) < mcus;
  jpeg::ParallelScanReport report;
  jpeg::ParallelScanOptions options = parallel_;
  options.report = &report;
  jpeg::ScanBlockList blocks;
  const bool decoded =
      restarts
          ? jpeg::DecodeIntervalsInParallel(data_, start, layout, mcus, interval, options, &blocks)
          : jpeg::DecodeScanInParallel(data_, start, layout, blockCount, options, &blocks);
  if (!decoded) return false;
  jpeg::ScanBlockList::Cursor cursor(blocks);
  BitReader reader(std::span<const std::uint8_t>{}, 0);  // the blocks are decoded: never read
  int expected = 0;
  Block block;
  ScanState state(interval);
  *status = ForEachScanBlock(
      scan, state, reader,
      [&](int i, int bx, int by) {
        int slot = 0;
        const std::int16_t* coefficients = nullptr;
        if (!cursor.Next(&slot, &coefficients) || slot != expected) return false;
        expected = expected + 1 == layout.count ? 0 : expected + 1;
        return TransformKept(i, bx, by, scan, state, coefficients, &block);
      },
      [&](int mcuRow) { EmitRows(mcuRow); }, false);
  if (*status != Status::kOk) return false;
  if (parallelReport_) {
    *parallelReport_ = {true, report.chunks, report.meetings, report.joiningBlocks};
  }
  return true;
}

// One block from its kept coefficients, as DecodeSequentialBlock would
// have made it, transformed into its place.
bool Decoder::TransformKept(int scanComponent, int blockX, int blockY, const Scan& scan,
                            ScanState& state, const std::int16_t* coefficients, Block* block) {
  const int component = scan.component[scanComponent];
  Plan& plan = plans_[component];
  int& prediction = state.prediction[component];
  prediction += coefficients[0];
  if (prediction < -32768 || prediction > 32767) return false;
  Dequantize(plan, coefficients, prediction, block);
  TransformInto(plan, *block, blockX, blockY % frame_.components[component].v);
  return true;
}

void Decoder::Dequantize(const Plan& plan, const std::int16_t* coefficients, int dc, Block* block) {
  const int nx = plan.nx, size = plan.BlockSize();
  block->values[0] = static_cast<float>(dc * plan.quant[0]);
  block->usedX = block->usedY = 1;
  for (int j = 1; j < size; ++j) {
    const int u = j % nx, v = j / nx;
    block->values[j] = static_cast<float>(coefficients[j] * plan.quant[v * 8 + u]);
    if (coefficients[j]) {
      block->usedX = std::max(block->usedX, u + 1);
      block->usedY = std::max(block->usedY, v + 1);
    }
  }
}

// Whether a scan of a buffered file can be decoded: its header fits the
// frame and the scans before, its tables are defined, and the scans so far
// visit no more blocks than the file's bits allow. Fixes the quantisation
// of the components it is the first to carry.
Status Decoder::CheckBufferedScan(const Scan& scan) {
  if (frame_.Progressive()) {
    const bool dc = scan.ss == 0;
    if ((dc && scan.se != 0) || (!dc && (scan.se < scan.ss || scan.se > 63 || scan.count != 1)) ||
        scan.al > 13 || (scan.ah != 0 && scan.al != scan.ah - 1)) {
      return Status::kCorrupt;
    }
    if (!TablesDefined(scan, dc && scan.ah == 0, !dc)) return Status::kCorrupt;
    // A component's first scan must be the first of its DC coefficients.
    const bool dcFirst = dc && scan.ah == 0;
    for (int i = 0; i < scan.count; ++i) {
      Plan& p = plans_[scan.component[i]];
      if (!dcFirst && !p.dcCoded) return Status::kCorrupt;
      p.dcCoded = true;
    }
  } else {
    if (scan.ss != 0 || scan.se != 63 || scan.ah != 0 || scan.al != 0) return Status::kCorrupt;
    if (!TablesDefined(scan, true, true)) return Status::kCorrupt;
  }
  if (!FixQuant(scan)) return Status::kCorrupt;
  blockVisits_ += ScanBlocks(scan);
  if (blockVisits_ > kBlockVisitsPerBit * 8 * DataBytes()) {
    return Status::kUnsupported;
  }
  return Status::kOk;
}

ScanCoding Decoder::CodingNow(const Scan& scan) const {
  ScanCoding coding;
  coding.scan = scan;
  for (int i = 0; i < scan.count; ++i) {
    coding.dc[i] = &tables_.dc[scan.dcTable[i]];
    coding.ac[i] = &tables_.ac[scan.acTable[i]];
  }
  coding.restartInterval = tables_.restartInterval;
  return coding;
}

// One block of a buffered scan into its place in the store, which holds
// every block, or one row of MCUs of them when the scans go in step.
bool Decoder::DecodeBufferedBlock(const ScanCoding& coding, ScanState& state, int i, int bx,
                                  int by, BitReader& reader) {
  const Scan& scan = coding.scan;
  const int component = scan.component[i];
  Plan& plan = plans_[component];
  const std::size_t index = static_cast<std::size_t>(by % plan.storeHigh) * plan.storeWide + bx;
  std::int16_t* coefficients = plan.coefficients.data() + index * plan.BlockSize();
  int& prediction = state.prediction[component];
  if (!frame_.Progressive()) {
    return DecodeSequentialToStore(reader, *coding.dc[i], *coding.ac[i], plan, prediction,
                                   coefficients);
  }
  if (scan.ss == 0) {
    if (scan.ah == 0) return DecodeDcFirst(reader, *coding.dc[i], prediction, coefficients, scan.al);
    if (reader.Bit()) coefficients[0] = static_cast<std::int16_t>(coefficients[0] | 1 << scan.al);
    return true;
  }
  std::uint64_t* nonzero = &plan.nonzero[index];
  return scan.ah == 0
             ? DecodeAcFirst(reader, *coding.ac[i], plan, state.eobRun, coefficients, nonzero, scan)
             : DecodeAcRefine(reader, *coding.ac[i], plan, state.eobRun, coefficients, nonzero,
                              scan);
}

Status Decoder::BufferScan(const Scan& scan, std::size_t start, std::size_t* end) {
  if (const Status checked = CheckBufferedScan(scan); checked != Status::kOk) return checked;
  const ScanCoding coding = CodingNow(scan);
  ScanState state(coding.restartInterval);
  BitReader reader(data_, start);
  const Status status = ForEachScanBlock(
      scan, state, reader,
      [&](int i, int bx, int by) { return DecodeBufferedBlock(coding, state, i, bx, by, reader); },
      [](int) {});
  *end = reader.MarkerPosition();
  return status;
}

// Notes where a scan's data lies and the tables it needs, to be decoded
// once every scan is known.
Status Decoder::IndexScan(const Scan& scan, std::size_t start, std::size_t* end) {
  if (const Status checked = CheckBufferedScan(scan); checked != Status::kOk) return checked;
  MarkerWalker walker(data_, start);
  walker.SkipEntropyData();
  *end = walker.Position();
  IndexedScan entry;
  entry.coding = CodingNow(scan);
  entry.begin = windowAt_ + start;
  entry.end = windowAt_ + *end;
  entry.fileEnded = restEnded_;
  const bool progressiveAc = frame_.Progressive() && scan.ss > 0;
  const bool dcCoded = !frame_.Progressive() || (scan.ss == 0 && scan.ah == 0);
  try {
    for (int i = 0; i < scan.count; ++i) {
      // A scan takes a copy of each table it is coded with, shared with
      // the scans after it until the table is defined again.
      auto hold = [](std::shared_ptr<const HuffmanTable>& held, const HuffmanTable& table) {
        if (!held) held = std::make_shared<const HuffmanTable>(table);
        return held;
      };
      if (dcCoded) entry.dcHeld[i] = hold(dcHeld_[scan.dcTable[i]], tables_.dc[scan.dcTable[i]]);
      if (progressiveAc || !frame_.Progressive()) {
        entry.acHeld[i] = hold(acHeld_[scan.acTable[i]], tables_.ac[scan.acTable[i]]);
      }
      entry.coding.dc[i] = entry.dcHeld[i] ? entry.dcHeld[i].get() : &tables_.dc[0];
      entry.coding.ac[i] = entry.acHeld[i] ? entry.acHeld[i].get() : &tables_.ac[0];
    }
    indexed_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
  return Status::kOk;
}

// The output is sized only when its rows are about to be written: for a
// buffered file once every scan is read, after the file's bytes are let
// go, and for one decoded into a store of every block once the masks of
// its nonzero coefficients are freed (8 bytes a block, as much as the
// whole store at 1/4), so that the output, the masks and the file are
// never all held.
Status Decoder::SizeTarget() {
  if (!target_.Resize(CeilDiv(frame_.width, reduction_), CeilDiv(frame_.height, reduction_)) ||
      target_.Width() == 0) {
    return Status::kNoMemory;
  }
  return Status::kOk;
}

Status Decoder::EmitFromStore() {
  for (int i = 0; i < frame_.count; ++i) std::vector<std::uint64_t>().swap(plans_[i].nonzero);
  for (int i = 0; i < frame_.count; ++i) {
    if (!plans_[i].quantFixed) return Status::kCorrupt;  // a component no scan carried
  }
  if (const Status sized = SizeTarget(); sized != Status::kOk) return sized;
  for (int my = 0; my < frame_.mcusHigh; ++my) {
    TransformStoredRow(my);
    EmitRows(my);
  }
  return Status::kOk;
}

// The stored blocks of one row of MCUs into the components' planes.
void Decoder::TransformStoredRow(int mcuRow) {
  Block block;
  for (int i = 0; i < frame_.count; ++i) {
    Plan& plan = plans_[i];
    const int size = plan.BlockSize(), v = frame_.components[i].v;
    for (int row = 0; row < v; ++row) {
      const std::size_t by = static_cast<std::size_t>(mcuRow * v + row) % plan.storeHigh;
      for (int bx = 0; bx < plan.storeWide; ++bx) {
        const std::int16_t* c = plan.coefficients.data() + (by * plan.storeWide + bx) * size;
        Dequantize(plan, c, c[0], &block);
        TransformInto(plan, block, bx, row);
      }
    }
  }
}

// The scans found, decoded in step, to the status and picture a decode of
// one scan after another gives. The first fault in the file's order
// decides: a scan whose data fails comes before what stopped the reading
// of the markers after it (indexed, kOk when every scan was read). A fault
// is shown from the scans before it, and the part of the failing one that
// decoded, when asked to and the file had run out by then: a file cut
// short.
Status Decoder::FinishInStep(Status indexed) {
  if (rest_) {  // the scans are read again where they lie
    data_ = {};
    std::vector<std::uint8_t>().swap(window_);
  }
  const bool mayShow = keepCutShort_ && frame_.Progressive();
  const bool whole = indexed == Status::kOk;
  std::size_t failed = indexed_.size();
  if (!whole && !(mayShow && restEnded_)) {  // nothing to show: only the status counts
    const Status checked = DecodeInStep(false, false, &failed);
    if (checked != Status::kOk) return checked;
    if (failed == indexed_.size()) return indexed;
    restEnded_ = indexed_[failed].fileEnded;  // as far as the file had been read then
    return Status::kCorrupt;
  }
  if (const Status sized = SizeTarget(); sized != Status::kOk) return sized;
  const Status decoded = DecodeInStep(true, mayShow, &failed);
  if (decoded != Status::kOk) return decoded;
  if (failed < indexed_.size()) {
    restEnded_ = indexed_[failed].fileEnded;
    if (!mayShow || !restEnded_) return Status::kCorrupt;
  } else if (!whole && indexed != Status::kCorrupt) {
    return indexed;
  }
  for (int i = 0; i < frame_.count; ++i) {
    if (!plans_[i].quantFixed) return Status::kCorrupt;  // a component no scan carried
  }
  cutShort_ = failed < indexed_.size() || !whole;
  return Status::kOk;
}

// Decodes the indexed scans together, a row of MCUs at a time, each scan
// from its own place in the file, and with emit puts out each row once
// every scan has added to it. A scan whose data fails stops there, and
// the others go on: *firstFailed is the first in the file's order to fail
// (else the count of scans). With showFault the picture is then what the
// scans give up to that one, as a decode of one scan after another would
// leave it: the scans after it were decoded alongside, so the rows are
// made again without them. The scans before it decode as they did, as a
// scan reads only the scans before it (which coefficients are nonzero).
Status Decoder::DecodeInStep(bool emit, bool showFault, std::size_t* firstFailed) {
  std::size_t decoding = indexed_.size();
  for (;;) {
    std::vector<std::unique_ptr<jpeg::ScanBytes>> bytes;
    std::vector<ScanState> states;
    std::vector<bool> failed(decoding, false);
    try {
      for (std::size_t s = 0; s < decoding; ++s) {
        const IndexedScan& scan = indexed_[s];
        bytes.push_back(rest_ ? std::make_unique<jpeg::ScanBytes>(*rest_, scan.begin, scan.end)
                              : std::make_unique<jpeg::ScanBytes>(
                                    data_, static_cast<std::size_t>(scan.begin)));
        states.emplace_back(scan.coding.restartInterval);
      }
    } catch (const std::bad_alloc&) {
      return Status::kNoMemory;
    }
    *firstFailed = decoding;
    for (int my = 0; my < frame_.mcusHigh; ++my) {
      for (int i = 0; i < frame_.count; ++i) {
        Plan& plan = plans_[i];
        std::fill(plan.coefficients.begin(), plan.coefficients.end(), 0);
        std::fill(plan.nonzero.begin(), plan.nonzero.end(), 0);
      }
      for (std::size_t s = 0; s < decoding; ++s) {
        if (failed[s]) continue;
        const ScanCoding& coding = indexed_[s].coding;
        jpeg::ScanBytes& scanBytes = *bytes[s];
        BitReader& reader = scanBytes.Reader();
        ScanState& state = states[s];
        const bool decoded = DecodeScanRow(
            coding.scan, state, reader, my,
            [&](int i, int bx, int by) {
              return DecodeBufferedBlock(coding, state, i, bx, by, reader);
            },
            [&] { scanBytes.KeepAhead(); }, true);
        if (decoded) continue;
        failed[s] = true;
        *firstFailed = std::min(*firstFailed, s);
      }
      if (*firstFailed == 0 && !showFault) break;  // no scan fails before the first
      if (emit) {
        TransformStoredRow(my);
        EmitRows(my);
      }
    }
    if (*firstFailed + 1 >= decoding || !showFault) {
      if (*firstFailed == decoding) *firstFailed = indexed_.size();
      return Status::kOk;
    }
    decoding = *firstFailed + 1;
  }
}

// A file of more scans than are decoded in step: the scans indexed so far
// are decoded one after another into a store of every block, read where
// they lie, and the scans after them go there as they come.
Status Decoder::MoveToStore() {
  inStep_ = false;
  if (const Status stored = PrepareStore(); stored != Status::kOk) return stored;
  std::vector<IndexedScan> scans;
  scans.swap(indexed_);
  for (const IndexedScan& scan : scans) {
    std::unique_ptr<jpeg::ScanBytes> bytes;
    try {
      bytes = rest_ ? std::make_unique<jpeg::ScanBytes>(*rest_, scan.begin, scan.end)
                    : std::make_unique<jpeg::ScanBytes>(data_, static_cast<std::size_t>(scan.begin));
    } catch (const std::bad_alloc&) {
      return Status::kNoMemory;
    }
    BitReader& reader = bytes->Reader();
    ScanState state(scan.coding.restartInterval);
    for (int my = 0; my < frame_.mcusHigh; ++my) {
      if (!DecodeScanRow(
              scan.coding.scan, state, reader, my,
              [&](int i, int bx, int by) {
                return DecodeBufferedBlock(scan.coding, state, i, bx, by, reader);
              },
              [&] { bytes->KeepAhead(); }, true)) {
        restEnded_ = scan.fileEnded;  // as far as the file had been read then
        return Status::kCorrupt;
      }
    }
  }
  return Status::kOk;
}

}  // namespace

bool ReadJpegHeader(std::span<const std::uint8_t> data, JpegHeader* header) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != jpeg::kSoi) return false;
  MarkerWalker walker(data, 2);
  int marker = 0;
  std::span<const std::uint8_t> segment;
  while (walker.Next(&marker, &segment)) {
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != jpeg::kDht &&
                       marker != 0xC8 && marker != jpeg::kDac;
    if (marker == jpeg::kSos || marker == jpeg::kEoi) return false;
    if (!frame) continue;
    Frame f;
    if (!jpeg::ParseFrame(segment, marker, &f)) return false;
    header->width = f.width;
    header->height = f.height;
    header->components = f.count;
    header->progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    header->arithmetic = marker >= 0xC9;
    header->precision = f.precision;
    return true;
  }
  return false;
}

bool JpegHasEndOfImage(std::span<const std::uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != jpeg::kSoi) return false;
  MarkerWalker walker(data, 2);
  int marker = 0;
  std::span<const std::uint8_t> segment;
  bool scanned = false;
  while (walker.Next(&marker, &segment)) {
    if (marker == jpeg::kEoi) return scanned;
    if (marker == jpeg::kSos) {
      scanned = true;
      walker.SkipEntropyData();
    }
  }
  return false;
}

namespace {

// Whether the segment at pos, which the walker could not step over, may be
// whole once more of the file is read.
bool SegmentRunsPastTheEnd(std::span<const std::uint8_t> data, std::size_t pos) {
  if (pos >= data.size()) return true;
  if (data[pos] != 0xFF) return false;
  while (pos < data.size() && data[pos] == 0xFF) ++pos;
  if (pos >= data.size()) return true;
  if (data[pos++] == 0x00) return false;
  if (data.size() - pos < 2) return true;
  return (data[pos] << 8 | data[pos + 1]) >= 2;
}

}  // namespace

JpegHeaders CheckJpegHeaders(std::span<const std::uint8_t> start) {
  if (start.size() < 2) return JpegHeaders::kCutShort;
  if (start[0] != 0xFF || start[1] != jpeg::kSoi) return JpegHeaders::kMalformed;
  MarkerWalker walker(start, 2);
  int marker = 0;
  std::span<const std::uint8_t> segment;
  for (;;) {
    const std::size_t at = walker.Position();
    if (!walker.Next(&marker, &segment)) {
      return SegmentRunsPastTheEnd(start, at) ? JpegHeaders::kCutShort : JpegHeaders::kMalformed;
    }
    if (marker == jpeg::kSos) return JpegHeaders::kComplete;
    if (marker == jpeg::kEoi) return JpegHeaders::kMalformed;
  }
}

int ChooseJpegReduction(int width, int height, int minWidth, int minHeight) {
  if (minWidth <= 0 || minHeight <= 0) return 1;
  for (int r = 8; r > 1; r /= 2) {
    if (CeilDiv(width, r) >= minWidth && CeilDiv(height, r) >= minHeight) return r;
  }
  return 1;
}

JpegDecodeStatus DecodeJpegReduced(std::span<const std::uint8_t> data, int reduction,
                                   Surface& target) {
  Decoder decoder(data, reduction, target);
  return decoder.Run();
}

JpegDecodeStatus DecodeJpegReducedStream(std::span<const std::uint8_t> start, ByteSource& rest,
                                         std::uint64_t fileBytes, int reduction, Surface& target,
                                         bool* endedEarly, bool* cutShort) {
  Decoder decoder(start, rest, fileBytes, reduction, target, cutShort != nullptr);
  const JpegDecodeStatus status = decoder.Run();
  if (endedEarly) *endedEarly = status != JpegDecodeStatus::kOk && decoder.RestEnded();
  if (cutShort) *cutShort = status == JpegDecodeStatus::kOk && decoder.CutShort();
  return status;
}

JpegDecodeStatus DecodeJpegReducedParallel(std::span<const std::uint8_t> data, int reduction,
                                           Surface& target, int threads, std::size_t chunkBytes,
                                           JpegParallelReport* report) {
  if (report) *report = {};
  Decoder decoder(data, reduction, target, {threads, chunkBytes, nullptr}, report);
  return decoder.Run();
}

}  // namespace glyph
