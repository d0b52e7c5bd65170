#include "art/command/options.h"

#include <algorithm>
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

// The option table. --png takes a file name, except with --output, where it
// asks for one PNG beside each text file; that rule is the only one that
// depends on another option, so it is settled before the table is used.
std::vector<OptionRule> Rules(bool withOutputFolder) {
  std::vector<OptionRule> rules = {
      {"columns", 'c', true, SetColumns},
      {"font", 'f', true, SetFont},
      {"points", 'p', true, SetPoints},
      {"charset", 0, true, SetCharset},
      {"invert", 'i', false, Flag(&Options::invert)},
      {"crlf", 0, false, Flag(&Options::crlf)},
      {"output", 'o', true, SetOutput},
      {"recursive", 'r', false, Flag(&Options::recursive)},
      {"help", 'h', false, Flag(&Options::help)},
      {"version", 'V', false, Flag(&Options::version)},
  };
  if (withOutputFolder) {
    rules.push_back({"png", 0, false, Flag(&Options::pngEach)});
  } else {
    rules.push_back({"png", 0, true, SetPngFile});
  }
  return rules;
}

bool NamesOutputFolder(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--output" || a == "-o" || a.starts_with("--output=")) return true;
  }
  return false;
}

const OptionRule* FindLong(const std::vector<OptionRule>& rules, std::string_view name) {
  for (const OptionRule& r : rules) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

const OptionRule* FindShort(const std::vector<OptionRule>& rules, char name) {
  for (const OptionRule& r : rules) {
    if (r.shortName != 0 && r.shortName == name) return &r;
  }
  return nullptr;
}

// Checks that hold between options, once all are read.
std::string CheckTogether(const Options& o) {
  if (o.help || o.version) return {};
  if (o.pictures.empty()) return "no picture given";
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
  ParsedOptions parsed;
  Options& o = parsed.options;
  const std::vector<OptionRule> rules = Rules(NamesOutputFolder(args));
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      o.pictures.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionRule* rule = nullptr;
    std::optional<std::string> value;
    std::string shown = arg;
    if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
      shown = "--" + name;
      rule = FindLong(rules, name);
      if (rule && equals != std::string::npos) {
        if (!rule->takesValue) {
          parsed.error = shown + " takes no value";
          return parsed;
        }
        value = arg.substr(equals + 1);
      }
    } else if (arg.size() == 2) {
      rule = FindShort(rules, arg[1]);
    }
    if (!rule) {
      parsed.error = "unknown option " + shown;
      return parsed;
    }
    if (rule->takesValue && !value) {
      if (i + 1 >= args.size()) {
        parsed.error = shown + " needs a value";
        return parsed;
      }
      value = args[++i];
    }
    if (std::string error = rule->apply(o, value.value_or("")); !error.empty()) {
      parsed.error = error;
      return parsed;
    }
  }
  parsed.error = CheckTogether(o);
  return parsed;
}

}  // namespace glyph::art
