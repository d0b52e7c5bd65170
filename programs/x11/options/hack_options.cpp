/*
 * Turns the command line into a HackOptions or one error text. ParseHackOptions looks each
 * argument up with FindOption, takes a value from behind an equals sign or from the next argument,
 * and gives both to Apply, which converts and stores it. Parsing stops at the first error and
 * keeps what was applied before it. KindsToShow then works out the final kinds from the parsed
 * options. Lookup, error texts and help share PictureKindNames, so a new kind there reaches them
 * all.
 */
#include "x11/options/hack_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/ascii.h"
#include "catalog/picture_extensions.h"

namespace glyph::x11 {
namespace {

enum class Takes { kNothing, kValue };

// An option needs an entry here to be accepted and a branch in Apply to have an effect; takes
// decides whether the parser looks for a value.
struct KnownOption {
  std::string_view name;
  Takes takes;
};

// Every option the program knows, without its dashes.
constexpr KnownOption kOptions[] = {
    {"window-id", Takes::kValue}, {"root", Takes::kNothing},     {"window", Takes::kNothing},
    {"fullscreen", Takes::kNothing}, {"geometry", Takes::kValue}, {"display", Takes::kValue},
    {"folder", Takes::kValue},    {"fades", Takes::kValue},      {"fade-speed", Takes::kValue},
    {"random", Takes::kNothing},  {"kinds", Takes::kValue},      {"font", Takes::kValue},
    {"verbose", Takes::kNothing}, {"help", Takes::kNothing},     {"h", Takes::kNothing},
    {"no-subfolders", Takes::kNothing},
    {"invert", Takes::kNothing},
    {"fit", Takes::kNothing},
    {"duration", Takes::kValue},
    {"fade-time", Takes::kValue},
    // Given to every hack; nothing to do here.
    {"mono", Takes::kNothing},    {"install", Takes::kNothing},  {"noinstall", Takes::kNothing},
    {"visual", Takes::kValue},    {"fps", Takes::kNothing},      {"no-fps", Takes::kNothing},
    {"pair", Takes::kNothing},    {"sync", Takes::kNothing},
};

// The match is exact in case. ParseKinds lowers its names first, while a --no- switch must be
// spelled as the table of kinds has it.
bool IsKind(std::string_view name) {
  const std::vector<std::string_view> kinds = PictureKindNames();
  return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
}

// The settings tool can only add a switch per check box: --no-<kind> for
// every kind of the extension table.
constexpr KnownOption kKindOffSwitch{"no-kind", Takes::kNothing};

const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  // Tried after the table, so no-fps and no-subfolders are found as options of their own. For
  // no-bmp the rest is "bmp", and the shared entry is returned, which does not tell the kind;
  // Apply reads that from the argument as typed.
  if (name.starts_with("no-") && IsKind(name.substr(3))) return &kKindOffSwitch;
  return nullptr;
}

std::string KindList() {
  std::string list;
  for (const std::string_view kind : PictureKindNames()) {
    if (!list.empty()) list += ",";
    list += kind;
  }
  return list;
}

std::optional<std::int16_t> ParseCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits 16 bits: "12" and "-3" pass, "12x" leaves a rest and
  // is refused, and "40000" fits the int but not the result. A leading space or plus sign is
  // refused by from_chars.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// The fade step for a fade (26 steps) of this many seconds, rounded to
// whole milliseconds; nothing for a value that is not a number in range.
std::optional<std::int16_t> StepForFadeSeconds(const std::string& text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Written as a negated range so that "nan", which from_chars can read, is refused too: every
  // comparison with it is false.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !(seconds >= 0.01 && seconds <= 800)) {
    return std::nullopt;
  }
  // 2.6 seconds give 2600 / 26 = 100. 0.01 seconds round to 0 and are raised to 1, since a step of
  // 0 means no fading. The upper limit of 800 seconds gives 30769, which still fits 16 bits.
  return static_cast<std::int16_t>(std::clamp(std::lround(seconds * 1000 / 26), 1L, 32767L));
}

// Kind names separated by commas, in any order and case, jpeg for jpg; at
// least one.
std::optional<std::set<std::string>> ParseKinds(std::string_view text) {
  std::set<std::string> kinds;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma substr takes all the rest, so the last name needs no case of its own.
    // "JPEG,bmp" gives jpg and then bmp; after a trailing comma the empty rest is tested as one
    // more name.
    std::string name = AsciiLowered(text.substr(0, comma));
    if (name == "jpeg") name = "jpg";
    if (!IsKind(name)) return std::nullopt;
    kinds.insert(name);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return kinds;
}

// Applies one option with its value; an error text when the value is bad.
std::string Apply(std::string_view name, std::string_view given, const std::string& value,
                  HackOptions& o) {
  // The name is the table's and given is what was typed. They differ for the kind switches: name
  // is "no-kind" while given is "no-bmp", whose part from the fourth character on goes into
  // kindsOff. A repeated option overwrites its earlier value, but kindsOff gathers them.
  if (name == "window-id") o.windowId = value;
  else if (name == "root") o.root = true;
  else if (name == "window") o.ownWindow = true;
  else if (name == "fullscreen") o.fullscreen = true;
  else if (name == "geometry") o.geometry = value;
  else if (name == "display") o.display = value;
  else if (name == "folder") o.folder = value;
  else if (name == "random") o.random = true;
  else if (name == "font") o.font = value;
  else if (name == "verbose") o.verbose = true;
  else if (name == "no-subfolders") o.noSubfolders = true;
  else if (name == "invert") o.invert = true;
  else if (name == "sync") o.sync = true;
  else if (name == "fit") o.fit = true;
  else if (name == "duration") {
    const std::optional<std::int16_t> seconds = ParseCount(value);
    // Zero is allowed and leaves the time to the fades; the largest value is 32767 seconds.
    if (!seconds || *seconds < 0) {
      return "--duration wants a whole number of seconds, not \"" + value + "\"";
    }
    o.durationSeconds = *seconds;
  } else if (name == "fade-time") {
    const std::optional<std::int16_t> step = StepForFadeSeconds(value);
    if (!step) {
      return "--fade-time wants seconds per fade from 0.01 to 800, not \"" + value + "\"";
    }
    // Shares its field with --fade-speed, so the later of the two wins: --fade-speed 5 --fade-time
    // 2.6 leaves 100.
    o.fadeSpeed = step;
  }
  else if (name == "help" || name == "h") o.help = true;
  else if (name == kKindOffSwitch.name) o.kindsOff.emplace(given.substr(3));
  else if (name == "fades" || name == "fade-speed") {
    const std::optional<std::int16_t> number = ParseCount(value);
    if (!number) return "--" + std::string(name) + " wants a whole number, not \"" + value + "\"";
    (name == "fades" ? o.fades : o.fadeSpeed) = number;
  } else if (name == "kinds") {
    o.kinds = ParseKinds(value);
    if (!o.kinds) return "--kinds wants a list from " + KindList() + ", not \"" + value + "\"";
  }
  // An accepted option without a branch above, such as mono, also ends here and changes nothing.
  return {};
}

}  // namespace

ParsedOptions ParseHackOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // Refuses an empty argument and a lone dash as well. A bare "--" passes, but leaves an empty
    // name that FindOption does not know.
    if (argument.size() < 2 || argument[0] != '-') {
      parsed.error = "unexpected argument \"" + arguments[i] + "\"";
      return parsed;
    }
    // One dash or two make no difference: -root, the usual X form, equals --root.
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign only, so --folder=/a=b keeps "/a=b" as its value.
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      inlineValue = std::string(argument.substr(equals + 1));
      argument = argument.substr(0, equals);
    }
    const KnownOption* option = FindOption(argument);
    if (!option) {
      parsed.error = "unknown option \"" + arguments[i] + "\"";
      return parsed;
    }
    std::string value;
    if (option->takes == Takes::kValue) {
      // An inline value counts even when empty: --font= gives an empty text and does not take the
      // next argument.
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken as it is, even with a leading dash, so --fades -1 reads -1.
        // Advancing i keeps the loop from parsing the value as an option.
        value = arguments[++i];
      } else {
        parsed.error = "option \"" + arguments[i] + "\" needs a value";
        return parsed;
      }
    } else if (inlineValue) {
      parsed.error = "option \"--" + std::string(argument) + "\" takes no value";
      return parsed;
    }
    parsed.error = Apply(option->name, argument, value, parsed.options);
    if (!parsed.error.empty()) return parsed;
  }
  return parsed;
}

std::set<std::string> KindsToShow(const HackOptions& options) {
  std::set<std::string> kinds;
  if (options.kinds) {
    kinds = *options.kinds;
  } else {
    for (const std::string_view kind : PictureKindNames()) kinds.emplace(kind);
  }
  // Removed last, so a switch wins over --kinds in whatever order they were given: --no-jpg
  // --kinds bmp,jpg leaves bmp. The result can be empty.
  for (const std::string& off : options.kindsOff) kinds.erase(off);
  return kinds;
}

std::string UsageText() {
  // The defaults printed here are plain text and must be kept in step with the code: 3 fades and a
  // step of 1 are set by SettingsFrom in hack_main.cpp. The 0.26 seconds are 26 steps at 10 ms
  // each.
  return "usage: glyphorama [options]\n"
         "Shows the pictures of a folder as character art, fading each picture in and out.\n"
         "\n"
         "Window:\n"
         "  --root              draw on the saver's window ($XSCREENSAVER_WINDOW) or the root\n"
         "  --window-id ID      draw on the window ID (hex 0x... or decimal)\n"
         "  --window            open a window of our own (the default unless\n"
         "                      $XSCREENSAVER_WINDOW names the saver's)\n"
         "  --geometry WxH+X+Y  its size and place (default 1280x720)\n"
         "  --fullscreen        cover the screen with it\n"
         "  --display D         the X display (default $DISPLAY)\n"
         "\n"
         "Settings:\n"
         "  --folder PATH       the picture folder (a file in it will do); default the\n"
         "                      imageDirectory of ~/.xscreensaver, else the Pictures folder\n"
         "  --fades N           fade cycles per picture (default 3)\n"
         "  --fade-speed MS     milliseconds per fade step (default 1; 0 never fades; the\n"
         "                      steps come every 10 ms at the fastest)\n"
         "  --fade-time SECONDS seconds per fade in or out, as a fade step of a 26th of it\n"
         "                      (default 0.26)\n"
         "  --duration SECONDS  how long each picture stays, its fades spread over it and\n"
         "                      the art held between them (default 0: as the fades take)\n"
         "  --random            random order (default: by name)\n"
         "  --no-subfolders     only the folder itself (default: its subfolders too)\n"
         "  --invert            light ink on black, the tones reversed (default: black on white)\n"
         "  --fit               the art over the picture's own rectangle, the rest paper\n"
         "                      (default: the art from the top-left corner, the screen's width)\n"
         "  --kinds LIST        picture kinds from " + KindList() + " (default all)\n"
         "  --no-KIND           leave that kind out (--no-bmp, --no-jpg, ...)\n"
         "  --font NAME-OR-FILE the art font (default Lucida Console or a fixed-pitch stand-in)\n"
         "  --verbose           tell which pictures were skipped and why\n"
         "\n"
         "-mono, -install, -noinstall, -visual V, -fps, -no-fps and -pair are accepted and\n"
         "ignored; -sync makes every X request wait for its answer, for debugging. In a\n"
         "window of its own, q, Escape, a mouse button or closing it ends it.\n";
}

}  // namespace glyph::x11
