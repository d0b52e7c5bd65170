#include <string>
#include <vector>

#include "x11/hack/hack_main.h"
#include "x11/hack/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything can open a file: a closed standard stream must not
  // lend its number to the X connection.
  glyph::x11::ReopenClosedStandardStreams();
  return glyph::x11::HackMain(std::vector<std::string>(argv + 1, argv + argc));
}
