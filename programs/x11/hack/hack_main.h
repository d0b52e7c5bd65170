#pragma once
#include <string>
#include <vector>

namespace glyph::x11 {

// The whole program: options, display, window, settings, the show and its
// loop. Returns the exit code: 0 at every ordinary end (a destroyed
// window, q in a window of its own), 1 when the display cannot be opened,
// 2 for a command line it does not understand. An end signal (SIGTERM,
// SIGINT, SIGHUP) ends the process by that same signal once it has cleaned
// up.
int HackMain(const std::vector<std::string>& arguments);

}  // namespace glyph::x11
