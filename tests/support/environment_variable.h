#pragma once
// An environment variable set (or unset) for the length of a test, its old
// value, or its absence, put back afterwards.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class EnvironmentVariable {
 public:
  // nullopt unsets the variable.
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvironmentVariable() { set(old_); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support
