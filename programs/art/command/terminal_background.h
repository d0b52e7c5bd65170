#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace glyph::art {

// Whether a background colour answer of a terminal (ESC ] 11 ; rgb:R/G/B,
// each channel 1 to 4 hex digits, ended by BEL or ESC \) anywhere in
// `reply` is dark: its luminance below half. Nothing when reply holds no
// such answer.
std::optional<bool> DarkFromBackgroundReply(std::string_view reply);

// Asks the terminal whose input is `in` and output `out` (file descriptors)
// for its background colour with the OSC 11 query, and then for its
// device attributes (ESC [ c), which every terminal answers: once that
// second answer is in, the first has come or will not come, so a terminal
// that does not know OSC 11 costs no waiting. Waits at most `wait` for it.
// Meanwhile the terminal is raw (no echo, no line editing, no signal keys,
// so a Ctrl-C cannot end the program before its terminal is restored);
// afterwards its settings are restored and its unread input discarded, so
// no answer, late or garbled, is left for the shell to read (keys typed
// during the wait, Ctrl-C among them, go with it). Nothing when the
// terminal does not say, when `in` is no terminal, or when the process is
// not in the terminal's foreground (it must not change a terminal it does
// not own).
std::optional<bool> AskTerminalIsDark(int in, int out, std::chrono::milliseconds wait);

// The wait the command gives a terminal: well under a tenth of a second,
// which is far longer than a local terminal takes to answer.
inline constexpr std::chrono::milliseconds kBackgroundWait{80};

}  // namespace glyph::art
