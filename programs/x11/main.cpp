#include <malloc.h>

#include <string>
#include <vector>

#include "x11/hack/hack_main.h"
#include "x11/hack/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything can open a file: a closed standard stream must not
  // lend its number to the X connection.
  glyph::x11::ReopenClosedStandardStreams();
  // Pictures and frames come and go in blocks of megabytes, some on the
  // decoding thread: a fixed threshold keeps every such block in a mapping
  // of its own that goes back to the system when freed. (glibc would raise
  // the threshold after the first free and keep later blocks in its heaps.)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  return glyph::x11::HackMain(std::vector<std::string>(argv + 1, argv + argc));
}
