#pragma once
#include <string>
#include <utility>

#include "platform/process.h"

namespace glyph::testing {

// A process started from a given folder with a given command line.
class FakeProcessInfo final : public ProcessInfo {
 public:
  explicit FakeProcessInfo(std::u16string folder, std::u16string arguments = {})
      : folder_(std::move(folder)), arguments_(std::move(arguments)) {}
  std::u16string ArgumentText() const override { return arguments_; }
  std::u16string ProgramFolder() const override { return folder_; }

 private:
  std::u16string folder_;
  std::u16string arguments_;
};

}  // namespace glyph::testing
