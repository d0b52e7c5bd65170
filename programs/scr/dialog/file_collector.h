#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/picture_kinds.h"
#include "platform/files.h"

namespace glyph::dialog {

// The file collection of one folder browse: every picture of the chosen
// folder, three attribute passes (0, 32, 1) over the kinds switched on when
// the browse began, in the order found. One call of Next() takes at most one
// file, so the dialog can yield to its event loop between files while the
// collection's own pass, listing, paths and count stay untouched by whatever
// runs meanwhile.
class DialogFileCollector {
 public:
  enum class Step {
    kTaken,     // one more path; Count() grew by one
    kFailed,    // the listing or an attribute query failed (message to show)
    kFinished,  // nothing more to collect
  };

  DialogFileCollector(FileSystem& files, std::u16string folder,
                      const KindSwitches& kindEnabled);

  Step Next();

  const std::vector<std::u16string>& Paths() const { return paths_; }
  int Count() const { return static_cast<int>(paths_.size()); }
  // The attribute value of the pass under way (0 before the first).
  std::int16_t Attribute() const;

 private:
  bool AdvancePattern();  // false when every pattern has been listed

  FileSystem& files_;
  std::u16string folder_;
  KindSwitches kindEnabled_;
  int pass_ = 0;
  int kind_ = -1;
  bool done_ = false;
  std::unique_ptr<FileListing> listing_;
  std::u16string folderPart_;
  std::vector<std::u16string> paths_;
};

}  // namespace glyph::dialog
