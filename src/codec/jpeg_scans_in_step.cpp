// A buffered file (progressive, or sequential in several scans) whose data
// can be read at offsets: its scans are found as the markers are read, then
// decoded together, a row of MCUs at a time, so that the store holds one
// row of MCUs rather than every block and its mask.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "codec/jpeg_decoder_state.h"
#include "codec/jpeg_scan_bytes.h"

namespace glyph::jpeg_reduced {
namespace {

// The blocks of one of the scan's MCUs: one for a scan of one component.
int BlocksPerMcu(const Frame& frame, const Scan& scan) {
  if (scan.count == 1) return 1;
  int blocks = 0;
  for (int i = 0; i < scan.count; ++i) {
    const jpeg::Component& c = frame.components[scan.component[i]];
    blocks += c.h * c.v;
  }
  return blocks;
}

}  // namespace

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
  // No scan was found: nothing can fail or be shown, and the store may be
  // missing, its allocation being what failed.
  if (indexed_.empty()) return indexed;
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
    UnfixQuantAfter(indexed_, failed);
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
        bytes.push_back(BytesOf(scan));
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

// A scan's data: read where it lies in the file through a window of its
// own, or in place when the file is held whole. Throws std::bad_alloc.
std::unique_ptr<jpeg::ScanBytes> Decoder::BytesOf(const IndexedScan& scan) const {
  if (!rest_) return std::make_unique<jpeg::ScanBytes>(data_, static_cast<std::size_t>(scan.begin));
  return std::make_unique<jpeg::ScanBytes>(*rest_, scan.begin, scan.end,
                                           BlocksPerMcu(frame_, scan.coding.scan));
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
      bytes = BytesOf(scan);
    } catch (const std::bad_alloc&) {
      return Status::kNoMemory;
    }
    if (DecodeIntoStore(scan.coding, bytes->Reader(), [&] { bytes->KeepAhead(); }) !=
        Status::kOk) {
      restEnded_ = scan.fileEnded;  // as far as the file had been read then
      UnfixQuantAfter(scans, static_cast<std::size_t>(&scan - scans.data()));
      return Status::kCorrupt;
    }
  }
  return Status::kOk;
}

// The scan `failed` of scans failed: a decode of one scan after another
// would have stopped there, the scans after it unread, so a component
// that none of the scans up to it carried has no quantisation.
void Decoder::UnfixQuantAfter(std::span<const IndexedScan> scans, std::size_t failed) {
  std::array<bool, 4> carried{};
  for (std::size_t s = 0; s <= failed; ++s) {
    const Scan& scan = scans[s].coding.scan;
    for (int i = 0; i < scan.count; ++i) carried[scan.component[i]] = true;
  }
  for (int i = 0; i < frame_.count; ++i) plans_[i].quantFixed = plans_[i].quantFixed && carried[i];
}

}  // namespace glyph::jpeg_reduced
