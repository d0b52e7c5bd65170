#pragma once
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

namespace glyph::testing {

// Environment variables set or unset for one test and put back as they
// were when it ends, so that later tests in the process see the real ones.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) Put(name, value);
  }

  void Set(const std::string& name, const std::string& value) { Change(name, value); }
  void Unset(const std::string& name) { Change(name, std::nullopt); }

 private:
  void Change(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
      const char* now = getenv(name.c_str());
      saved_[name] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    Put(name, value);
  }
  static void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace glyph::testing
