#include "art/command/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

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
  std::string_view spellingOf = {};  // another name of that option (--color of --colour)
};

// An option that takes a whole number from 1 to most, into the member.
Apply Number(int Options::*member, std::string_view option, int most) {
  return [=](Options& o, const std::string& v) {
    const auto n = WholeNumber(v, 1, most);
    if (!n) return std::string(option) + " takes a whole number from 1 to " + std::to_string(most);
    o.*member = *n;
    return std::string();
  };
}

// One of the words an option takes, and the value it sets.
template <typename T>
struct Word {
  std::string_view word;
  T value;
};

// An option that takes one of a few words, into the member; `listed` names
// them in its error.
template <typename T>
Apply Choice(T Options::*member, std::string_view option, std::string_view listed,
             std::vector<Word<T>> words) {
  return [=](Options& o, const std::string& v) {
    for (const Word<T>& w : words) {
      if (w.word == v) {
        o.*member = w.value;
        return std::string();
      }
    }
    return std::string(option) + " takes " + std::string(listed) + ", not '" + v + "'";
  };
}

std::string SetFont(Options& o, const std::string& v) {
  if (v.empty()) return "--font takes a font name or a font file";
  o.font = v;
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
  if (!columns || !rows) {
    return "--size takes COLUMNSxROWS, 1 to " + std::to_string(kMaxColumns) + " by 1 to " +
           std::to_string(kMaxRows) + ", such as 100x40, not '" + v + "'";
  }
  o.columns = *columns;
  o.rows = *rows;
  return {};
}

std::string SetInvert(Options& o, const std::string&) {
  o.invert = true;
  o.background = Background::kDark;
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
  const Apply colour =
      Choice<ColourMode>(&Options::colour, "--colour", "none, 256, truecolor or auto",
                         {{"auto", ColourMode::kAuto},
                          {"none", ColourMode::kNone},
                          {"256", ColourMode::k256},
                          {"truecolor", ColourMode::kTruecolor},
                          {"truecolour", ColourMode::kTruecolor},
                          {"24bit", ColourMode::kTruecolor}});
  return {
      {"columns", 'c', true, Number(&Options::columns, "--columns", kMaxColumns)},
      {"rows", 0, true, Number(&Options::rows, "--rows", kMaxRows)},
      {"size", 's', true, SetSize},
      {"font", 'f', true, SetFont},
      {"points", 'p', true, Number(&Options::points, "--points", kMaxPoints)},
      {"charset", 0, true,
       Choice<Charset>(&Options::charset, "--charset", "cp437 or ascii",
                       {{"cp437", Charset::kCp437}, {"ascii", Charset::kAscii}})},
      {"saver", 0, false, Flag(&Options::saver)},
      {"background", 'b', true,
       Choice<Background>(&Options::background, "--background", "light, dark or auto",
                          {{"auto", Background::kAuto},
                           {"light", Background::kLight},
                           {"dark", Background::kDark}})},
      {"invert", 'i', false, SetInvert},
      {"colour", 0, true, colour},
      {"color", 0, true, colour, "colour"},
      {"match", 0, true,
       Choice<GlyphMatch>(&Options::match, "--match", "shape or tone",
                          {{"shape", GlyphMatch::kShape}, {"tone", GlyphMatch::kTone}})},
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
    // A beginning shared only by the spellings of one option names it.
    const auto option = [](const OptionRule* r) {
      return r->spellingOf.empty() ? r->name : r->spellingOf;
    };
    if (!beginning.empty() &&
        std::all_of(beginning.begin(), beginning.end(),
                    [&](const OptionRule* r) { return option(r) == option(beginning[0]); })) {
      return beginning[0];
    }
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
