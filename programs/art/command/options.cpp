#include "art/command/options.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

namespace glyph::art {
namespace {

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// What an option does with its value; returns an error text, or "" when
// the value is good.
using Apply = std::function<std::string(Options&, const std::string&)>;

struct OptionRule {
  std::string_view name;  // long form, without "--"
  char shortName;         // 0: none
  bool takesValue;
  Apply apply;
};

std::string SetColumns(Options& o, const std::string& v) {
  const auto n = WholeNumber(v, 1, kMaxColumns);
  if (!n) return "--columns takes a whole number from 1 to " + std::to_string(kMaxColumns);
  o.columns = *n;
  return {};
}

std::string SetPoints(Options& o, const std::string& v) {
  const auto n = WholeNumber(v, 1, kMaxPoints);
  if (!n) return "--points takes a whole number from 1 to " + std::to_string(kMaxPoints);
  o.points = *n;
  return {};
}

std::string SetFont(Options& o, const std::string& v) {
  if (v.empty()) return "--font takes a font name or a font file";
  o.font = v;
  return {};
}

std::string SetCharset(Options& o, const std::string& v) {
  if (v == "cp437") {
    o.charset = Charset::kCp437;
  } else if (v == "ascii") {
    o.charset = Charset::kAscii;
  } else {
    return "--charset takes cp437 or ascii, not '" + v + "'";
  }
  return {};
}

std::string SetRows(Options& o, const std::string& v) {
  const auto n = WholeNumber(v, 1, kMaxRows);
  if (!n) return "--rows takes a whole number from 1 to " + std::to_string(kMaxRows);
  o.rows = *n;
  return {};
}

std::string SetSize(Options& o, const std::string& v) {
  const std::size_t x = v.find_first_of("xX");
  const auto columns = x == std::string::npos
                           ? std::nullopt
                           : WholeNumber(std::string_view(v).substr(0, x), 1, kMaxColumns);
  const auto rows = x == std::string::npos
                        ? std::nullopt
                        : WholeNumber(std::string_view(v).substr(x + 1), 1, kMaxRows);
  if (!columns || !rows) return "--size takes COLUMNSxROWS, such as 100x40, not '" + v + "'";
  o.columns = *columns;
  o.rows = *rows;
  return {};
}

std::string SetBackground(Options& o, const std::string& v) {
  if (v == "auto") {
    o.background = Background::kAuto;
  } else if (v == "light") {
    o.background = Background::kLight;
  } else if (v == "dark") {
    o.background = Background::kDark;
  } else {
    return "--background takes light, dark or auto, not '" + v + "'";
  }
  return {};
}

std::string SetInvert(Options& o, const std::string&) {
  o.invert = true;
  o.background = Background::kDark;
  return {};
}

std::string SetColour(Options& o, const std::string& v) {
  if (v == "auto") {
    o.colour = ColourMode::kAuto;
  } else if (v == "none") {
    o.colour = ColourMode::kNone;
  } else if (v == "256") {
    o.colour = ColourMode::k256;
  } else if (v == "truecolor" || v == "truecolour" || v == "24bit") {
    o.colour = ColourMode::kTruecolor;
  } else {
    return "--colour takes none, 256, truecolor or auto, not '" + v + "'";
  }
  return {};
}

std::string SetMatch(Options& o, const std::string& v) {
  if (v == "shape") {
    o.match = GlyphMatch::kShape;
  } else if (v == "tone") {
    o.match = GlyphMatch::kTone;
  } else {
    return "--match takes shape or tone, not '" + v + "'";
  }
  return {};
}

std::string SetNoFit(Options& o, const std::string&) {
  o.fitTerminal = false;
  return {};
}

std::string SetOutput(Options& o, const std::string& v) {
  if (v.empty()) return "--output takes a folder";
  o.outputDir = v;
  return {};
}

std::string SetPngFile(Options& o, const std::string& v) {
  if (v.empty()) return "--png takes a file name";
  o.pngFile = v;
  return {};
}

Apply Flag(bool Options::*member) {
  return [member](Options& o, const std::string&) {
    o.*member = true;
    return std::string();
  };
}

// The option table: one row per option. --png takes a file name, except
// with --output, where it asks for one PNG beside each text file.
std::vector<OptionRule> Rules(bool pngTakesFile) {
  return {
      {"columns", 'c', true, SetColumns},
      {"rows", 0, true, SetRows},
      {"size", 's', true, SetSize},
      {"font", 'f', true, SetFont},
      {"points", 'p', true, SetPoints},
      {"charset", 0, true, SetCharset},
      {"saver", 0, false, Flag(&Options::saver)},
      {"background", 'b', true, SetBackground},
      {"invert", 'i', false, SetInvert},
      {"colour", 0, true, SetColour},
      {"color", 0, true, SetColour},
      {"match", 0, true, SetMatch},
      {"absolute-greys", 0, false, Flag(&Options::absoluteGreys)},
      {"no-fit", 0, false, SetNoFit},
      {"crlf", 0, false, Flag(&Options::crlf)},
      {"png", 0, pngTakesFile, pngTakesFile ? Apply(SetPngFile) : Flag(&Options::pngEach)},
      {"output", 'o', true, SetOutput},
      {"recursive", 'r', false, Flag(&Options::recursive)},
      {"names", 0, false, Flag(&Options::names)},
      {"quiet", 'q', false, Flag(&Options::quiet)},
      {"help", 'h', false, Flag(&Options::help)},
      {"version", 'V', false, Flag(&Options::version)},
  };
}

// Reads the arguments by one option table, as getopt_long does with
// permuted operands.
class Parser {
 public:
  Parser(const std::vector<std::string>& args, std::vector<OptionRule> rules)
      : args_(args), rules_(std::move(rules)) {}

  ParsedOptions Parse() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < args_.size() && parsed_.error.empty();) {
      const std::string& arg = args_[next_++];
      if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
        parsed_.options.pictures.push_back(arg);
      } else if (arg == "--") {
        optionsEnded = true;
      } else if (arg.starts_with("--")) {
        LongOption(std::string_view(arg).substr(2));
      } else {
        ShortOptions(std::string_view(arg).substr(1));
      }
    }
    return parsed_;
  }

 private:
  // --name, --name=value or --name value; the name may be shortened to
  // any beginning that no other option shares.
  void LongOption(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string name(text.substr(0, equals));
    const OptionRule* rule = FindLong(name);
    if (!rule) return;
    const std::string shown = "--" + std::string(rule->name);
    if (equals == std::string_view::npos) {
      Use(*rule, shown, std::nullopt);
    } else if (!rule->takesValue) {
      parsed_.error = shown + " takes no value";
    } else {
      Use(*rule, shown, std::string(text.substr(equals + 1)));
    }
  }

  // -abc: flags bundled, the first that takes a value taking the rest of
  // the word (-c80) or else the next argument.
  void ShortOptions(std::string_view letters) {
    for (std::size_t at = 0; at < letters.size(); ++at) {
      const OptionRule* rule = FindShort(letters[at]);
      const std::string shown = "-" + std::string(1, letters[at]);
      if (!rule) {
        parsed_.error = "unknown option " + shown;
        return;
      }
      if (rule->takesValue && at + 1 < letters.size()) {
        Use(*rule, shown, std::string(letters.substr(at + 1)));
        return;
      }
      Use(*rule, shown, std::nullopt);
      if (!parsed_.error.empty()) return;
    }
  }

  // Applies the rule, taking its value from the next argument when it
  // needs one that the option's own word did not hold.
  void Use(const OptionRule& rule, const std::string& shown, std::optional<std::string> value) {
    if (rule.takesValue && !value) {
      if (next_ >= args_.size()) {
        parsed_.error = shown + " needs a value";
        return;
      }
      value = args_[next_++];
    }
    parsed_.error = rule.apply(parsed_.options, value.value_or(""));
  }

  const OptionRule* FindLong(const std::string& name) {
    std::vector<const OptionRule*> beginning;
    for (const OptionRule& r : rules_) {
      if (r.name == name) return &r;
      if (!name.empty() && r.name.starts_with(name)) beginning.push_back(&r);
    }
    if (beginning.size() == 1) return beginning[0];
    if (beginning.empty()) {
      parsed_.error = "unknown option --" + name;
    } else {
      parsed_.error = "option --" + name + " is ambiguous (";
      for (const OptionRule* r : beginning) {
        parsed_.error += (r == beginning[0] ? "--" : ", --") + std::string(r->name);
      }
      parsed_.error += ")";
    }
    return nullptr;
  }

  const OptionRule* FindShort(char name) const {
    for (const OptionRule& r : rules_) {
      if (r.shortName != 0 && r.shortName == name) return &r;
    }
    return nullptr;
  }

  const std::vector<std::string>& args_;
  std::vector<OptionRule> rules_;
  std::size_t next_ = 0;
  ParsedOptions parsed_;
};

constexpr const char* kPngWithOutput =
    "--png takes no FILE with --output (it writes a PNG beside each text file)";

// Checks that hold between options, once all are read.
std::string CheckTogether(const Options& o) {
  if (o.help || o.version) return {};
  if (o.pictures.empty()) return "no picture given";
  if (o.saver && o.rows > 0) return "--saver takes its rows from the columns (no --rows or --size)";
  if (!o.pngFile.empty() && !o.outputDir.empty()) return kPngWithOutput;
  if (!o.pngFile.empty() && o.pictures.size() != 1) {
    return "--png FILE takes exactly one picture (use --output DIR --png for many)";
  }
  if (!o.pngFile.empty() && o.recursive) {
    return "--png FILE takes one picture, not folders (use --output DIR --png)";
  }
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  // Whether --png takes a file depends on --output, which may come after
  // it: read the line with --png as a flag first, and again with it taking
  // a file when that reading names no output folder.
  ParsedOptions parsed = Parser(args, Rules(false)).Parse();
  if (parsed.options.outputDir.empty()) {
    parsed = Parser(args, Rules(true)).Parse();
  } else if (parsed.error == "--png takes no value") {
    parsed.error = kPngWithOutput;
  }
  if (parsed.error.empty()) parsed.error = CheckTogether(parsed.options);
  return parsed;
}

}  // namespace glyph::art
