#include "codec/jpeg_reduced_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "codec/jpeg_decoder_state.h"

namespace glyph {
namespace jpeg_reduced {
namespace {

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

}  // namespace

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
  BitReader reader(data_, start);
  const Status status = DecodeIntoStore(CodingNow(scan), reader, [] {});
  *end = reader.MarkerPosition();
  return status;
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

}  // namespace jpeg_reduced

namespace {
using jpeg::Frame;
using jpeg::MarkerWalker;
using jpeg_reduced::CeilDiv;
using Status = JpegDecodeStatus;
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
  jpeg_reduced::Decoder decoder(data, reduction, target);
  return decoder.Run();
}

JpegDecodeStatus DecodeJpegReducedStream(std::span<const std::uint8_t> start, ByteSource& rest,
                                         std::uint64_t fileBytes, int reduction, Surface& target,
                                         bool* endedEarly, bool* cutShort) {
  jpeg_reduced::Decoder decoder(start, rest, fileBytes, reduction, target, cutShort != nullptr);
  const JpegDecodeStatus status = decoder.Run();
  if (endedEarly) *endedEarly = status != JpegDecodeStatus::kOk && decoder.RestEnded();
  if (cutShort) *cutShort = status == JpegDecodeStatus::kOk && decoder.CutShort();
  return status;
}

JpegDecodeStatus DecodeJpegReducedParallel(std::span<const std::uint8_t> data, int reduction,
                                           Surface& target, int threads, std::size_t chunkBytes,
                                           JpegParallelReport* report) {
  if (report) *report = {};
  jpeg_reduced::Decoder decoder(data, reduction, target, {threads, chunkBytes, nullptr}, report);
  return decoder.Run();
}

}  // namespace glyph
