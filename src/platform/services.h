#pragma once
#include "host/codepage.h"
#include "host/files.h"
#include "host/pictures.h"
#include "host/process.h"
#include "host/random.h"
#include "host/text.h"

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
