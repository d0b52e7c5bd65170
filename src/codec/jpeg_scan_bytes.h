#pragma once
// The entropy-coded data of one scan, read where it lies in the file while
// other scans of the same file are read elsewhere in it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codec/byte_source.h"
#include "codec/jpeg_bits.h"

namespace glyph::jpeg {

class ScanBytes {
 public:
  // Bytes the reader may take while decoding one block, with room to
  // spare: a block of 64 coefficients is at most about 250 bytes of codes
  // and extra bits, twice that with every byte stuffed.
  static constexpr std::size_t kBlockBytes = 512;
  // Bytes kept ahead of the reader for an MCU of one block: an MCU of
  // several takes kBlockBytes more for each other block.
  static constexpr std::size_t kAhead = 2048;
  // The window kept of a scan read from a file.
  static constexpr std::size_t kWindow = 16384;

  // A scan of a file held whole, from data[begin] on.
  ScanBytes(std::span<const std::uint8_t> data, std::size_t begin);
  // A scan read from source at offsets [begin, end) of the file, end being
  // where the marker that ends it starts (or the file's end), whose MCUs
  // hold blocksPerMcu blocks (1 to 64). The window is allocated here: this
  // throws std::bad_alloc.
  ScanBytes(ByteSource& source, std::uint64_t begin, std::uint64_t end, int blocksPerMcu);

  ScanBytes(const ScanBytes&) = delete;
  ScanBytes& operator=(const ScanBytes&) = delete;

  // Before each MCU: moves the window on so that the reader has a run of
  // fill bytes before a restart marker whole, and past it the bytes its
  // MCU may take (or all the scan has left). A read that fails ends the
  // scan there, as a file's end would.
  void KeepAhead();
  BitReader& Reader() { return reader_; }

 private:
  void MoveWindow(std::size_t keep);
  bool OnlyFillAhead();

  ByteSource* source_ = nullptr;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowAt_ = 0;  // file offset of window_[0]
  std::uint64_t end_ = 0;
  std::size_t ahead_ = kAhead;
  // window_[reader's position, fillTo_) are known to be fill bytes: each
  // byte is looked at once, however many MCUs pass while the reader waits
  // before them (a run of ends of band takes no bytes).
  std::size_t fillTo_ = 0;
  BitReader reader_;
};

}  // namespace glyph::jpeg
