#pragma once
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "platform/process.h"
#include "base/random.h"
#include "platform/text.h"

namespace glyph {

// The platform services the portable core calls, gathered so that one
// reference reaches every part. The platform's entry point owns them.
struct HostServices {
  FileSystem& files;
  TextService& text;
  PictureLoader& pictures;
  RandomSource& random;
  AnsiCodePage& codePage;
  ProcessInfo& process;
};

}  // namespace glyph
